import { beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { isReactive, ref } from 'vue'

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
// the rules as they are, with the dots of a card counted
vi.mock('../../rules/checkinRules.js', async (importOriginal) => {
  const rules = await importOriginal()
  return { ...rules, dayDots: vi.fn(rules.dayDots) }
})
const { useHabitDay } = await import('./useHabitDay.js')
const { buttonView, dayDots, groupOf } = await import('../../rules/checkinRules.js')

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

describe("a heavy user's habits", () => {
  beforeEach(() => vi.clearAllMocks())
  const many = Array.from({ length: 1300 }, (_, i) => habit(`habit-${String(i).padStart(5, '0')}`))
  const idsOf = (request) => request.args[0].split(',')

  test('dots and figures are asked for the drawn cards, then for those drawn next alone', async () => {
    held.length = 0
    const limit = ref(50)
    const day = useHabitDay({ onBadges: vi.fn(), openDialog: vi.fn(), drawn: () => many.slice(0, limit.value) })
    day.load()
    await flushPromises()
    await answer('aggregate', { habits: many, dateStatus: {} })
    const first = held.filter((r) => r.name !== 'aggregate')
    expect(first.map((r) => r.name).sort()).toEqual(['history', 'stats'])
    for (const request of first) expect(idsOf(request)).toEqual(many.slice(0, 50).map((h) => h.id))
    await answer('history', {})
    await answer('stats', { [many[0].id]: { streak: 9 } })

    limit.value = 100
    day.askForDrawn()
    await flushPromises()
    expect(held.map((r) => r.name).sort()).toEqual(['history', 'stats'])
    for (const request of held) expect(idsOf(request)).toEqual(many.slice(50, 100).map((h) => h.id))
    await answer('stats', { [many[60].id]: { streak: 2 } })
    // what the first cards had stays beside what came for the next ones
    expect(day.stats.value[many[0].id].streak).toBe(9)
    expect(day.stats.value[many[60].id].streak).toBe(2)
  })

  test("another day's status of every habit goes in requests whose addresses stay under 8 KB", async () => {
    held.length = 0
    const day = useHabitDay({ onBadges: vi.fn(), openDialog: vi.fn(), drawn: () => many.slice(0, 50) })
    day.load()
    await flushPromises()
    await answer('aggregate', { habits: many, dateStatus: {} })
    held.length = 0
    day.selectDay('2026-01-01')
    await flushPromises()
    expect(held.length).toBeGreaterThan(1)
    expect(held.every((r) => r.name === 'dateStatus' && encodeURIComponent(r.args[0]).length < 8 * 1024)).toBe(true)
    expect(held.flatMap(idsOf)).toEqual(many.map((h) => h.id))
    for (const [i, request] of [...held].entries())
      request.resolve({ data: { [idsOf(request)[0]]: { ...NOT_YET, streak: i } } })
    await flushPromises()
    expect(Object.keys(day.statuses.value)).toHaveLength(held.length)
  })

  test("a card's dots are worked out for the cards drawn, once while nothing they show changed", async () => {
    const day = await loadedDay(many)
    dayDots.mockClear()
    const first = day.dotsOf(many[0])
    expect(first).toHaveLength(15)
    day.dotsOf(many[1])
    expect(dayDots).toHaveBeenCalledTimes(2)
    expect(day.dotsOf(many[0])).toBe(first)
    expect(dayDots).toHaveBeenCalledTimes(2)
  })

  test('the habits and their statuses are held as answered, not made reactive record by record', async () => {
    const day = await loadedDay(many)
    expect(day.shown.value).toHaveLength(many.length)
    expect(isReactive(day.shown.value[0])).toBe(false)
    expect(isReactive(day.statuses.value[many[0].id])).toBe(false)
    expect(isReactive(day.groups.value[0].habits[0])).toBe(false)
  })
})
