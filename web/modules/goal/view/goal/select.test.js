import { describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { mountKit } from '@/core/components/testing/mountKit.js'
import GoalSelect from './select.vue'
import { extraGoalOption } from './goalOptions.js'

vi.setConfig({ testTimeout: 60000 })

describe('goal select', () => {
  test('asks for goals in progress and adds a settled bound goal as a disabled option', async () => {
    const api = {
      list: vi.fn(async () => ({ data: [{ id: 'g1', name: '跑完半马' }] })),
      get: vi.fn(async () => ({ data: { id: 'g9', name: '读完十本书', status: 'ACHIEVED' } })),
    }
    const w = mountKit(GoalSelect, { props: { modelValue: 'g9' }, api: { goal: { goal: api } } })
    await flushPromises()
    expect(api.list).toHaveBeenCalledWith({ status: 'IN_PROGRESS' })
    expect(api.get).toHaveBeenCalledTimes(1)
    await w.setProps({ modelValue: 'g1' })
    await w.setProps({ modelValue: 'g9' })
    await flushPromises()
    // resolved once: switching back does not ask again
    expect(api.get).toHaveBeenCalledTimes(1)
    w.unmount()
  })

  test.each([
    [
      { id: 'g', name: 'a', status: 'ABANDONED' },
      { id: 'g', name: 'a（已结束）', disabled: true },
    ],
    [
      { id: 'g', name: 'a', status: 'IN_PROGRESS' },
      { id: 'g', name: 'a', disabled: false },
    ],
    [null, null],
  ])('extra option of %j', (goal, option) => {
    expect(extraGoalOption(goal)).toEqual(option)
  })
})
