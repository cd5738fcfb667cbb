// The series detail page with 1,000 items: the first page, then each page appended while the list
// is scrolled to its end (target: each page appended in < 50 ms), and a review submit round trip
// (card page: submit click → "复习完成！"; and the request alone). Built page in Debian's chromium,
// the stand-in service on loopback.
// Run after `cd web && npm run build`:   node bench/learning_items.mjs
import { startHarness } from '../tests/lib/harness.mjs'

const ITEMS = 1000
const h = await startHarness()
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
  { id: 'due', seriesId: 'bench', title: '今天复习', contentMode: 'URL', sourceUrl: 'https://example.com/due', seqNo: '9999', status: 'REVIEWING', reviewCount: 1, currentInterval: 1, nextReviewAt: '2026-12-15 00:00:00' },
])

const { page } = await h.newPage({ signedIn: true, shell: {} })
await page.setViewportSize({ width: 1200, height: 900 })
const cards = () => page.locator('.learning-item-card').count()

const t0 = Date.now()
await page.goto(`${service.url}/index.html#/learning/learningSeriesDetail?id=bench`)
await page.waitForFunction(() => document.querySelectorAll('.learning-item-card').length >= 30, null, { timeout: 60000 })
const firstPage = Date.now() - t0

// Each scroll to the end appends one page; measured inside the page from the scroll to the frame
// after the new cards are in the document ("whole": request and drawing), and from the page's
// answer arriving (its resource timing) to that frame ("drawing").
/* global document, requestAnimationFrame, performance */
const appended = []
const drawing = []
while ((await cards()) < ITEMS) {
  const before = await cards()
  const { whole, draw } = await page.evaluate(
    (count) =>
      new Promise((resolve) => {
        const list = document.querySelector('[data-item-list]')
        const start = performance.now()
        const check = () => {
          if (document.querySelectorAll('.learning-item-card').length > count) {
            requestAnimationFrame(() => {
              const end = performance.now()
              const answers = performance.getEntriesByType('resource').filter((e) => e.name.includes('listBySeriesPaged') && e.startTime >= start)
              const arrived = answers.length ? answers[answers.length - 1].responseEnd : start
              resolve({ whole: end - start, draw: end - arrived })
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
}
const percentiles = (values) => {
  const sorted = [...values].sort((a, b) => a - b)
  const pct = (p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))]
  return `median ${pct(50).toFixed(1)} ms, p90 ${pct(90).toFixed(1)} ms, max ${sorted[sorted.length - 1].toFixed(1)} ms`
}

// Review submit: from the click to the toast, and the request alone.
const card = await h.newPage({ signedIn: true, shell: {} })
await card.page.goto(`${service.url}/index.html#/learning/reviewCard?itemId=due`)
await card.page.waitForSelector('.review-quality')
await card.page.click('.review-quality[data-quality="4"]')
const s0 = Date.now()
await card.page.click('.review-card__submit')
await card.page.waitForSelector('.el-message:has-text("复习完成！")')
const submitClick = Date.now() - s0
const token = service.signIn('demo').token
service.store.seed('/learning/learningItem/', [{ id: 'due2', seriesId: 'bench', title: 'x', contentMode: 'URL', sourceUrl: 'https://example.com/x', seqNo: '9998', status: 'REVIEWING', reviewCount: 1, currentInterval: 1, nextReviewAt: '2026-12-15 00:00:00' }])
const r0 = performance.now()
const answer = await fetch(`${service.url}/pro/learning/learningReview/submit`, {
  method: 'POST',
  headers: { 'X-Token': token, 'Content-Type': 'application/json' },
  body: JSON.stringify({ itemId: 'due2', quality: 5 }),
})
await answer.json()
const submitRequest = performance.now() - r0

console.log(`series detail, ${ITEMS} items (page size 30)`)
console.log(`  first page shown:            ${firstPage} ms (navigation to 30 cards)`)
console.log(`  pages appended by scrolling: ${appended.length}`)
console.log(`  per page appended (whole):   ${percentiles(appended)} (target < 50 ms)`)
console.log(`  of which drawing:           ${percentiles(drawing)} (answer arrived → frame)`)
console.log(`  cards in the list at the end: ${await cards()}`)
console.log(`review submit`)
console.log(`  click → "复习完成！":          ${submitClick} ms`)
console.log(`  request round trip:          ${submitRequest.toFixed(1)} ms`)
await h.close()
