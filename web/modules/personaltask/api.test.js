import { describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { defineComponent, h } from 'vue'
import { taskApi } from './api.js'

// taskApi() looks the object up in the component's `$api`, as the pages do.
function apiWith(fake) {
  let api
  mount(
    defineComponent({
      setup: () => {
        api = taskApi()
        return () => h('i')
      },
    }),
    {
      global: { config: { globalProperties: { $api: { personaltask: { task: fake } } } } },
    },
  )
  return api
}

describe('whole-record writes of a task', () => {
  it.each([
    [
      'a repeating task without an end type gets "NEVER"',
      { id: 't', recurringFlag: 'YES', recurrenceRule: 'DAILY', recurrenceEndType: '' },
      { recurrenceEndType: 'NEVER' },
    ],
    [
      'a repeating task keeps its end type',
      { id: 't', recurringFlag: 'YES', recurrenceRule: 'DAILY', recurrenceEndType: 'COUNT', recurrenceEndCount: 3 },
      { recurrenceEndType: 'COUNT', recurrenceEndCount: 3 },
    ],
    [
      'empty recurrence numbers go as null',
      { id: 't', recurringFlag: 'YES', recurrenceEndType: 'DATE', recurrenceEndDate: '', recurrenceEndCount: '' },
      { recurrenceEndDate: null, recurrenceEndCount: null },
    ],
    [
      'a task that does not repeat is left as it is',
      { id: 't', recurringFlag: 'NO', recurrenceEndType: '' },
      { recurrenceEndType: '' },
    ],
  ])('%s', (_, record, expected) => {
    const fake = { modify: vi.fn(async () => ({})), add: vi.fn(async () => ({})) }
    const api = apiWith(fake)
    const before = structuredClone(record)
    api.modify(record)
    api.add(record, { silent: true })
    expect(fake.modify.mock.calls[0][0]).toMatchObject({ ...record, ...expected })
    expect(fake.add.mock.calls[0]).toEqual([expect.objectContaining(expected), { silent: true }])
    expect(record).toEqual(before) // the caller's record is not changed
  })

  it('other calls pass through untouched', () => {
    const fake = { changeStatus: vi.fn(async () => ({})), modify: vi.fn() }
    const api = apiWith(fake)
    api.changeStatus('t', 'COMPLETED', { showInfo: false })
    expect(fake.changeStatus).toHaveBeenCalledWith('t', 'COMPLETED', { showInfo: false })
  })
})
