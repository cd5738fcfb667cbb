import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { mountKit } from '@/core/components/testing/mountKit.js'
import { button, click, layer } from './panelTestKit.js'
import TaskReminderPanel from './TaskReminderPanel.vue'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))
const { showToast } = await import('@/core/request/toast.js')

const START = '2026-12-15 10:00:00'
const END = '2026-12-15 11:00:00'
let taskReminder
let wrapper
beforeEach(() => {
  showToast.mockClear()
  taskReminder = {
    listByTask: vi.fn(async () => ({
      data: [
        {
          id: 'r1',
          taskId: 't1',
          remindType: 'AT_TIME',
          remindLeadValue: null,
          remindLeadUnit: null,
          atTime: null,
          remindTime: START,
        },
      ],
    })),
    sync: vi.fn(async (_id, list) => ({ data: list.map((r, i) => ({ ...r, id: `n${i}` })) })),
  }
})
afterEach(() => {
  wrapper?.unmount()
  document.body.innerHTML = ''
})

const mountPanel = (props = {}) => {
  wrapper = mountKit(TaskReminderPanel, {
    props: {
      taskId: 't1',
      startTime: START,
      endTime: END,
      anchorRect: { left: 10, top: 10, bottom: 30, width: 300 },
      ...props,
    },
    api: { personaltask: { taskReminder } },
    attachTo: document.body,
  })
  return wrapper
}

describe('reminder panel', () => {
  test('ticking 提前30分钟 and 确定 syncs the whole list and reports the stored one', async () => {
    const w = mountPanel()
    await flushPromises()
    expect(layer().getAttribute('aria-label')).toBe('设置提醒')
    expect(button('准时').getAttribute('aria-pressed')).toBe('true')
    await click(button('提前30分钟'))
    await click(button('确定'))
    const sent = [
      { taskId: 't1', remindType: 'AT_TIME', remindLeadValue: null, remindLeadUnit: null, atTime: null },
      { taskId: 't1', remindType: 'BEFORE_30M', remindLeadValue: null, remindLeadUnit: null, atTime: null },
    ]
    expect(taskReminder.sync).toHaveBeenCalledWith('t1', sent)
    expect(w.emitted('saved')).toEqual([['t1', sent.map((r, i) => ({ ...r, id: `n${i}` }))]])
    expect(showToast).toHaveBeenLastCalledWith('success', '已更新提醒')
  })

  test('clearing every reminder says 已清除提醒; a failed save says so and reports nothing', async () => {
    const w = mountPanel()
    await flushPromises()
    await click(button('准时'))
    taskReminder.sync.mockRejectedValueOnce(new Error('x'))
    await click(button('确定'))
    expect(showToast).toHaveBeenLastCalledWith('error', '保存提醒失败，请重试')
    expect(w.emitted('saved')).toBeUndefined()
    await click(button('确定'))
    expect(taskReminder.sync).toHaveBeenLastCalledWith('t1', [])
    expect(w.emitted('saved')).toEqual([['t1', []]])
    expect(showToast).toHaveBeenLastCalledWith('success', '已清除提醒')
  })

  test('a custom lead: 0 is refused, 45 minutes shows its due time and is added as 自定义 · 提前45分钟', async () => {
    mountPanel()
    await flushPromises()
    await click(button('自定义'))
    const amount = layer().querySelector('input[aria-label="提前量"]')
    amount.value = '0'
    amount.dispatchEvent(new Event('input'))
    await click(button('确定'))
    expect(showToast).toHaveBeenLastCalledWith('warning', '提前量必须为大于 0 的整数')
    amount.value = '45'
    amount.dispatchEvent(new Event('input'))
    await flushPromises()
    expect(layer().textContent).toContain('2026年12月15日，09:15 提醒')
    await click(button('确定'))
    expect(button('自定义 · 提前45分钟')).toBeTruthy()
  })

  test('a task without a start offers 去设置日期; a failed load shows its line with 重试', async () => {
    const w = mountPanel({ startTime: '', endTime: '' })
    await flushPromises()
    expect(layer().textContent).toContain('请先设置任务开始时间，再设置提醒')
    await click(button('去设置日期'))
    expect(w.emitted('request-schedule')).toHaveLength(1)
    w.unmount()
    taskReminder.listByTask.mockRejectedValueOnce(new Error('down'))
    mountPanel()
    await flushPromises()
    expect(layer().textContent).toContain('提醒加载失败')
    await click(button('重试'))
    expect(button('准时')).toBeTruthy()
  })
})
