// What the Pomodoro page sends to the tray during one work phase: the built page in chromium with
// the fake shell, its clock driven through a 25-minute phase, 5 minutes of overtime, the end of
// the phase and the saved log. The tray ticker's wake-ups follow the view's own schedule (its
// `next_refresh_ms`) and a report never shortens a sleep, so what matters here is that the page
// reports only when its state changes, not on every tick of its clocks.
//   node bench/pomodoro_tray_reports.mjs      (after `make web`; prints one JSON line)
import { startHarness } from '../tests/lib/harness.mjs'

process.env.TZ = 'Asia/Shanghai'
const MIN = 60000
const T0 = new Date('2026-12-14T10:00:00+08:00').getTime()

const h = await startHarness()
try {
  h.service.clock.set(new Date(T0), { running: true })
  const { page, shell } = await h.newPage({ signedIn: true, shell: { label: 'main' } })
  await page.clock.install({ time: T0 })
  await page.goto(`${h.service.url}/index.html#/tool/tomatoClock`)
  await page.waitForSelector('[data-test="clock"]')
  await page.clock.runFor(2000)
  const before = (await shell.calls('update_tray_state')).length
  await page.click('[data-test="start"]')
  const started = await page.evaluate(() => Date.now())
  // 25 minutes of running phase and 5 of overtime, a minute at a time.
  for (let i = 0; i < 30; i += 1) await page.clock.runFor(MIN)
  await page.click('[data-test="end"]')
  await page.locator('.task-log-form--add').waitFor({ state: 'visible' })
  await page.clock.runFor(MIN)
  await page.locator('.task-log-form--add .task-log-form__save').click()
  await page.locator('.task-log-form--add').waitFor({ state: 'hidden' })
  await page.clock.runFor(2000)
  const reports = (await shell.calls('update_tray_state')).slice(before).map((c) => c.args.state)
  const timeline = reports.map((s) => ({
    atMin: Math.round(((s.startedAtMs ?? started) - started) / 1000) / 60,
    mode: s.mode,
    status: s.status,
    submitting: s.submitting,
  }))
  console.log(
    JSON.stringify({
      phaseMinutes: 25,
      overtimeMinutes: 5,
      pageTicks: { clock: 32 * 60, phaseTimer: 32 * 600 },
      trayReports: reports.length,
      reportsPerMinuteOfPhase: Number((reports.length / 32).toFixed(3)),
      statuses: timeline.map((t) => `${t.mode}/${t.status}${t.submitting ? '/submitting' : ''}`),
      seqGrowing: reports.every((s, i) => i === 0 || s.seq > reports[i - 1].seq),
    }),
  )
  await page.close()
} finally {
  await h.close()
}
