// What the learning browser tests share: records seeded on the stand-in's clock, a signed-in page
// with the fake shell at a fixed time, and reading the requests the pages made.
import { captureToasts } from '../lib/helpers.mjs'

export const NOW = '2026-12-15 09:00:00' // a Tuesday, Asia/Shanghai
export const SERIES = '/learning/learningSeries/'
export const ITEM = '/learning/learningItem/'

/** A day relative to NOW as "YYYY-MM-DD 00:00:00". */
export function dayFromNow(days) {
  const d = new Date(Date.UTC(2026, 11, 15 + days))
  return `${d.toISOString().slice(0, 10)} 00:00:00`
}

export const series = (id, title, more = {}) => ({
  id,
  title,
  category: 'OTHER',
  description: '',
  orderNo: id,
  ...more,
})
export const item = (id, seriesId, more = {}) => ({
  id,
  seriesId,
  title: `项目 ${id}`,
  contentMode: 'URL',
  sourceUrl: `https://example.com/${id}`,
  content: '',
  seqNo: id,
  status: 'PENDING',
  reviewCount: 0,
  ...more,
})
export const reviewing = (days, interval = 1, more = {}) => ({
  status: 'REVIEWING',
  nextReviewAt: dayFromNow(days),
  currentInterval: interval,
  reviewCount: 1,
  ...more,
})

export function seed(service, { seriesList = [], items = [] }) {
  service.store.seed(SERIES, seriesList)
  service.store.seed(ITEM, items)
}

/** Opens `hash` signed in, with the fake shell, both clocks standing at `at`. */
export async function openLearning(h, hash, { at = NOW, buttons } = {}) {
  const opened = await h.newPage({ signedIn: true, shell: {}, clock: at, ...(buttons ? { buttons } : {}) })
  await opened.page.setViewportSize({ width: 1280, height: 900 })
  const toasts = await captureToasts(opened.page)
  await opened.page.goto(`${h.service.url}/index.html#${hash}`)
  return { ...opened, toasts }
}

/** The requests of a method whose path starts with `/pro<path>`. */
export const requestsTo = (service, method, path) => service.calls(method, `/pro${path}*`)

/** The path and query of the page's address after the hash. */
export const addressOf = (page) => decodeURIComponent(new URL(page.url()).hash.slice(1))
