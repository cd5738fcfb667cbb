import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { mountKit } from '@/core/components/testing/mountKit.js'
import { button, click, layer } from './panelTestKit.js'
import TaskRecurrencePanel from './TaskRecurrencePanel.vue'
import TaskRecurrenceEndPanel from './TaskRecurrenceEndPanel.vue'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))
const { showToast } = await import('@/core/request/toast.js')

const STORED = {
  id: 't1',
  name: '晨跑',
  startTime: '2026-12-14 07:00:00',
  endTime: '2026-12-14 08:00:00',
  recurringFlag: 'NO',
  recurrenceRule: '',
  recurrenceEndType: '',
  remark: '备注',
}
let task
let wrapper
beforeEach(() => {
  setActivePinia(createPinia())
  showToast.mockClear()
  task = {
    get: vi.fn(async () => ({ data: { ...STORED } })),
    modify: vi.fn(async () => ({ data: {} })),
  }
})
afterEach(() => {
  wrapper?.unmount()
  document.body.innerHTML = ''
})

const mountPanel = (component, props) => {
  wrapper = mountKit(component, {
    props: { anchorRect: { left: 100, top: 100, bottom: 128, width: 300 }, ...props },
    api: {
      personaltask: { task, taskReminder: {}, dictionaryType: {} },
      system: { dictionaryType: { getItem: async () => ({ data: [] }) } },
    },
    attachTo: document.body,
  })
  return wrapper
}

describe('recurrence panel', () => {
  test('choosing 每天 and 确定 saves the rule over the fetched record with the end type NEVER', async () => {
    const w = mountPanel(TaskRecurrencePanel, { task: STORED })
    await flushPromises()
    expect(layer().getAttribute('aria-label')).toBe('设置重复')
    await click(button('每天'))
    await click(button('确定'))
    expect(task.get).toHaveBeenCalledTimes(2)
    expect(task.modify).toHaveBeenCalledWith({
      ...STORED,
      recurringFlag: 'YES',
      recurrenceRule: 'DAILY',
      recurrenceWeekdays: '',
      recurrenceMonthWeek: null,
      recurrenceExecuteCount: 0,
      recurrenceEndType: 'NEVER',
    })
    expect(w.emitted('saved')).toEqual([
      [
        't1',
        {
          recurringFlag: 'YES',
          recurrenceRule: 'DAILY',
          recurrenceWeekdays: '',
          recurrenceMonthWeek: null,
          recurrenceExecuteCount: 0,
          recurrenceEndType: 'NEVER',
        },
      ],
    ])
    expect(showToast).toHaveBeenLastCalledWith('success', '已更新重复设置')
  })

  test('确定 without a rule warns and sends nothing; a custom rule without weekdays shows the validation error', async () => {
    mountPanel(TaskRecurrencePanel, { task: STORED })
    await flushPromises()
    await click(button('确定'))
    expect(showToast).toHaveBeenLastCalledWith('warning', '请先选择重复规则')
    await click([...layer().querySelectorAll('button')].find((b) => b.textContent.trim().startsWith('自定义')))
    await click(button('确定'))
    expect(showToast).toHaveBeenLastCalledWith('error', '请选择重复星期')
    expect(task.modify).not.toHaveBeenCalled()
  })

  test('a failed load fills from the task, shows the error line, and 重试 loads again', async () => {
    task.get.mockRejectedValueOnce(new Error('down'))
    mountPanel(TaskRecurrencePanel, { task: { ...STORED, recurringFlag: true, recurrenceRule: 'WEEKLY' } })
    await flushPromises()
    expect(layer().textContent).toContain('重复设置加载失败')
    expect(button('每周').getAttribute('aria-checked')).toBe('true')
    await click(button('重试'))
    expect(layer().textContent).not.toContain('重复设置加载失败')
    expect(button('每周').getAttribute('aria-checked')).toBe('false')
  })

  test('a failed save keeps the panel and says so; a task without a start offers 去设置日期', async () => {
    task.get.mockResolvedValue({ data: { ...STORED, startTime: '' } })
    task.modify.mockRejectedValueOnce(new Error('refused'))
    const w = mountPanel(TaskRecurrencePanel, { task: STORED })
    await flushPromises()
    expect(layer().textContent).toContain('任务尚未安排日期，重复以开始日期为锚点。')
    await click(button('每月'))
    await click(button('确定'))
    expect(showToast).toHaveBeenLastCalledWith('error', '保存重复设置失败，请重试')
    expect(w.emitted('saved')).toBeUndefined()
    expect(layer()).not.toBeNull()
    await click(button('去设置日期'))
    expect(w.emitted('request-schedule')).toHaveLength(1)
  })
})

describe('recurrence end panel', () => {
  const REPEATING = {
    ...STORED,
    recurringFlag: 'YES',
    recurrenceRule: 'DAILY',
    recurrenceEndType: 'NEVER',
    recurrenceEndCount: 1,
  }
  beforeEach(() => task.get.mockResolvedValue({ data: { ...REPEATING } }))

  test('按次数 and 确定 send the end fields over the fetched record', async () => {
    const w = mountPanel(TaskRecurrenceEndPanel, { task: REPEATING })
    await flushPromises()
    expect(layer().getAttribute('aria-label')).toBe('设置重复终止')
    await click(button('按次数'))
    await click(button('确定'))
    expect(task.modify).toHaveBeenCalledWith({
      ...REPEATING,
      recurrenceEndType: 'COUNT',
      recurrenceEndDate: null,
      recurrenceEndCount: 1,
    })
    expect(w.emitted('saved')).toEqual([
      ['t1', { recurrenceEndType: 'COUNT', recurrenceEndDate: null, recurrenceEndCount: 1 }],
    ])
    expect(showToast).toHaveBeenLastCalledWith('success', '已更新重复终止条件')
  })

  test('an end date before the start is refused with the validation text; a failed save says so', async () => {
    task.get.mockResolvedValue({
      data: { ...REPEATING, recurrenceEndType: 'DATE', recurrenceEndDate: '2026-12-01 00:00:00' },
    })
    mountPanel(TaskRecurrenceEndPanel, { task: REPEATING })
    await flushPromises()
    await click(button('确定'))
    expect(showToast).toHaveBeenLastCalledWith('error', '终止日期不能早于开始时间')
    expect(task.modify).not.toHaveBeenCalled()
    await click(button('一直重复'))
    task.modify.mockRejectedValueOnce(new Error('x'))
    await click(button('确定'))
    expect(showToast).toHaveBeenLastCalledWith('error', '保存重复终止条件失败，请重试')
  })

  test('返回详情 closes; a failed load shows its line', async () => {
    task.get.mockRejectedValueOnce(new Error('down'))
    const w = mountPanel(TaskRecurrenceEndPanel, { task: REPEATING })
    await flushPromises()
    expect(layer().textContent).toContain('终止条件加载失败')
    await click(layer().querySelector('.end-back'))
    expect(w.emitted('close')).toHaveLength(1)
  })
})
