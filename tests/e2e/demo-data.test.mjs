// The demo data set of `make run` as its user meets it: the 2026 public holidays with their make-up
// workdays and the anniversaries (solar and lunar) on the month calendars.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { openAt } from '../lib/calendar-pages.mjs'

const h = useHarness({ resetEach: true })

test('the demo shows the Spring Festival holiday with its make-up Saturdays and a lunar birthday on its 2026 day', async () => {
  const { page, errors } = await openAt(h, '#/anniversary/anniversary', '2026-02-10T09:00:00+08:00')
  h.service.seedDemo()
  await page.reload()
  const badge = (date) => page.locator(`.anniversary-month-calendar td[data-date="${date}"] .calendar-holiday-badge`)
  await badge('2026-02-17').waitFor()
  const marks = {}
  for (const date of ['2026-02-14', '2026-02-15', '2026-02-17', '2026-02-23', '2026-02-24', '2026-02-28']) {
    marks[date] = (await badge(date).count()) ? (await badge(date).textContent()).trim() : ''
  }
  assert.deepEqual(marks, {
    '2026-02-14': '班',
    '2026-02-15': '休',
    '2026-02-17': '休',
    '2026-02-23': '休',
    '2026-02-24': '',
    '2026-02-28': '班',
  })
  // 正月初八 of 2026 is 2026-02-24 (the grid draws its events a frame after the cards: waited for)
  const events = (date) => page.locator(`.anniversary-month-calendar td[data-date="${date}"] .anniversary-event`)
  await events('2026-02-24').filter({ hasText: '爸爸生日' }).first().waitFor()
  assert.ok((await page.locator('.anniversary-page').textContent()).includes('结婚纪念日'))
  assert.deepEqual(errors, [])
  await page.close()
})

test("the demo's own tasks and time logs lie within the hours its calendars show", () => {
  h.service.seedDemo()
  const { startTime, endTime } = h.service.personalSettings({ id: 'u-demo' })
  const clock = (text) => String(text ?? '').slice(11, 16)
  const outside = [...h.service.store.all('/personaltask/task/'), ...h.service.store.all('/tasklog/taskLog/')]
    .filter((r) => r.startTime && clock(r.startTime) !== '00:00' && r.endTime && clock(r.endTime) !== '00:00')
    .filter((r) => clock(r.startTime) < startTime.slice(0, 5) || clock(r.endTime) > endTime.slice(0, 5))
    .map((r) => `${r.name || r.progress || r.id} ${r.startTime} - ${r.endTime}`)
  assert.deepEqual(outside, [])
})
