import { describe, expect, it } from 'vitest'
import {
  axisFromSettings,
  contextMenuPosition,
  convertLogToEvent,
  generateEventTitle,
  hoverModel,
  selectionInterval,
  weekNumberText,
  weekRangeOf,
} from './calendarLogs.js'

describe('calendar entries', () => {
  const sixty = '进'.repeat(60)
  it.each([
    [{ progress: sixty }, `${'进'.repeat(50)}……`],
    [{ taskIdName: 'X', progress: 'Y' }, 'X——Y'],
    [{ taskIdName: 'X', progress: '' }, 'X'],
    [{}, ''],
  ])('title of %o', (log, title) => {
    expect(generateEventTitle(log)).toBe(title)
  })

  it('keeps what the page reads beside the entry', () => {
    const event = convertLogToEvent({
      id: 'l1',
      startTime: '2024-05-01 09:00:00',
      endTime: '2024-05-01 10:30:00',
      duration: 1.5,
      progress: 'p',
      other: 1,
    })
    expect(event).toMatchObject({ id: 'l1', title: 'p', start: '2024-05-01 09:00:00', end: '2024-05-01 10:30:00' })
    expect(event.extendedProps).toMatchObject({ duration: 1.5, progress: 'p', startTime: '2024-05-01 09:00:00' })
    expect('other' in event.extendedProps).toBe(false)
  })

  it.each([
    [
      { start: new Date('2024-05-01T09:00:00'), end: new Date('2024-05-01T10:30:00'), allDay: false },
      '2024-05-01 09:00:00',
      '2024-05-01 10:30:00',
    ],
    [
      { start: new Date('2024-05-01T00:00:00'), end: new Date('2024-05-02T00:00:00'), allDay: true },
      '2024-05-01 00:00:00',
      '2024-05-01 01:00:00',
    ],
  ])('selection %#', (selection, start, end) => {
    expect(selectionInterval(selection)).toEqual({ startTime: start, endTime: end })
  })
})

describe('time axis, week numbers and menu position', () => {
  it.each([
    [
      { startTime: '', endTime: '18:00' },
      { slotMinTime: '00:00:00', slotMaxTime: '18:00:00', slotDuration: '00:30:00' },
    ],
    [
      { startTime: '07:00', endTime: '22:00', slotDuration: '00:15' },
      { slotMinTime: '07:00:00', slotMaxTime: '22:00:00', slotDuration: '00:15:00' },
    ],
    [null, { slotMinTime: '00:00:00', slotMaxTime: '24:00:00', slotDuration: '00:30:00' }],
  ])('axis of %o', (settings, axis) => {
    expect(axisFromSettings(settings)).toEqual(axis)
  })

  it('numbers weeks and keeps the menu inside the window', () => {
    expect(weekNumberText(20)).toBe('第20周')
    expect(contextMenuPosition({ x: 300, y: 200 }, 80, 800)).toEqual({ left: 290, top: 175 })
    expect(contextMenuPosition({ x: 300, y: 780 }, 80, 800)).toEqual({ left: 290, top: 725 })
  })
})

describe('hover card', () => {
  const event = (props) => ({
    start: new Date('2024-05-01T09:00:00'),
    end: new Date('2024-05-01T10:30:00'),
    extendedProps: props,
  })
  it('describes a log with every row', () => {
    const model = hoverModel(
      event({
        taskIdName: '周报',
        duration: 1.5,
        categoryName: '工作',
        taskStatus: 'IN_PROGRESS',
        attachmentCount: 2,
        progress: '<p>第一行</p><p>第二行</p>',
      }),
    )
    expect(model).toEqual({
      title: '周报',
      rows: [
        { label: '时间', value: '2024-05-01 09:00 - 10:30' },
        { label: '用时', value: '1.5h' },
        { label: '类别', value: '工作' },
        { label: '任务状态', value: '进行中' },
        { label: '附件', value: '2 个' },
      ],
      detail: '第一行\n\n第二行',
      detailPreserveLines: true,
    })
  })

  it('leaves out empty rows and an unknown status', () => {
    const model = hoverModel(event({ taskStatus: 'ARCHIVED', attachmentCount: 0, duration: 1 }))
    expect(model.title).toBe('未关联任务')
    expect(model.rows.map((r) => r.label)).toEqual(['时间', '用时'])
  })
})

describe('the week view range of a day', () => {
  it.each([
    ['a Wednesday', new Date(2024, 4, 1, 15, 30), '2024-04-29 00:00:00', '2024-05-06 00:00:00'],
    ['a Monday at midnight', new Date(2024, 3, 29), '2024-04-29 00:00:00', '2024-05-06 00:00:00'],
    ['a Sunday late, across a year', new Date(2023, 11, 31, 23, 59), '2023-12-25 00:00:00', '2024-01-01 00:00:00'],
  ])('%s', (_, date, start, end) => {
    expect(weekRangeOf(date)).toEqual({ start, end })
  })
})
