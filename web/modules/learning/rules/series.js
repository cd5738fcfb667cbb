// Series and item facts the pages show: category looks, status tag styles and the series state
// the list filters on (computed from the service's counts).

const CATEGORIES = {
  COURSE: { emoji: '🎓', label: '课程', tag: '' },
  BOOK: { emoji: '📖', label: '书籍', tag: 'success' },
  PODCAST: { emoji: '🎙️', label: '播客', tag: 'warning' },
  ARTICLE: { emoji: '📰', label: '文章', tag: 'info' },
  OTHER: { emoji: '📁', label: '其他', tag: '' },
}

export const CATEGORY_OPTIONS = Object.entries(CATEGORIES).map(([value, meta]) => ({ value, ...meta }))

/** Emoji, label and tag style of a category; anything unknown looks like OTHER. */
export function categoryOf(category) {
  return Object.hasOwn(CATEGORIES, category ?? '') ? CATEGORIES[category] : CATEGORIES.OTHER
}

const STATUS_TAGS = { PENDING: 'info', REVIEWING: 'warning', MASTERED: 'success' }

/** Element tag type of an item status. */
export function statusTagType(status) {
  return STATUS_TAGS[status] ?? 'info'
}

export const SERIES_STATES = [
  { value: 'not_started', label: '待开始' },
  { value: 'in_progress', label: '复习中' },
  { value: 'completed', label: '已完成' },
]

/** "not_started", "in_progress" or "completed" from the series' counts. */
export function seriesState(series) {
  const total = Number(series?.totalCount) || 0
  const mastered = Number(series?.masteredCount) || 0
  const learning = Number(series?.learningCount) || 0
  if (total === 0) return 'not_started'
  if (mastered >= total) return 'completed'
  if (learning === 0 && mastered === 0) return 'not_started'
  return 'in_progress'
}

/** The series whose state is chosen, or every series when none is. */
export function filterSeries(list, chosen) {
  const states = new Set(chosen ?? [])
  if (states.size === 0) return [...(list ?? [])]
  return (list ?? []).filter((s) => states.has(seriesState(s)))
}

/** The filter choice after clicking a state tag (toggles it). */
export function toggleState(chosen, state) {
  return chosen.includes(state) ? chosen.filter((s) => s !== state) : [...chosen, state]
}
