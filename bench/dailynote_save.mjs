// The daily-note save round trip in headless chromium against the stand-in, with a year of notes:
// from the last keystroke (typing done) to " 已保存 " shown beside the editor (whole). Its parts:
// the autosave delay (ten seconds after the last input, by design), the page from its timer to
// the save request, the request (the wire and the stand-in's own parts) and the page drawing
// 已保存 after the answer. The page runs on the real clock, since the autosave is a timer. No target
// of its own: the whole is the autosave delay plus the rest, printed for the record.
// Run after `cd web && npm run build`:   node bench/dailynote_save.mjs
import { startHarness } from '../tests/lib/harness.mjs'
import { loadAverage, reportRoundTrip } from './lib/report.mjs'
import { loggedAfter, printParts, recordRequests, requestParts } from './lib/parts.mjs'

const RUNS = 5
const NOTES = 365
const SAVE = '/dailyNote/note/save'
// the page saves a note this long after its last input (its editor's AUTOSAVE_DELAY_MS)
const AUTOSAVE_DELAY_MS = 10000
const h = await startHarness({ service: { timing: true } })
try {
  const today = new Date()
  const dayText = (d) =>
    `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
  h.service.store.seed(
    '/dailyNote/note/',
    Array.from({ length: NOTES }, (_, i) => {
      const day = new Date(today.getFullYear(), today.getMonth(), today.getDate() - 1 - i)
      return { id: `n${i}`, noteDate: dayText(day), content: `第 ${i + 1} 天：读书、散步、写字。`.repeat(8) }
    }),
  )
  const { page } = await h.newPage({ signedIn: true })
  await page.setViewportSize({ width: 1200, height: 800 })
  await page.addInitScript(recordRequests)
  await page.goto(`${h.service.url}/index.html#/dailyNote/note`)
  const textarea = page.locator('.dn-editor__text textarea')
  await textarea.waitFor({ timeout: 60000 })

  const runs = []
  for (let run = 0; run < RUNS; run++) {
    const mark = h.service.logMark()
    /* global document, performance, requestAnimationFrame, window */
    const seen = await page.evaluate(
      (text) =>
        new Promise((resolve) => {
          const area = document.querySelector('.dn-editor__text textarea')
          const from = window.__requests.length
          let typed = 0
          area.addEventListener('input', () => (typed = performance.now()), { once: true })
          const check = () => {
            const state = document.querySelector('.dn-editor__state')
            const request = window.__requests.slice(from).find((r) => r.path.endsWith('/dailyNote/note/save'))
            if (typed && request && request.answered >= 0 && state && state.textContent.trim() === '已保存') {
              resolve({ typed, shown: performance.now(), request })
            } else requestAnimationFrame(check)
          }
          // one input event, as the last keystroke of a typed text gives
          area.value = text
          area.dispatchEvent(new Event('input', { bubbles: true }))
          requestAnimationFrame(check)
        }),
      `今天第 ${run + 1} 次记下：晨跑五公里，读完一章。`,
    )
    const { typed, shown, request } = seen
    runs.push({
      whole: shown - typed,
      'the autosave delay': AUTOSAVE_DELAY_MS,
      'the page from its autosave timer to the save request': request.sent - typed - AUTOSAVE_DELAY_MS,
      ...requestParts('save', request, loggedAfter(h.service, mark, SAVE)),
      'the page drawing 已保存 after the answer': shown - request.answered,
    })
  }

  console.log(`daily notes, ${NOTES} days of notes, runs ${RUNS}, load average ${loadAverage()}`)
  reportRoundTrip({
    label: 'typing done → 已保存',
    whole: runs.map((r) => r.whole),
    parts: {
      'after the autosave delay (its timer → 已保存)': runs.map((r) => r.whole - AUTOSAVE_DELAY_MS),
    },
  })
  printParts('typing done → 已保存', runs)
} finally {
  await h.close()
}
