import { beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'

// Each request of the page is held until the test answers it, so that what the page shows between
// two answers can be seen.
const held = []
const hold = (name) =>
  vi.fn(
    (...args) =>
      new Promise((resolve, reject) => {
        held.push({ name, args, resolve, reject })
      }),
  )
const answer = async (name, data) => {
  const i = held.findIndex((r) => r.name === name)
  expect(i, `a ${name} request is out`).toBeGreaterThanOrEqual(0)
  held.splice(i, 1)[0].resolve({ data })
  await flushPromises()
}
const apis = {
  habit: { getAggregate: hold('aggregate') },
  habitCheckin: {
    checkin: hold('checkin'),
    getDateStatus: hold('dateStatus'),
    getBatchCheckinHistory: hold('history'),
  },
  habitStatistic: { getSummaryBatch: hold('stats') },
}
vi.mock('@/core/api', () => ({ apiOf: (_module, entity) => apis[entity] }))
vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn(), showNotice: vi.fn() }))
const { useHabitDay } = await import('./useHabitDay.js')
const { buttonView, groupOf } = await import('../../rules/checkinRules.js')

const habit = (id) => ({
  id,
  name: id,
  habitDirection: 'POSITIVE',
  goalPeriod: 'DAILY',
  goalUnit: '次',
  goalTotal: 1,
  goalPerCheckin: 1,
  checkinMode: 'AUTO',
  reflectionFlag: 'NO',
  orderNo: id,
})
const NOT_YET = { checked: false, goalCompleted: false, totalAmountToday: 0, exceeded: false, streak: 3 }

async function loadedDay(habits) {
  held.length = 0
  const day = useHabitDay({ onBadges: vi.fn(), openDialog: vi.fn() })
  day.load()
  await flushPromises()
  await answer('aggregate', { habits, dateStatus: Object.fromEntries(habits.map((h) => [h.id, NOT_YET])) })
  await answer('history', {})
  await answer('stats', {})
  return day
}
const shownOf = (day, id) => {
  const h = day.loaded.value.find((x) => x.id === id)
  return { text: buttonView(h, day.statuses.value[id]).text, group: groupOf(h, day.statuses.value[id]) }
}

describe('a check-in on the day page', () => {
  beforeEach(() => vi.clearAllMocks())

  test("the card is done from the check-in's answer, before the day status is in", async () => {
    const day = await loadedDay([habit('a'), habit('b')])
    const other = day.statuses.value.b
    day.press(day.loaded.value[0])
    await flushPromises()
    expect(shownOf(day, 'a')).toEqual({ text: '0/1', group: 'pending' })
    await answer('checkin', { id: 'c1', motivationText: '', exceeded: false, newBadges: [] })
    expect(held.map((r) => r.name).sort()).toEqual(['dateStatus', 'history', 'stats'])
    expect(shownOf(day, 'a')).toEqual({ text: '✓', group: 'completed' })
    expect(day.statuses.value.b).toBe(other)
    // the service's status then takes its place, streak and all
    await answer('dateStatus', {
      a: { ...NOT_YET, checked: true, goalCompleted: true, totalAmountToday: 1, streak: 4 },
    })
    expect(day.statuses.value.a.streak).toBe(4)
    expect(shownOf(day, 'a')).toEqual({ text: '✓', group: 'completed' })
  })

  test('the service has the last word where it says otherwise', async () => {
    const day = await loadedDay([habit('a')])
    day.press(day.loaded.value[0])
    await flushPromises()
    await answer('checkin', { id: 'c1', motivationText: '', exceeded: false, newBadges: [] })
    expect(shownOf(day, 'a').text).toBe('✓')
    await answer('dateStatus', { a: NOT_YET })
    expect(shownOf(day, 'a')).toEqual({ text: '0/1', group: 'pending' })
  })

  test('a check-in the service refused changes nothing', async () => {
    const day = await loadedDay([habit('a')])
    const before = day.statuses.value.a
    day.press(day.loaded.value[0])
    await flushPromises()
    held.splice(0, 1)[0].reject(new Error('refused'))
    await flushPromises()
    expect(day.statuses.value.a).toBe(before)
    expect(held).toEqual([])
  })

  test('a check-in answered after another day was picked leaves that day alone', async () => {
    const day = await loadedDay([habit('a')])
    day.press(day.loaded.value[0])
    await flushPromises()
    day.selectDay('2026-01-01')
    await answer('checkin', { id: 'c1', motivationText: '', exceeded: false, newBadges: [] })
    expect(shownOf(day, 'a').text).toBe('0/1')
  })
})
