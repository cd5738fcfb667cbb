// Shared facts of the learning stand-in (no routes here): paths, day arithmetic on the service's
// clock and the names the pages show.

export const SERIES = '/learning/learningSeries/'
export const ITEM = '/learning/learningItem/'
export const NOTE = '/learning/learningItemNote/'
export const FAVORITE = '/learning/learningFavorite/'
export const FAVORITE_GROUP = '/learning/learningFavoriteGroup/'
// Kept beside the records, not served as records of their own.
export const REVIEW_LOG = '/__learningReviewLog/'
export const PAUSES = '/__learningPauses/'

export const STATUS_NAMES = { PENDING: '待学习', REVIEWING: '复习中', MASTERED: '已掌握' }
export const QUALITY = {
  1: ['😰', '完全不记得', 0],
  2: ['😕', '想起一点', 1.2],
  3: ['😐', '记得大概', 1.5],
  4: ['🙂', '基本掌握', 2],
  5: ['😄', '完全掌握', 2.5],
}
export const MAX_INTERVAL = 90

const DAY_MS = 86400000
const pad = (n) => String(n).padStart(2, '0')

/** "YYYY-MM-DD" of a day number (days since the epoch, calendar arithmetic in UTC). */
export function dayText(n) {
  const d = new Date(n * DAY_MS)
  return `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`
}

/** Day number of a "YYYY-MM-DD…" text, or null. */
export function dayOf(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(String(text ?? ''))
  return m ? Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])) / DAY_MS : null
}

/** Monday of the week holding day n (1 = Monday … 7 = Sunday for weekdayOf). */
export const weekdayOf = (n) => ((((n + 3) % 7) + 7) % 7) + 1
export const mondayOf = (n) => n - (weekdayOf(n) - 1)

export const dueText = (n) => `${dayText(n)} 00:00:00`

/** The series facts of its items: counts and progress. */
export function seriesCounts(items) {
  const total = items.length
  const mastered = items.filter((i) => i.status === 'MASTERED').length
  const learning = items.filter((i) => i.status === 'REVIEWING').length
  return {
    totalCount: total,
    masteredCount: mastered,
    learningCount: learning,
    pendingCount: total - mastered - learning,
    progressPercent: total ? Math.round((mastered / total) * 100) : 0,
  }
}

/** Items in their series' order: sequence text, then creation. */
export const byPosition = (a, b) =>
  String(a.seqNo ?? '').localeCompare(String(b.seqNo ?? '')) ||
  String(a.createTime ?? '').localeCompare(String(b.createTime ?? '')) ||
  String(a.id).localeCompare(String(b.id))

/** Only web addresses are accepted as an item's source. */
export const isWebAddress = (value) => /^https?:\/\/[^\s]+$/i.test(String(value ?? '').trim())
