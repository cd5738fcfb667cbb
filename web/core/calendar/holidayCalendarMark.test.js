import { describe, expect, it, vi } from 'vitest'
import {
  createHolidayLoader,
  isRestDayRow,
  markHolidayBadge,
  markHolidayBadges,
  markRestDays,
  splitHolidayRange,
  visibleDayRange,
} from './holidayCalendarMark.js'

describe('visible days and request pieces', () => {
  it.each([
    ['a month view', ['2026-02-23', '2026-04-06'], { start: '2026-02-23', end: '2026-04-05' }],
    ['dates', [new Date(2026, 0, 1), new Date(2026, 0, 8)], { start: '2026-01-01', end: '2026-01-07' }],
    ['an empty range', ['2026-01-01', '2026-01-01'], null],
    ['an invalid date', ['2026-02-30', '2026-03-05'], null],
    ['nothing', [undefined, '2026-03-05'], null],
  ])('%s', (_name, args, expected) => {
    expect(visibleDayRange(...args)).toEqual(expected)
  })

  it('cuts a range into pieces of at most 62 days, each starting the day after the last', () => {
    expect(splitHolidayRange('2026-01-01', '2026-03-03')).toEqual([{ start: '2026-01-01', end: '2026-03-03' }])
    expect(splitHolidayRange('2026-01-01', '2026-03-04')).toEqual([
      { start: '2026-01-01', end: '2026-03-03' },
      { start: '2026-03-04', end: '2026-03-04' },
    ])
    const year = splitHolidayRange('2026-01-01', '2026-12-31')
    expect(year).toHaveLength(6)
    expect(year.at(-1)).toEqual({ start: '2026-11-07', end: '2026-12-31' })
    expect(splitHolidayRange('2026-02-01', '2026-01-01')).toEqual([])
  })

  it.each([
    [{ workday: false, dayType: 'WORKDAY' }, true],
    [{ workday: true, dayType: 'HOLIDAY' }, false],
    [{ dayType: 'HOLIDAY' }, true],
    [{ dayType: 'WORKDAY' }, false],
    [{ workday: 'false', dayType: 'OTHER' }, false],
    [null, false],
  ])('rest day of %j is %s', (row, expected) => {
    expect(isRestDayRow(row)).toBe(expected)
  })
})

function grid() {
  document.body.innerHTML = `
    <div id="cal">
      <table><thead><tr>
        <th class="fc-col-header-cell" data-date="2026-10-01"><div><a class="fc-col-header-cell-cushion">周四</a></div></th>
        <th class="fc-col-header-cell" data-date="2026-10-10"><div><a class="fc-col-header-cell-cushion">周六</a></div></th>
      </tr></thead><tbody><tr>
        <td class="fc-daygrid-day" data-date="2026-10-01"><div class="fc-daygrid-day-top"><a>1</a></div></td>
        <td class="fc-daygrid-day" data-date="2026-10-10"><div class="fc-daygrid-day-top"><a>10</a></div></td>
        <td class="fc-daygrid-day" data-date="2026-10-11"><div class="fc-daygrid-day-top"><a>11</a></div></td>
      </tr></tbody></table>
    </div>`
  return document.getElementById('cal')
}

const DAYS = [
  { date: '2026-10-01', workday: false, dayType: 'HOLIDAY', fallback: false },
  { date: '2026-10-10', workday: true, dayType: 'WORKDAY', fallback: false },
  // weekend by the weekday rule: a rest day without a badge
  { date: '2026-10-11', workday: false, dayType: 'HOLIDAY', fallback: true },
]

describe('marks in the DOM', () => {
  it('toggles the rest class on every dated element and clears it again', () => {
    const cal = grid()
    markRestDays(cal, DAYS)
    const rest = [...cal.querySelectorAll('.calendar-holiday-rest')].map((el) => `${el.tagName}:${el.dataset.date}`)
    expect(rest).toEqual(['TH:2026-10-01', 'TD:2026-10-01', 'TD:2026-10-11'])
    markRestDays(cal, [])
    expect(cal.querySelectorAll('.calendar-holiday-rest')).toHaveLength(0)
  })

  it('puts 休 and 班 badges only for entered days, in the day-number row of day-grid views', () => {
    const cal = grid()
    markHolidayBadges(cal, DAYS, 'dayGridMonth')
    const badges = [...cal.querySelectorAll('.calendar-holiday-badge')]
    expect(badges.map((b) => [b.parentElement.className, b.className, b.textContent])).toEqual([
      ['fc-daygrid-day-top', 'calendar-holiday-badge calendar-holiday-badge--rest', '休'],
      ['fc-daygrid-day-top', 'calendar-holiday-badge calendar-holiday-badge--work', '班'],
    ])
    // drawing again keeps one badge per cell; new rows remove the old badges
    markHolidayBadges(cal, DAYS, 'dayGridMonth')
    expect(cal.querySelectorAll('.calendar-holiday-badge')).toHaveLength(2)
    markHolidayBadges(cal, [], 'dayGridMonth')
    expect(cal.querySelectorAll('.calendar-holiday-badge')).toHaveLength(0)
  })

  it('marks the column headings of time-grid views, and both kinds without a view type', () => {
    const cal = grid()
    markHolidayBadges(cal, DAYS, 'timeGridWeek')
    expect([...cal.querySelectorAll('.calendar-holiday-badge')].map((b) => b.parentElement.className)).toEqual([
      'fc-col-header-cell-cushion',
      'fc-col-header-cell-cushion',
    ])
    markHolidayBadges(cal, DAYS, '')
    expect(cal.querySelectorAll('.calendar-holiday-badge')).toHaveLength(4)
  })

  it('writes a hostile name as nothing: the badge text is only 休 or 班', () => {
    const cal = grid()
    const cell = cal.querySelector('td[data-date="2026-10-01"]')
    markHolidayBadge(cell, '2026-10-01', [{ ...DAYS[0], name: '<img src=x onerror=alert(1)>' }])
    expect(cell.querySelector('img')).toBeNull()
    expect(cell.querySelector('.calendar-holiday-badge').textContent).toBe('休')
  })
})

describe('createHolidayLoader', () => {
  it('asks for every piece at once and joins the answers', async () => {
    const fetchCalendar = vi.fn(async (start) => ({ days: [{ date: start }] }))
    const onDays = vi.fn()
    await createHolidayLoader(fetchCalendar, onDays)('2026-01-01', '2026-04-01')
    expect(fetchCalendar.mock.calls).toEqual([
      ['2026-01-01', '2026-03-03'],
      ['2026-03-04', '2026-03-31'],
    ])
    expect(onDays).toHaveBeenLastCalledWith([{ date: '2026-01-01' }, { date: '2026-03-04' }])
  })

  it('asks for a range once: the same dates set again, even while the answer is on the way, reuse it', async () => {
    let release
    const fetchCalendar = vi.fn(() => new Promise((resolve) => (release = resolve)))
    const onDays = vi.fn()
    const load = createHolidayLoader(fetchCalendar, onDays)
    const first = load('2026-04-27', '2026-06-08')
    const again = load('2026-04-27', '2026-06-08')
    await vi.waitFor(() => expect(release).toBeTypeOf('function'))
    release({ days: [{ date: '2026-05-01' }] })
    await Promise.all([first, again])
    await load('2026-04-27', '2026-06-08')
    expect(fetchCalendar).toHaveBeenCalledTimes(1)
    expect(onDays.mock.calls).toEqual([[[{ date: '2026-05-01' }]], [[{ date: '2026-05-01' }]]])
    // another range is asked for; a failed range is asked for again next time
    fetchCalendar.mockRejectedValueOnce(new Error('boom')).mockResolvedValueOnce({ days: [] })
    await load('2026-06-01', '2026-07-13')
    await load('2026-06-01', '2026-07-13')
    expect(fetchCalendar.mock.calls.map(([start]) => start)).toEqual(['2026-04-27', '2026-06-01', '2026-06-01'])
    expect(onDays.mock.calls.slice(2)).toEqual([[[]], [[]]])
  })

  it('lets only the newest load report, and a failed newest load clears the days', async () => {
    let release
    const slow = new Promise((resolve) => (release = resolve))
    const fetchCalendar = vi.fn().mockReturnValueOnce(slow).mockRejectedValueOnce(new Error('boom'))
    const onDays = vi.fn()
    const load = createHolidayLoader(fetchCalendar, onDays)
    const first = load('2026-01-01', '2026-01-08')
    await load('2026-02-01', '2026-02-08')
    release({ days: [{ date: '2026-01-01' }] })
    await first
    expect(onDays.mock.calls).toEqual([[[]]])
  })
})
