// The self-rated quality scale shared by the review card, history and report, and the page's
// prediction of the next interval (the service decides the real one).

export const MAX_INTERVAL_DAYS = 90

export const qualityOptions = [
  { value: 1, emoji: '😰', label: '完全不记得', multiplier: 0 },
  { value: 2, emoji: '😕', label: '想起一点', multiplier: 1.2 },
  { value: 3, emoji: '😐', label: '记得大概', multiplier: 1.5 },
  { value: 4, emoji: '🙂', label: '基本掌握', multiplier: 2 },
  { value: 5, emoji: '😄', label: '完全掌握', multiplier: 2.5 },
]

export const QUALITY_LABELS = qualityOptions.map((q) => q.label)
export const QUALITY_COLORS = ['#cf1322', '#d48806', '#7a7d85', '#1890ff', '#389e0d']

const UNKNOWN = { value: 0, emoji: '❓', label: '未知', multiplier: 0 }

/** Emoji and label of a quality; "❓" "未知" outside 1-5. */
export function qualityMeta(quality) {
  return qualityOptions.find((q) => q.value === Number(quality)) ?? UNKNOWN
}

/** "bad" up to 2, "fair" for 3, "good" for 4 and 5. */
export function qualityClass(quality) {
  const q = Number(quality)
  if (q >= 4) return 'good'
  if (q === 3) return 'fair'
  return 'bad'
}

/** The predicted next interval in days for a quality, or "?" without a card. */
export function predictInterval(card, quality) {
  if (!card) return '?'
  const option = qualityMeta(quality)
  if (option.value === 1) return 1
  const current = Number(card.currentInterval) > 0 ? Number(card.currentInterval) : 1
  return Math.min(Math.ceil(current * option.multiplier), MAX_INTERVAL_DAYS)
}
