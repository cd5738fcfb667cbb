import { describe, expect, it } from 'vitest'
import { colPropsOf, componentPropsOf, initialModel, optionsOf } from './schema.js'

const t = (key) => `<${key}>`

describe('schema form', () => {
  it('starts with one key per field with a component', () => {
    const schema = [
      { field: 'title' },
      { field: 'a', component: 'Input' },
      { field: 'b', component: 'Switch', value: true },
      { field: 'line', component: 'Divider' },
    ]
    expect(initialModel(schema, { a: 'kept' })).toEqual({ a: 'kept', b: true })
  })

  it.each([
    [{ component: 'Input' }, { clearable: true, placeholder: '<common.inputText>' }],
    [{ component: 'InputPassword' }, { clearable: true, placeholder: '<common.inputText>' }],
    [{ component: 'Select' }, { clearable: true, placeholder: '<common.selectText>' }],
    [
      { component: 'DatePicker', componentProps: { type: 'daterange' } },
      {
        clearable: true,
        type: 'daterange',
        startPlaceholder: '<common.startTimeText>',
        endPlaceholder: '<common.endTimeText>',
        rangeSeparator: '-',
      },
    ],
    [{ component: 'ColorPicker' }, {}],
    [
      { component: 'Input', componentProps: { placeholder: 'own' } },
      { clearable: true, placeholder: 'own' },
    ],
  ])('props of %o', (item, props) => {
    expect(componentPropsOf(item, t)).toEqual(props)
  })

  it('takes half a row from the small breakpoint up unless told otherwise', () => {
    expect(colPropsOf({})).toMatchObject({ xs: 24, sm: 12 })
    expect(colPropsOf({ colProps: { span: 24 } })).toEqual({ span: 24 })
  })

  it('maps options through their alias', () => {
    const item = { componentProps: { options: [{ n: 'A', v: 1 }], optionsAlias: { labelField: 'n', valueField: 'v' } } }
    expect(optionsOf(item)).toEqual([{ n: 'A', v: 1, label: 'A', value: 1 }])
  })
})
