// Rules of the review queue: due tags, series groups, the seven-day bars, the pause banner and the
// cram pass record kept in the tab's storage (under the key the cache module names).

import { cramSessionKey } from '@/core/cache/keys.js'
import { dayKeyOfText, daysBetween, formatDateTime, parseDayKey } from '@/core/utils/date.js'
import { minuteText } from './items.js'

const WEEKDAYS = ['周一', '周二', '周三', '周四', '周五', '周六', '周日']

export const CRAM_SPANS = [3, 7, 14, 30]

const dayOf = (text) => parseDayKey(dayKeyOfText(String(text ?? '')))

/** Whole days from `today` ("YYYY-MM-DD") to the date of `nextReviewAt`; null when unreadable. */
export function daysUntil(nextReviewAt, today) {
  const due = dayOf(nextReviewAt)
  const from = dayOf(today)
  return due && from ? daysBetween(from, due) : null
}

/** The due tag of a cram card. */
export function dueTag(nextReviewAt, today) {
  const days = daysUntil(nextReviewAt, today)
  if (days === null) return ''
  if (days < 0) return '已过期'
  if (days === 0) return '今天到期'
  if (days === 1) return '明天到期'
  return `${days}天后到期`
}

/** Whether a card is due only after today. */
export function isNotYetDue(nextReviewAt, today) {
  const days = daysUntil(nextReviewAt, today)
  return days !== null && days > 0
}

/** Consecutive entries of one series as groups, in the order received ("未分类" without one). */
export function groupBySeries(entries) {
  const groups = []
  for (const entry of entries ?? []) {
    const title = entry?.seriesTitle || '未分类'
    const last = groups[groups.length - 1]
    if (last && last.title === title) last.items.push(entry)
    else groups.push({ key: `${groups.length}-${title}`, title, items: [entry] })
  }
  return groups
}

/** Bar heights in px of the seven daily counts. */
export function barHeights(counts) {
  const values = (counts ?? []).map((c) => Number(c) || 0)
  const largest = Math.max(1, ...values)
  return values.map((count) => (count === 0 ? 4 : Math.max(8, Math.round((count / largest) * 60))))
}

export const weekdayLabel = (weekday) => WEEKDAYS[Number(weekday) - 1] ?? ''

/** "MM-DD" of a "YYYY-MM-DD" date. */
export const monthDay = (date) => formatDateTime(dayOf(date), 'MM-DD')

/** "自 <time> 起" of the pause, "" without a readable time. */
export function pausedSince(pausedAt) {
  const text = minuteText(pausedAt)
  return text ? `自 ${text} 起` : ''
}

/** A positive whole number of days from a query value, or 0. */
export function cramDaysOf(value) {
  const n = Number(value)
  return Number.isInteger(n) && n > 0 ? n : 0
}

/** The cram pass after one more submission. */
export function recordCram(session, quality, graduated) {
  const qualities = Array.isArray(session?.qualities) ? session.qualities : []
  return {
    qualities: [...qualities, Number(quality)],
    graduatedCount: (Number(session?.graduatedCount) || 0) + (graduated ? 1 : 0),
  }
}

/** The summary figures of a cram pass. */
export function cramSummary(session) {
  const qualities = Array.isArray(session?.qualities) ? session.qualities.map(Number) : []
  const average = qualities.length ? qualities.reduce((a, b) => a + b, 0) / qualities.length : 0
  return { reviewed: qualities.length, mastered: Number(session?.graduatedCount) || 0, average: average.toFixed(1) }
}

/** Reads a stored cram pass; null when absent or unreadable. */
export function readCram(storage, days) {
  try {
    const text = storage.getItem(cramSessionKey(days))
    return text ? JSON.parse(text) : null
  } catch {
    return null
  }
}

export function saveCram(storage, days, quality, graduated) {
  storage.setItem(cramSessionKey(days), JSON.stringify(recordCram(readCram(storage, days), quality, graduated)))
}

/** The address of the review card for an item. */
export function cardQuery(itemId, cramDays) {
  return cramDays ? { itemId, cramDays: String(cramDays), allowAnytime: '1' } : { itemId }
}
