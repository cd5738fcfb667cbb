// The series detail page with 1,000 items: the first page, then each page appended while the list
// is scrolled to its end (target, whole from the scroll to the frame with the new cards: < 50 ms),
// and a review submit round trip (target, whole from the submit click to "复习完成！": < 150 ms;
// of which the request alone). Built page in Debian's chromium, the stand-in service on loopback.
// Then a table of each whole's parts: the page's steps, the wire and the stand-in's own parts.
// Run after `cd web && npm run build`:   node bench/learning_items.mjs
import { startHarness } from '../tests/lib/harness.mjs'
import { loadAverage, reportRoundTrip } from './lib/report.mjs'
import { loggedAfter, printParts, requestParts } from './lib/parts.mjs'

const ITEMS = 1000
const h = await startHarness({ service: { timing: true } })
const service = h.service
service.clock.set('2026-12-15 09:00:00')
service.store.seed('/learning/learningSeries/', [{ id: 'bench', title: '基准系列', category: 'BOOK', orderNo: '01' }])
service.store.seed(
  '/learning/learningItem/',
  Array.from({ length: ITEMS }, (_, i) => ({
    id: `b${String(i).padStart(4, '0')}`,
    seriesId: 'bench',
    title: `第 ${i + 1} 个学习项目`,
    contentMode: 'URL',
    sourceUrl: `https://example.com/${i}`,
    seqNo: String(i).padStart(4, '0'),
    status: 'PENDING',
    reviewCount: 0,
  })),
)
service.store.seed('/learning/learningItem/', [
  {
    id: 'due',
    seriesId: 'bench',
    title: '今天复习',
    contentMode: 'URL',
    sourceUrl: 'https://example.com/due',
    seqNo: '9999',
    status: 'REVIEWING',
    reviewCount: 1,
    currentInterval: 1,
    nextReviewAt: '2026-12-15 00:00:00',
  },
])

const { page } = await h.newPage({ signedIn: true, shell: {} })
await page.setViewportSize({ width: 1200, height: 900 })
const cards = () => page.locator('.learning-item-card').count()

const t0 = Date.now()
await page.goto(`${service.url}/index.html#/learning/learningSeriesDetail?id=bench`)
await page.waitForFunction(() => document.querySelectorAll('.learning-item-card').length >= 30, null, {
  timeout: 60000,
})
const firstPage = Date.now() - t0

// Each scroll to the end appends one page; measured inside the page from the scroll to the frame
// after the new cards are in the document ("whole": request and drawing), and from the page's
// answer arriving (its resource timing) to that frame ("drawing").
/* global document, requestAnimationFrame, performance */
const appended = []
const drawing = []
const appendParts = []
while ((await cards()) < ITEMS) {
  const before = await cards()
  const mark = service.logMark()
  const { whole, draw, request, start, scrolled, inDocument } = await page.evaluate(
    (count) =>
      new Promise((resolve) => {
        const list = document.querySelector('[data-item-list]')
        const start = performance.now()
        // when the browser delivers the scroll (its next frame), and when the new cards are in the
        // document (the page's answer handling and render done; style, layout and paint to come)
        let scrolled = NaN
        let inDocument = NaN
        list.addEventListener('scroll', () => (scrolled = performance.now()), { once: true })
        const inserted = new MutationObserver(() => {
          if (document.querySelectorAll('.learning-item-card').length <= count) return
          inDocument = performance.now()
          inserted.disconnect()
        })
        inserted.observe(list, { childList: true, subtree: true })
        const check = () => {
          if (document.querySelectorAll('.learning-item-card').length > count) {
            requestAnimationFrame(() => {
              const end = performance.now()
              const answers = performance
                .getEntriesByType('resource')
                .filter((e) => e.name.includes('listBySeriesPaged') && e.startTime >= start)
              const answer = answers.at(-1)
              const arrived = answer ? answer.responseEnd : start
              resolve({
                whole: end - start,
                draw: end - arrived,
                start,
                scrolled,
                inDocument,
                request: answer && { sent: answer.startTime, answered: answer.responseEnd },
              })
            })
          } else requestAnimationFrame(check)
        }
        list.scrollTo(0, list.scrollHeight)
        check()
      }),
    before,
  )
  appended.push(whole)
  drawing.push(draw)
  if (request)
    appendParts.push({
      whole,
      'the browser delivering the scroll event (its next frame)': scrolled - start,
      'the page from the scroll event to the request leaving': request.sent - scrolled,
      ...requestParts('next page', request, loggedAfter(service, mark, '/listBySeriesPaged')),
      'the page from the answer to the new cards in the document (script)': inDocument - request.answered,
      'the browser drawing them (style, layout, paint, to the next frame)': whole - (inDocument - start),
    })
}
// Review submit: from the click to the frame with the toast (whole, inside the page), and the
// request alone sent from here; a few rounds, each on an item due today.
const SUBMITS = 5
const submitClicks = []
const submitRequests = []
const submitTimes = []
const token = service.signIn('demo').token
const card = await h.newPage({ signedIn: true, shell: {} })
for (let round = 0; round < SUBMITS; round++) {
  const due = (id) => ({
    id,
    seriesId: 'bench',
    title: id,
    contentMode: 'URL',
    sourceUrl: `https://example.com/${id}`,
    seqNo: '9990',
    status: 'REVIEWING',
    reviewCount: 1,
    currentInterval: 1,
    nextReviewAt: '2026-12-15 00:00:00',
  })
  service.store.seed('/learning/learningItem/', [due(`due-${round}`), due(`direct-${round}`)])
  await card.page.goto('about:blank')
  await card.page.goto(`${service.url}/index.html#/learning/reviewCard?itemId=due-${round}`)
  await card.page.waitForSelector('.review-quality')
  await card.page.click('.review-quality[data-quality="4"]')
  const mark = service.logMark()
  // measured inside the page: from the click to the frame with the toast, and the submit request
  const inPage = await card.page.evaluate(
    () =>
      new Promise((resolve) => {
        const t0 = performance.now()
        const check = () => {
          const toast = [...document.querySelectorAll('.el-message')].find((m) => m.textContent.includes('复习完成！'))
          if (!toast) return requestAnimationFrame(check)
          const t1 = performance.now()
          const submit = performance
            .getEntriesByType('resource')
            .filter((e) => e.name.includes('learningReview/submit'))
          const last = submit.at(-1)
          resolve({ t0, t1, request: last && { sent: last.startTime, answered: last.responseEnd } })
        }
        document.querySelector('.review-card__submit').click()
        requestAnimationFrame(check)
      }),
  )
  submitClicks.push(inPage.t1 - inPage.t0)
  if (inPage.request)
    submitTimes.push({
      whole: inPage.t1 - inPage.t0,
      'the page from the click to the submit request': inPage.request.sent - inPage.t0,
      ...requestParts('submit', inPage.request, loggedAfter(service, mark, '/learningReview/submit')),
      'the page from the answer to the toast drawn': inPage.t1 - inPage.request.answered,
    })
  const r0 = performance.now()
  const answer = await fetch(`${service.url}/pro/learning/learningReview/submit`, {
    method: 'POST',
    headers: { 'X-Token': token, 'Content-Type': 'application/json' },
    body: JSON.stringify({ itemId: `direct-${round}`, quality: 5 }),
  })
  await answer.json()
  submitRequests.push(performance.now() - r0)
  await card.page.locator('.el-message').waitFor({ state: 'detached' })
}

console.log(`series detail, ${ITEMS} items (page size 30); load average ${loadAverage()}`)
console.log(`  first page shown: ${firstPage} ms (navigation to 30 cards)`)
console.log(`  pages appended by scrolling: ${appended.length}; cards in the list at the end: ${await cards()}`)
const appendMet = reportRoundTrip({
  label: 'scroll to the end → the next page drawn',
  whole: appended,
  targetMs: 50,
  parts: { 'drawing (answer arrived → frame)': drawing },
})
const submitMet = reportRoundTrip({
  label: 'review submit click → "复习完成！"',
  whole: submitClicks,
  targetMs: 150,
  parts: { 'the request alone': submitRequests },
})
if (appendParts.length) printParts('scroll to the end → the next page drawn', appendParts)
if (submitTimes.length) printParts('review submit click → "复习完成！"', submitTimes)
process.exitCode = appendMet && submitMet ? 0 : 1
await h.close()
