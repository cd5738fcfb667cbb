// Benchmark: the daily habit page with 100 habits and a year of check-ins in headless chromium.
// - opening the page: from navigation to all 100 cards on screen (whole); of which the page's own
//   work from the end of the aggregate answer (habits and their day status) to the cards;
// - check-in round trip: from the click on a card's button to that card redrawn as done ("✓")
//   (whole: the check-in and the day-status request to the stand-in included); of which the
//   page's part after the day-status answer.
// Targets, judged on the whole: opening under 300 ms, check-in to redrawn card under 100 ms.
// Run after `cd web && npx vite build`: TZ=Asia/Shanghai node bench/habit_checkin.mjs
import { startHarness } from '../tests/lib/harness.mjs'
import { loadAverage, reportRoundTrip } from './lib/report.mjs'

process.env.TZ ||= 'Asia/Shanghai'
const HABITS = 100
const DAYS = 365
const RUNS = 5
const TODAY = '2026-12-13'
const FIRST_RENDER_BUDGET_MS = 300
const ROUND_TRIP_BUDGET_MS = 100

const pad = (n) => String(n).padStart(3, '0')
function dayBefore(days) {
  const d = new Date(`${TODAY}T12:00:00`)
  d.setDate(d.getDate() - days)
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
}
function seed(service) {
  const habits = []
  const rows = []
  for (let i = 0; i < HABITS; i++) {
    const quit = i % 10 === 9
    const weekly = i % 10 === 8
    habits.push({
      id: `b${pad(i)}`,
      name: `习惯 ${i + 1}`,
      orderNo: pad(i + 1),
      status: 'ACTIVE',
      habitDirection: quit ? 'NEGATIVE' : 'POSITIVE',
      goalPeriod: weekly ? 'WEEKLY' : 'DAILY',
      goalUnit: '次',
      goalTotal: weekly ? 3 : 1,
      goalPerCheckin: 1,
      checkinMode: 'AUTO',
      reflectionFlag: 'NO',
      startDate: dayBefore(DAYS),
      createTime: `${dayBefore(DAYS)} 08:00:00`,
    })
    for (let back = 1; back <= DAYS; back++) {
      if ((back + i) % 7 === 3) continue
      if (quit && back % 5) continue
      rows.push({
        id: `c${pad(i)}-${back}`,
        habitId: `b${pad(i)}`,
        checkinDate: dayBefore(back),
        amount: 1,
        reflection: '',
        createTime: `${dayBefore(back)} 21:00:00`,
      })
    }
  }
  service.store.seed('/habit/habit/', habits)
  service.store.seed('/habit/habitCheckin/', rows)
  return rows.length
}

/* global document, performance, requestAnimationFrame, window, XMLHttpRequest */
function watchCards(count) {
  // when each answer of the stand-in arrived, by address
  window.__answers = []
  const send = XMLHttpRequest.prototype.send
  XMLHttpRequest.prototype.send = function timed(...args) {
    this.addEventListener('loadend', () => window.__answers.push({ url: this.responseURL, at: performance.now() }))
    return send.apply(this, args)
  }
  window.fetchAnswerAfter = (part, t0) => window.__answers.find((a) => a.url.includes(part) && a.at >= t0)
  const check = () => {
    if (document.querySelectorAll('.habit-card').length >= count) window.__cardsAt = performance.now()
    else requestAnimationFrame(check)
  }
  requestAnimationFrame(check)
}

const h = await startHarness()
try {
  const checkins = seed(h.service)
  const { page } = await h.newPage({ signedIn: true, clock: `${TODAY} 10:00:00` })
  await page.setViewportSize({ width: 1440, height: 900 })

  const first = []
  // once: init scripts add up, and each copy would wrap the requests again
  await page.addInitScript(watchCards, HABITS)
  for (let run = 0; run < RUNS; run++) {
    await page.goto('about:blank')
    await page.goto(`${h.service.url}/index.html#/habit/habitList`)
    await page.waitForFunction(() => window.__cardsAt, null, { timeout: 120000 })
    first.push(
      await page.evaluate(() => {
        const answer = window.fetchAnswerAfter('/habit/habit/aggregate', 0)
        return { render: window.__cardsAt - answer.at, whole: window.__cardsAt }
      }),
    )
  }
  await page.waitForFunction(() => document.querySelectorAll('.habit-dot.is-done').length > 0, null, {
    timeout: 120000,
  })

  const trips = []
  for (let run = 0; run < RUNS; run++) {
    const id = `b${pad(run)}`
    trips.push(
      await page.evaluate(
        (habitId) =>
          new Promise((resolve) => {
            const card = document.querySelector(`.habit-card[data-habit="${habitId}"]`)
            const button = card.querySelector('.habit-check')
            const t0 = performance.now()
            const check = () => {
              const now = document.querySelector(`.habit-card[data-habit="${habitId}"] .habit-check__text`)
              if (now && now.textContent.trim() === '✓') {
                const t1 = performance.now()
                const status = window.fetchAnswerAfter('getDateStatus', t0)
                resolve({ whole: t1 - t0, page: status ? t1 - status.at : NaN })
              } else requestAnimationFrame(check)
            }
            button.click()
            requestAnimationFrame(check)
          }),
        id,
      ),
    )
    // let the figures and the history requests of this check-in finish before the next one
    await page.waitForFunction(() => !document.querySelector('.habit-page.is-busy'))
    await page.waitForTimeout(300)
  }

  console.log(`habits ${HABITS}, check-ins ${checkins} (a year), runs ${RUNS}, load average ${loadAverage()}`)
  const opened = reportRoundTrip({
    label: `navigation → ${HABITS} cards`,
    whole: first.map((f) => f.whole),
    targetMs: FIRST_RENDER_BUDGET_MS,
    parts: { 'the page drawing after the aggregate answer': first.map((f) => f.render) },
  })
  const checked = reportRoundTrip({
    label: 'check-in click → the card shows ✓',
    whole: trips.map((t) => t.whole),
    targetMs: ROUND_TRIP_BUDGET_MS,
    parts: { "the page's part after the day-status answer": trips.map((t) => t.page) },
  })
  process.exitCode = opened && checked ? 0 : 1
} finally {
  await h.close()
}
