// The desktop of cards in the real program window: the signed-in demo account's layout drawn from
// the stand-in service's data, kept as a screenshot artefact.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import { signInAndReload, waitUntil, withProgram } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
beforeEach(() => {
  service.seedDemo()
})

test("the main window shows the desktop with the demo account's cards", async () => {
  const user = service.signIn('demo')
  await withProgram(service, {}, async ({ session }) => {
    await signInAndReload(session, user, { hash: '#/desktop/index' })
    const codes = await waitUntil(
      async () => {
        const found = await session.execute(
          'return window.__beforeReload ? null : [...document.querySelectorAll(\'[data-page="desktop"] [data-portlet]\')].map((c) => c.dataset.portlet)',
        )
        return found && found.length >= 5 && found
      },
      { message: 'waiting for the desktop cards', timeout: 30000 },
    )
    assert.deepEqual(codes.slice(0, 3), ['todayfocus', 'todayhabit', 'todayreview'])
    // The cards show the service's figures, not their loading or failed state.
    await waitUntil(
      // the demo's habits and their check-ins of today (how many are done depends on the day)
      () =>
        session.execute(
          'return /^\\d+ \\/ [1-9]\\d*$/.test(document.querySelector(\'[data-portlet="todayhabit"] [data-figure="habits"]\')?.textContent.trim() ?? "")',
        ),
      { message: "waiting for today's habits from the demo data", timeout: 20000 },
    )
    await waitUntil(
      () =>
        session.execute('return document.querySelectorAll(\'[data-page="desktop"] [data-stat-total]\').length >= 2'),
      {
        message: 'waiting for the statistics cards',
        timeout: 20000,
      },
    )
    const shot = await session.screenshot('desktop-cards')
    assert.ok(fs.statSync(shot).size > 10000)
  })
})

/** Minutes of a duration the cards write as "2小时30分钟", "45分钟" or "0小时". */
const minutesOf = (text) => {
  const [, hours = 0, minutes = 0] = /^(?:(\d+)小时)?(?:(\d+)分钟)?$/.exec(text) ?? []
  return Number(hours) * 60 + Number(minutes)
}

test("today's focus card counts a time log made on another page once the desktop's tab is shown again", async () => {
  // the service's day stands still on a Monday morning: the log below is today's whatever the hour
  service.clock.set(new Date('2026-12-14T10:00:00+08:00'))
  const user = service.signIn('demo')
  await withProgram(service, {}, async ({ session }) => {
    await signInAndReload(session, user, { hash: '#/desktop/index' })
    const todayShown = () =>
      session.execute(
        'return window.__beforeReload ? null : document.querySelector(\'[data-portlet="todayfocus"] [data-card-state="loaded"] [data-figure="today"]\')?.textContent.trim() ?? null',
      )
    const before = await waitUntil(todayShown, { message: "waiting for today's focus", timeout: 60000 })

    // the Pomodoro page is shown; a 20-minute log of the morning is saved meanwhile
    await session.execute('location.hash = "#/tool/tomatoClock"')
    await waitUntil(() => session.execute('return document.querySelectorAll("[data-tab-path]").length >= 2'), {
      message: 'waiting for the Pomodoro tab',
      timeout: 30000,
    })
    service.store.seed('/tasklog/taskLog/', [
      {
        id: 'morning-focus',
        ownerId: user.id,
        startTime: '2026-12-14 09:00:00',
        endTime: '2026-12-14 09:20:00',
        progress: '专注',
      },
    ])

    await session.execute('document.querySelector(\'[data-tab-path="/desktop/index"]\').click()')
    const after = await waitUntil(
      async () => {
        const text = await todayShown()
        return text && minutesOf(text) === minutesOf(before) + 20 && text
      },
      { message: `today's focus stayed at ${before}`, timeout: 30000 },
    )
    assert.equal(minutesOf(after) - minutesOf(before), 20)
  })
})
