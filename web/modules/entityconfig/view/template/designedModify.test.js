import { describe, expect, it } from 'vitest'
import { withDesignedModify } from './designedModify.js'
import entity from './entity.js'

describe('a generated page with a designed modify form', () => {
  it('draws the modify dialog from the design and leaves the add dialog as described', () => {
    const design = {
      rule: [{ type: 'input', field: 'name', title: '名称' }],
      options: { form: { labelWidth: '120px' } },
    }
    const described = withDesignedModify(entity, design)
    expect(described.forms.modify.rule).toBe(design.rule)
    expect(described.forms.modify.width).toBe('800px')
    expect(described.forms.add).toBe(entity.forms.add)
    expect(entity.forms.modify.rule).toBeUndefined()
    expect(withDesignedModify(entity, null)).toBe(entity)
  })
})
