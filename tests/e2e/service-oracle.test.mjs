// The stand-in's own rules, which the browser tests use as their oracle: lunar dates, the habit
// goal checks and the record families. Each is written on the service's side; here they meet the
// stated cases and, where the page has the same rule, the page's answers, so that a fault on
// either side shows.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useService } from '../lib/suite.mjs'
import { leapMonthOf, lunarToSolar } from '../service/lunar.mjs'
import { GENERIC_OPERATIONS, RECORD_FAMILIES } from '../service/endpoints.mjs'
import * as pageLunar from '../../web/core/utils/lunar/lunarCalendar.js'
import { API_TABLE, COMMON_METHOD } from '../../web/core/api/table.js'

const service = useService()

test('lunar dates: stated cases, leap months and the ends of the range', () => {
  const cases = [
    [[2025, 8, 15, false], { year: 2025, month: 10, day: 6 }],
    [[2025, 6, 1, true], { year: 2025, month: 7, day: 25 }],
    [[2025, 4, 1, true], null], // 2025 leaps its sixth month, not its fourth
    [[1900, 1, 1, false], { year: 1900, month: 1, day: 31 }],
    [[2100, 12, 1, false], { year: 2100, month: 12, day: 31 }],
    [[2100, 12, 2, false], null],
    [[1899, 12, 1, false], null],
    [[2027, 1, 1, false], { year: 2027, month: 2, day: 6 }], // a new moon minutes before midnight in Beijing
    [[1987, 6, 1, true], { year: 1987, month: 7, day: 26 }],
    [[2025, 1, 31, false], null], // no month has 31 days
  ]
  for (const [args, solar] of cases) assert.deepEqual(lunarToSolar(...args), solar, `lunar ${args.join('-')}`)
  assert.deepEqual([leapMonthOf(2025), leapMonthOf(2024), leapMonthOf(2023)], [6, 0, 2])
})

test('every lunar month from 1900 to 2100 starts and ends on the same days for the service and the page', () => {
  const differences = []
  for (let year = 1900; year <= 2100; year++) {
    if (leapMonthOf(year) !== pageLunar.leapMonth(year))
      differences.push(`${year}: leap month ${leapMonthOf(year)} / ${pageLunar.leapMonth(year)}`)
    for (let month = 1; month <= 12; month++) {
      for (const leap of month === leapMonthOf(year) ? [false, true] : [false]) {
        for (const day of [1, 29, 30]) {
          const mine = lunarToSolar(year, month, day, leap)
          const page = pageLunar.lunarToSolar(year, month, day, leap) ?? null
          if (JSON.stringify(mine) !== JSON.stringify(page))
            differences.push(
              `${year}-${leap ? '闰' : ''}${month}-${day}: ${JSON.stringify(mine)} / ${JSON.stringify(page)}`,
            )
        }
      }
    }
  }
  assert.deepEqual(differences, [])
})

// A heavy account's first list of anniversaries asks for several lunar years at once: each is
// found by reading the runtime's calendar a few times a month, not once a day.
test('a lunar year is found with a few readings of the calendar per month', async (t) => {
  const formatToParts = Intl.DateTimeFormat.prototype.formatToParts
  let readings = 0
  Intl.DateTimeFormat.prototype.formatToParts = function (...args) {
    readings += 1
    return formatToParts.apply(this, args)
  }
  t.after(() => (Intl.DateTimeFormat.prototype.formatToParts = formatToParts))
  // a module of its own: none of its years found yet
  const fresh = await import('../service/lunar.mjs?fresh-years')
  for (const [year, leap] of [
    [2025, 6],
    [2026, 0],
    [2023, 2],
  ]) {
    readings = 0
    assert.equal(fresh.leapMonthOf(year), leap)
    assert.deepEqual(fresh.lunarToSolar(year, 1, 1), lunarToSolar(year, 1, 1))
    // thirteen months at most, two readings each, and the walk's start
    assert.ok(readings > 0 && readings <= 30, `${year}: ${readings} readings`)
  }
})

test("habit goal checks answer the first failure in the form's order", async () => {
  const { token } = service.signIn()
  const post = async (body) => {
    const res = await fetch(`${service.url}/pro/habit/habit/`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Token': token },
      body: JSON.stringify({ name: '习惯', ...body }),
    })
    return [res.status, (await res.json()).message]
  }
  const refused = [
    [{ goalTotal: 0, goalPerCheckin: 1 }, '目标总量至少为 1'],
    [{ goalTotal: 0.5, goalPerCheckin: 0 }, '目标总量至少为 1'],
    [{ habitDirection: 'NEGATIVE', goalTotal: -1, goalPerCheckin: 1 }, '每日上限不能为负数'],
    [{ goalTotal: 3, goalPerCheckin: 0 }, '每次记录量必须大于 0'],
    [{ habitDirection: 'NEGATIVE', goalTotal: 3, goalPerCheckin: -2 }, '每次记录量必须大于 0'],
    [{ goalTotal: 3, goalPerCheckin: 5 }, '每次记录量不能超过目标总量'],
  ]
  for (const [body, message] of refused) assert.deepEqual(await post(body), [400, message], JSON.stringify(body))
  for (const body of [
    { habitDirection: 'NEGATIVE', goalTotal: 0, goalPerCheckin: 1 },
    { habitDirection: 'NEGATIVE', goalTotal: 3, goalPerCheckin: 5 },
    { goalTotal: 1.5, goalPerCheckin: 0.25, goalUnit: '小时' },
  ]) {
    assert.equal((await post(body))[0], 200, JSON.stringify(body))
  }
})

test('the service keeps a record family for every API object of the page, with the generic operations it has', () => {
  const page = new Map()
  for (const objects of Object.values(API_TABLE)) {
    for (const entry of Object.values(objects)) {
      if (!entry.serveUrl?.endsWith('/')) continue
      const names = new Set([...(entry.template ? Object.keys(COMMON_METHOD) : []), ...Object.keys(entry.ops || {})])
      page.set(
        entry.serveUrl,
        GENERIC_OPERATIONS.filter((name) => names.has(name)),
      )
    }
  }
  const mine = new Map(
    [...RECORD_FAMILIES].map(([base, family]) => [
      base,
      GENERIC_OPERATIONS.filter((name) => family.operations.has(name)),
    ]),
  )
  assert.deepEqual([...mine.keys()].sort(), [...page.keys()].sort())
  for (const [base, operations] of page) assert.deepEqual(mine.get(base), operations, base)
})

test("every operation of its own a route serves under a family is one of the family's words", () => {
  // A word missing from the list would be read as a record id by the family's generic routes.
  const bases = [...RECORD_FAMILIES.keys()].sort((a, b) => b.length - a.length)
  const unlisted = []
  for (const { method, pattern } of service.routeTable()) {
    if (typeof pattern !== 'string' || !pattern.startsWith('/pro/')) continue
    const p = pattern.slice('/pro'.length)
    const base = bases.find((b) => p.startsWith(b))
    const word = base && p.slice(base.length).split('/')[0]
    if (!word || word.startsWith(':')) continue
    const family = RECORD_FAMILIES.get(base)
    if (!family.reserved.has(word) && !GENERIC_OPERATIONS.includes(word)) unlisted.push(`${method} ${pattern}`)
  }
  assert.deepEqual(unlisted, [])
})
