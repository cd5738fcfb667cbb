// The stand-in's anniversary countdowns for days that some years lack: the next occurrence is the
// next year that has the day, however far off, and every figure is a number.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useService } from '../lib/suite.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
let token

beforeEach(() => {
  token = service.signIn().token
  service.clock.set('2025-06-15 10:00:00')
})

async function call(method, path, body) {
  const res = await fetch(`${service.url}/pro/anniversary/anniversary/${path}`, {
    method,
    headers: { 'Content-Type': 'application/json', 'X-Token': token },
    body: body === undefined ? undefined : JSON.stringify(body),
  })
  assert.equal(res.status, 200, `${method} ${path}`)
  return (await res.json()).data
}

const lunar = (lunarYear, lunarMonth, lunarDay, lunarLeap, targetDate) => ({
  dateType: 'LUNAR',
  lunarYear,
  lunarMonth,
  lunarDay,
  lunarLeap,
  targetDate,
})
const DAY_MS = 86400000
const daysFrom = (from, to) => Math.round((new Date(`${to}T00:00:00`) - new Date(`${from}T00:00:00`)) / DAY_MS)

// From 15 June 2025 on: [what, the record's date fields, category, the next day it falls on, which year that is].
// Lunar facts: the 12th month is short in the lunar years 2024 to 2028, so New Year's Eve is the
// 29th until lunar 2029 (2 February 2030); the leap fifth month of 2028 has 29 days, and the fifth
// month has 30 days again first in 2030 (30 June 2030).
const CASES = [
  ['腊月三十', lunar('2020', 12, 30, 'NO', '2021-02-11'), 'OTHER', '2030-02-02', 9],
  [
    '闰五月三十 (a leap month that is short or missing)',
    lunar('2020', 5, 30, 'YES', '2020-07-20'),
    'BIRTHDAY',
    '2030-06-30',
    10,
  ],
  ['2 月 29 日 (solar)', { dateType: 'SOLAR', targetDate: '2024-02-29' }, 'WEDDING', '2026-02-28', 2],
]

test('a yearly day some years lack counts to the next year that has it', async () => {
  for (const [what, dates, category, next, count] of CASES) {
    const saved = await call('POST', '', { name: '测试', category, repeatType: 'YEARLY', ...dates })
    assert.equal(saved.daysUntil, daysFrom('2025-06-15', next), what)
    assert.equal(saved.anniversaryCount, count, what)
    const listed = (await call('GET', 'listUpcoming')).find((r) => r.id === saved.id)
    assert.equal(listed.daysUntil, saved.daysUntil, what)
  }
})
