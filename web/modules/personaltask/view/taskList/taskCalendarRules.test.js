import { describe, expect, it } from 'vitest'
import { formatServiceTime } from '@/core/utils/date.js'
import {
  clampLeftPanel,
  eventTimeText,
  isCompactHeader,
  dropEnd,
  isAllDayTask,
  taskHoverModel,
  taskStartDay,
  taskToEvent,
  taskEventClassNames,
  timeGridEventText,
  weekRangeText,
} from './taskCalendarRules.js'

const at = (text) => new Date(text.replace(' ', 'T'))

describe('tasks as events', () => {
  it.each([
    ['2024-05-01 00:00:00', '2024-05-02 00:00:00', true],
    ['2024-05-01 00:00:00', '2024-05-01 23:59:59', false],
    ['2024-05-01 00:00:00', null, false],
    ['2024-05-01 09:00:00', '2024-05-02 00:00:00', false],
  ])('%s .. %s is all day: %s', (startTime, endTime, allDay) => {
    expect(isAllDayTask({ startTime, endTime })).toBe(allDay)
  })

  it('colours finished tasks gray and the rest primary, and keeps the extra fields', () => {
    const now = at('2024-05-10 12:00:00')
    const done = taskToEvent(
      { id: 7, name: '写周报', status: 'COMPLETED', startTime: '2024-05-01 09:00:00', endTime: '2024-05-01 10:00:00' },
      now,
    )
    expect(done).toMatchObject({
      id: '7',
      title: '写周报',
      allDay: false,
      classNames: ['task-event', 'task-event--closed'],
      eventOrder: '0',
    })
    expect(done.extendedProps).toMatchObject({ status: 'COMPLETED', startTime: '2024-05-01 09:00:00' })
    // no colours of its own: they would be written into every event's style
    expect(done).not.toHaveProperty('backgroundColor')
    const open = taskToEvent(
      { id: 8, name: 'x', status: 'TO_DO', startTime: '2024-05-11 09:00:00', endTime: '2024-05-11 10:00:00' },
      now,
    )
    expect(open.classNames).toEqual(['task-event'])
  })

  it.each([
    ['COMPLETED', '2024-05-11 10:00:00', true],
    ['CANCELED', '2024-05-11 10:00:00', true],
    ['IN_PROGRESS', '2024-05-11 10:00:00', false],
    // past its end but not finished: it reads as expired, not closed
    ['TO_DO', '2024-05-09 10:00:00', false],
  ])('a %s task ending %s is drawn closed: %s', (status, endTime, closed) => {
    const task = { id: 1, name: 'x', status, startTime: '2024-05-09 09:00:00', endTime }
    expect(taskEventClassNames(task, at('2024-05-10 12:00:00')).includes('task-event--closed')).toBe(closed)
  })
})

describe('dropEnd', () => {
  it.each([
    [
      'all day without end: 24 hours later',
      { start: at('2024-05-03 00:00:00'), end: null, allDay: true },
      '2024-05-04 00:00:00',
    ],
    [
      'timed with 1.5 planned hours',
      { start: at('2024-05-03 10:00:00'), end: null, allDay: false, plannedDuration: 1.5 },
      '2024-05-03 11:30:00',
    ],
    [
      'timed without planned hours keeps no end',
      { start: at('2024-05-03 10:00:00'), end: null, allDay: false, plannedDuration: '' },
      null,
    ],
    [
      'an end is kept',
      { start: at('2024-05-03 10:00:00'), end: at('2024-05-03 12:00:00'), allDay: false, plannedDuration: 5 },
      '2024-05-03 12:00:00',
    ],
  ])('%s', (_name, input, expected) => {
    const end = dropEnd(input)
    expect(end ? formatServiceTime(end) : null).toBe(expected)
  })
})

describe('left panel width', () => {
  it.each([
    [900, 1200, 600],
    [100, 1200, 220],
    [400, 1200, 400],
    [400, 600, 220],
    [300.4, 2000, 300],
  ])('%s in %s px of content is %s', (width, content, expected) => {
    expect(clampLeftPanel(width, content)).toBe(expected)
  })
})

describe('week texts and the hover card', () => {
  it('writes the Monday to Sunday week, shifted by whole weeks', () => {
    expect(weekRangeText(at('2024-05-01 00:00:00'))).toBe('2024.04.29 - 2024.05.05')
    expect(weekRangeText(at('2024-05-05 00:00:00'), 1)).toBe('2024.05.06 - 2024.05.12')
    expect(weekRangeText(at('2024-05-06 00:00:00'), -1)).toBe('2024.04.29 - 2024.05.05')
  })

  it('describes a task as text and an all-day task by its own days', () => {
    const event = {
      title: '<b>搬家</b>',
      allDay: true,
      extendedProps: {
        status: 'IN_PROGRESS',
        startTime: '2024-05-01 00:00:00',
        endTime: '2024-05-03 00:00:00',
        categoryName: '生活',
        code: 'T-1',
        plannedDuration: 1.5,
        actualDuration: null,
        remark: '<p>带上钥匙</p>',
      },
    }
    expect(taskHoverModel(event)).toEqual({
      title: '<b>搬家</b>',
      badge: { text: '进行中', tone: 'primary' },
      rows: [
        { label: '时间', value: '2024-05-01 ~ 2024-05-02 全天' },
        { label: '类别', value: '生活' },
        { label: '编码', value: 'T-1' },
        { label: '时长', value: '计划 1.5h' },
      ],
      detail: '带上钥匙',
      detailPreserveLines: false,
    })
    const oneDay = { ...event, extendedProps: { ...event.extendedProps, endTime: '2024-05-02 00:00:00' } }
    expect(taskHoverModel(oneDay).rows[0].value).toBe('2024-05-01 全天')
    expect(taskHoverModel({ title: 'x', extendedProps: { anniversaryId: 'a' } })).toBeNull()
  })
})

describe('isCompactHeader', () => {
  it.each([
    [0, true],
    [999.5, true],
    [1000, false],
    [1440, false],
  ])('a header %s px wide is compact: %s', (width, compact) => {
    expect(isCompactHeader(width)).toBe(compact)
  })
})

describe('eventTimeText', () => {
  it.each([
    [{ start: { hour: 9, minute: 5 } }, '09:05'],
    [{ start: { hour: 9, minute: 0 }, end: { hour: 10, minute: 30 } }, '09:00 - 10:30'],
    [{ start: { hour: 23, minute: 30 }, end: { hour: 0, minute: 0 } }, '23:30 - 00:00'],
  ])('%o reads %s', (arg, text) => {
    expect(eventTimeText(arg)).toBe(text)
  })
})

describe('timed event content in the time grid', () => {
  const arg = (type, { allDay = false, timeText = '10:00 - 11:00', title = '写周报' } = {}) => ({
    view: { type },
    timeText,
    event: { allDay, title },
  })
  it.each([
    ['week, timed: time then title on its own line', arg('timeGridWeek'), '10:00 - 11:00\n写周报'],
    ['day, timed', arg('timeGridDay'), '10:00 - 11:00\n写周报'],
    ['no time text: the title alone', arg('timeGridWeek', { timeText: '' }), '写周报'],
    ['markup in a title stays text', arg('timeGridWeek', { title: '<b>x</b>' }), '10:00 - 11:00\n<b>x</b>'],
    ['all-day row keeps the default content', arg('timeGridWeek', { allDay: true }), true],
    ['month view keeps the default content', arg('dayGridMonth'), true],
    ['list view keeps the default content', arg('listWeek'), true],
  ])('%s', (_, input, want) => {
    expect(timeGridEventText(input)).toBe(want)
  })
})

describe('the day a found task is shown on', () => {
  it.each([
    ['2026-11-18 14:00:00', '2026-11-18'],
    ['2026-11-18T14:00:00', '2026-11-18'],
    ['2026-11-18', '2026-11-18'],
    ['2024-02-29 09:00:00', '2024-02-29'],
    ['2026-02-30 09:00:00', null],
    ['2026-13-01 09:00:00', null],
    ['2026/11/18 14:00:00', null],
    ['', null],
    [null, null],
    [undefined, null],
  ])('%s -> %s', (startTime, want) => {
    expect(taskStartDay({ startTime })).toBe(want)
  })
})
