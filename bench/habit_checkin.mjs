// Benchmark: the daily habit page with 100 habits and a year of check-ins in headless chromium.
// - opening the page: from navigation to all 100 cards on screen (whole); of which the page's own
//   work from the end of the aggregate answer (habits and their day status) to the cards;
// - check-in round trip: from the click on a card's button to that card redrawn as done ("✓")
//   (whole: the check-in and the day-status request to the stand-in included); of which the
//   page's part after the day-status answer.
// Then a table of each whole's parts: the page's steps, and for each request it waits for, the
// wire and the stand-in's own parts (handler, SQLite, records' JSON, the answer), and the requests
// of the last check-in with when each left and was answered.
// Targets, judged on the whole: opening under 300 ms, check-in to redrawn card under 100 ms.
// With --trace, each check-in is also traced by chromium and a table says what the page's main
// thread did from the check-in's answer to the frame with ✓ (script by the answer it handled,
// style, layout, paint, idle); tracing slows the runs, so their wholes are not judged then.
// `--checkins N` times N check-ins (5 by default, up to 80); `--dist DIR` serves another build of
// the page than web/dist (a before and an after, back to back).
// Run after `cd web && npx vite build`:
//   TZ=Asia/Shanghai node bench/habit_checkin.mjs [--trace] [--checkins N] [--dist DIR]
import { startHarness } from '../tests/lib/harness.mjs'
import { loadAverage, reportRoundTrip, spread } from './lib/report.mjs'
import { loggedAfter, printParts, recordRequests, requestParts, requestSeries } from './lib/parts.mjs'
import { answerOf, breakdown, markOf, startTrace } from './lib/trace.mjs'
import { HABIT_COUNT, seedHabitYear } from './lib/habitYear.mjs'

process.env.TZ ||= 'Asia/Shanghai'
const RUNS = 5
const option = (name) => (process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : null)
// check-ins timed: each on another daily habit to be done at one check-in (not the weekly or quit ones)
const CHECKINS = Math.min(80, Number(option('--checkins')) || RUNS)
const checkinHabit = (run) => `b${pad(Math.floor(run / 8) * 10 + (run % 8))}`
const TODAY = '2026-12-13'
const FIRST_RENDER_BUDGET_MS = 300
const ROUND_TRIP_BUDGET_MS = 100
const TRACE = process.argv.includes('--trace')
const DIST = option('--dist')

const pad = (n) => String(n).padStart(3, '0')
/* global console, document, performance, requestAnimationFrame, window */
// The page runs on a test clock that keeps counting across navigations (performance.now() is not
// reset by a new document), so the opening is timed on the document's animation timeline, which
// starts at the navigation; times taken with performance.now() are moved onto it by the offset
// between the two clocks, read at each frame.
function watchCards(count) {
  const check = () => {
    window.__clockOffset = performance.now() - document.timeline.currentTime
    if (document.querySelectorAll('.habit-card').length >= count) window.__cardsAt = document.timeline.currentTime
    else requestAnimationFrame(check)
  }
  requestAnimationFrame(check)
}

/** The main thread's work of one traced check-in, from the check-in's and the day status's answers to ✓. */
function pageWork(events) {
  const seen = markOf(events, 'habit ✓ seen')
  const checkin = answerOf(events, seen, '/habitCheckin/checkin')
  const status = answerOf(events, seen, '/habitCheckin/getDateStatus')
  const part = (from) => ({ whole: (seen.ts - from) / 1000, ...breakdown(events, seen, from, seen.ts) })
  return { checkin: part(checkin), status: status !== null && status < seen.ts ? part(status) : null }
}

const h = await startHarness({ service: { timing: true, ...(DIST ? { distDir: DIST } : {}) } })
try {
  const checkins = seedHabitYear(h.service, TODAY)
  const { page } = await h.newPage({ signedIn: true, clock: `${TODAY} 10:00:00` })
  await page.setViewportSize({ width: 1440, height: 900 })

  const first = []
  const opening = []
  // once: init scripts add up, and each copy would wrap the requests again
  await page.addInitScript(recordRequests)
  await page.addInitScript(watchCards, HABIT_COUNT)
  for (let run = 0; run < RUNS; run++) {
    await page.goto('about:blank')
    const mark = h.service.logMark()
    await page.goto(`${h.service.url}/index.html#/habit/habitList`)
    await page.waitForFunction(() => window.__cardsAt, null, { timeout: 120000 })
    const seen = await page.evaluate(() => {
      const real = (t) => t - window.__clockOffset
      const aggregate = window.__requests.find((r) => r.path.endsWith('/habit/habit/aggregate'))
      return {
        whole: window.__cardsAt,
        aggregate: { sent: real(aggregate.sent), answered: real(aggregate.answered) },
      }
    })
    first.push({ whole: seen.whole, render: seen.whole - seen.aggregate.answered })
    opening.push({
      whole: seen.whole,
      'the page until the aggregate request leaves (boot, sign-in state, menus)': seen.aggregate.sent,
      ...requestParts('aggregate', seen.aggregate, loggedAfter(h.service, mark, '/habit/habit/aggregate')),
      'the page drawing 100 cards after the aggregate answer': seen.whole - seen.aggregate.answered,
    })
    // the history and figures requests the opening sends after the cards end before the next run
    await page.waitForFunction(() => window.__requests.every((r) => r.answered >= 0), null, { timeout: 120000 })
  }
  await page.waitForFunction(() => document.querySelectorAll('.habit-dot.is-done').length > 0, null, {
    timeout: 120000,
  })

  const trips = []
  const tripParts = []
  const traced = []
  const cdp = TRACE ? await page.context().newCDPSession(page) : null
  let series = ''
  for (let run = 0; run < CHECKINS; run++) {
    const id = checkinHabit(run)
    const mark = h.service.logMark()
    const stopTrace = cdp ? await startTrace(cdp) : null
    const trip = await page.evaluate(
      (habitId) =>
        new Promise((resolve) => {
          const card = document.querySelector(`.habit-card[data-habit="${habitId}"]`)
          const button = card.querySelector('.habit-check')
          const t0 = performance.now()
          const from = window.__requests.length
          const check = () => {
            const now = document.querySelector(`.habit-card[data-habit="${habitId}"] .habit-check__text`)
            if (now && now.textContent.trim() === '✓') {
              const t1 = performance.now()
              console.timeStamp('habit ✓ seen')
              resolve({ t0, t1, from })
            } else requestAnimationFrame(check)
          }
          console.timeStamp('habit click')
          button.click()
          requestAnimationFrame(check)
        }),
      id,
    )
    // let the figures and the history requests of this check-in finish before the next one
    await page.waitForFunction(() => !document.querySelector('.habit-page.is-busy'))
    await page.waitForFunction(() => window.__requests.every((r) => r.answered >= 0))
    await page.evaluate(() => new Promise((resolve) => window.requestIdleCallback(resolve, { timeout: 2000 })))
    if (stopTrace) traced.push(pageWork(await stopTrace()))
    const mine = await page.evaluate((from) => window.__requests.slice(from), trip.from)
    const checkin = mine.find((r) => r.path.endsWith('/checkin'))
    const status = mine.find((r) => r.path.endsWith('/getDateStatus'))
    // ✓ may be drawn from the check-in's answer before the day status is in: then the day-status
    // request is no part of the whole, and its rows count 0 in that run
    const statusFirst = status.answered <= trip.t1
    const zeroed = (parts) => Object.fromEntries(Object.entries(parts).map(([k, v]) => [k, statusFirst ? v : 0]))
    trips.push({
      whole: trip.t1 - trip.t0,
      page: trip.t1 - (statusFirst ? status.answered : checkin.answered),
      statusFirst,
      settled: Math.max(...mine.map((r) => r.answered)) - trip.t0,
    })
    tripParts.push({
      whole: trip.t1 - trip.t0,
      'the page from the click to the check-in request': checkin.sent - trip.t0,
      ...requestParts('check-in', checkin, loggedAfter(h.service, mark, '/habitCheckin/checkin')),
      'the page drawing ✓ after the check-in answer (✓ before the day status)': statusFirst
        ? 0
        : trip.t1 - checkin.answered,
      ...zeroed({
        'the page from the check-in answer to the day-status request': status.sent - checkin.answered,
        ...requestParts('day status', status, loggedAfter(h.service, mark, '/habitCheckin/getDateStatus')),
        'the page drawing ✓ after the day-status answer': trip.t1 - status.answered,
      }),
    })
    series = requestSeries(mine, trip.t0)
  }

  console.log(
    `habits ${HABIT_COUNT}, check-ins ${checkins} (a year), runs ${RUNS}, check-ins timed ${CHECKINS}, load average ${loadAverage()}`,
  )
  const opened = reportRoundTrip({
    label: `navigation → ${HABIT_COUNT} cards`,
    whole: first.map((f) => f.whole),
    targetMs: FIRST_RENDER_BUDGET_MS,
    parts: { 'the page drawing after the aggregate answer': first.map((f) => f.render) },
  })
  const checked = reportRoundTrip({
    label: 'check-in click → the card shows ✓',
    whole: trips.map((t) => t.whole),
    targetMs: ROUND_TRIP_BUDGET_MS,
    parts: {
      "the page's part after the answer ✓ was drawn from (the day status's, or the check-in's when ✓ came first)":
        trips.map((t) => t.page),
    },
  })
  const early = trips.filter((t) => !t.statusFirst).length
  console.log(`✓ drawn before the day-status answer was in: ${early} of ${trips.length} check-ins`)
  // not what the user waits for, but what the page's figures and history wait for
  console.log(`check-in click → its last request answered (history, figures): ${spread(trips.map((t) => t.settled))}`)
  printParts(`navigation → ${HABIT_COUNT} cards`, opening)
  printParts('check-in click → ✓', tripParts)
  if (traced.length) {
    printParts(
      "the page's main thread from the check-in's answer to ✓ (traced)",
      traced.map((t) => t.checkin),
    )
    const afterStatus = traced.map((t) => t.status).filter(Boolean)
    if (afterStatus.length) printParts("the page's main thread from the day-status answer to ✓ (traced)", afterStatus)
  }
  console.log(`requests of the last check-in (ms from the click, sent→answered): ${series}`)
  process.exitCode = TRACE || (opened && checked) ? 0 : 1
} finally {
  await h.close()
}
