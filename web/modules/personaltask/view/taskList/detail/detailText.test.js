import { describe, expect, it } from 'vitest'
import {
  clampPaneWidth,
  failureText,
  floatingPlacement,
  hoursText,
  keptTextFailure,
  logTimeText,
  logsSummary,
  paneHeight,
  priorityOptions,
  recurrenceText,
  scheduleText,
  statusOptions,
} from './detailText.js'

describe('scheduleText', () => {
  it.each([
    ['', '', ''],
    ['2024-05-01 00:00:00', '2024-05-04 00:00:00', '5/1 → 5/3'],
    ['2024-05-01 09:00:00', '2024-05-01 10:30:00', '5/1 09:00 → 10:30'],
    ['2024-05-01 09:00:00', '', '5/1 09:00'],
    ['2024-05-01 00:00:00', '2024-05-01 23:59:59', '5/1'],
    ['2024-05-01 09:00:00', '2024-05-03 18:00:00', '5/1 09:00 → 5/3 18:00'],
    ['2024-05-01 00:00:00', '2024-05-02 00:00:00', '5/1'],
    ['2024-12-30 00:00:00', '2025-01-03 00:00:00', '2024/12/30 → 2025/01/02'],
    ['2024-05-01 09:00:00', 'later', '5/1 09:00'],
    ['soon-ish text', '', 'soon-ish t'],
  ])('%s – %s reads "%s"', (start, end, expected) => {
    expect(scheduleText(start, end)).toBe(expected)
  })
})

describe('small texts', () => {
  it.each([
    [1.25, '1.25 小时'],
    [1.5, '1.5 小时'],
    [2, '2 小时'],
    [1.005, '1 小时'],
    [0, ''],
    [null, ''],
    ['abc', ''],
  ])('hours %s read "%s"', (value, expected) => {
    expect(hoursText(value)).toBe(expected)
  })

  it('failure texts prefer the service message, then a plain error, then the action text', () => {
    expect(failureText({ response: { data: { message: '名称重复' } } }, '保存失败')).toBe('名称重复')
    expect(failureText({ message: 'Request failed with status code 500', response: { data: {} } }, '保存失败')).toBe(
      '保存失败',
    )
    expect(failureText(new Error('任务数据加载失败'), '保存失败')).toBe('任务数据加载失败')
    expect(failureText(undefined, '保存失败')).toBe('保存失败')
  })

  it.each([
    ['保存任务备注失败', '保存任务备注失败，已保留输入的内容，请重试'],
    ['名称含有敏感词。', '名称含有敏感词，已保留输入的内容，请重试'],
    ['服务繁忙！ ', '服务繁忙，已保留输入的内容，请重试'],
    ['', '保存失败，已保留输入的内容，请重试'],
    [undefined, '保存失败，已保留输入的内容，请重试'],
  ])('a failed text save of %j says the typed text is kept', (reason, text) => {
    expect(keptTextFailure(reason)).toBe(text)
  })

  it('priority menu: dictionary labels get "优先级" once, then "无优先级"', () => {
    expect(priorityOptions({ HIGH: '高优先级', MEDIUM: '中' }).map((o) => [o.code, o.label])).toEqual([
      ['HIGH', '高优先级'],
      ['MEDIUM', '中优先级'],
      ['LOW', '低优先级'],
      ['', '无优先级'],
    ])
  })

  it('status menu follows the list order; CANCELED always reads "已取消"', () => {
    const options = statusOptions({ CANCELED: '作废', TO_DO: '待办' })
    expect(options.map((o) => o.code)).toEqual([
      'PENDING',
      'TO_DO',
      'IN_PROGRESS',
      'EXPIRED',
      'PAUSED',
      'CANCELED',
      'COMPLETED',
    ])
    expect(options.find((o) => o.code === 'CANCELED').label).toBe('已取消')
    expect(options.find((o) => o.code === 'TO_DO').label).toBe('待办')
    expect(options.find((o) => o.code === 'PAUSED').label).toBe('已挂起')
  })

  it('recurrence and log texts', () => {
    expect(recurrenceText({ recurringFlag: 'YES', recurrenceRule: 'DAILY', recurrenceExecuteCount: 3 })).toBe(
      '每天 · 已执行 3 次',
    )
    expect(recurrenceText({ recurringFlag: 'NO', recurrenceRule: 'DAILY' })).toBe('')
    expect(logTimeText({ startTime: '2024-05-01 09:05:00', endTime: '2024-05-01 10:30:00' })).toBe('5/1 09:05 - 10:30')
    expect(logTimeText({ startTime: '2024-05-01 09:05:00' })).toBe('5/1 09:05')
    expect(logsSummary([{ duration: 1 }, { duration: 0.5 }], 0)).toBe('共 2 条 · 实际 1.5 小时')
    expect(logsSummary([{ duration: 1 }], 3)).toBe('共 1 条 · 实际 3 小时')
    expect(logsSummary([], 3)).toBe('')
  })
})

describe('sizes', () => {
  it.each([
    [900, 1200, 560],
    [900, 900, 420],
    [100, 1600, 360],
    [433.6, 1600, 434],
    ['x', 1600, 420],
    [500, 700, 360],
  ])('pane width %s in a %s px parent is %s', (width, parent, expected) => {
    expect(clampPaneWidth(width, parent)).toBe(expected)
  })

  it('pane height runs from its top (24 while sticking) to 24 px above the bottom, at least 320', () => {
    expect(paneHeight(10, 900)).toBe(852)
    expect(paneHeight(100, 900)).toBe(776)
    expect(paneHeight(100, 400)).toBe(320)
  })

  it.each([
    ['room on the right', { left: 100, right: 400, top: 300 }, { width: 1024, height: 900 }, { left: 412, width: 420 }],
    [
      'no room on the right: the left side',
      { left: 600, right: 1000, top: 300 },
      { width: 1100, height: 900 },
      { left: 168, width: 420 },
    ],
    [
      'no room either side: kept 12 px inside',
      { left: 200, right: 700, top: 300 },
      { width: 800, height: 900 },
      { left: 12, width: 420 },
    ],
    [
      'a narrow window shrinks the card',
      { left: 0, right: 300, top: 300 },
      { width: 400, height: 900 },
      { left: 12, width: 376 },
    ],
  ])('floating card: %s', (_, anchor, viewport, expected) => {
    const placed = floatingPlacement(anchor, viewport)
    expect(placed).toMatchObject(expected)
    expect(placed.maxHeight).toBe(viewport.height - 24)
    expect(placed.top).toBe(12)
  })

  it('the card widens to 480 px while the attachment panel is open', () => {
    expect(
      floatingPlacement({ left: 0, right: 100, top: 50 }, { width: 1200, height: 800 }, { wide: true }).width,
    ).toBe(480)
  })
})
