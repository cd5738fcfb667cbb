// Badge rarities, the honor wall's filters and texts, and the celebration's list.
import { dayKeyOfText } from '@/core/utils/date.js'

export const BADGE_RARITY_LABEL = { COMMON: '普通', RARE: '稀有', EPIC: '史诗', LEGENDARY: '传说' }
export const BADGE_RARITY_COLOR = { COMMON: '#9CA3AF', RARE: '#3B82F6', EPIC: '#8B5CF6', LEGENDARY: '#F59E0B' }

/** A badge's rarity; a missing or unknown one counts as common. */
export function rarityOf(badge) {
  return Object.hasOwn(BADGE_RARITY_LABEL, badge?.rarity ?? '') ? badge.rarity : 'COMMON'
}

export const BADGE_FILTERS = [
  { label: '全部', test: () => true },
  { label: '已获得', test: (b) => Boolean(b.achieved) },
  { label: '未获得', test: (b) => !b.achieved },
  ...['LEGENDARY', 'EPIC', 'RARE', 'COMMON'].map((r) => ({
    label: BADGE_RARITY_LABEL[r],
    test: (b) => rarityOf(b) === r,
  })),
]

export function filterBadges(badges, label) {
  const filter = BADGE_FILTERS.find((f) => f.label === label) || BADGE_FILTERS[0]
  return (Array.isArray(badges) ? badges : []).filter(filter.test)
}

/** The badges a celebration shows: the list when not empty, else the single badge, else none. */
export function celebrationList(badges, badge) {
  if (Array.isArray(badges) && badges.length > 0) return badges
  return badge ? [badge] : []
}

export function achievedText(badge) {
  const time = String(badge?.achievedTime ?? '')
  return badge?.achieved && time ? `${dayKeyOfText(time)} 获得` : ''
}

export function progressText(badge) {
  if (badge?.achieved || !(Number(badge?.conditionValue) > 0)) return ''
  return `${badge.currentProgress ?? 0} / ${badge.conditionValue} （${badge.progressPercent ?? 0}%） `
}

export function wallTitle(habitId, data) {
  return habitId ? '该习惯荣誉墙' : data?.honorTitle || '习惯新手'
}

/** The largest longest-streak of the ranking (0 when empty). */
export function longestStreak(ranking) {
  return (Array.isArray(ranking) ? ranking : []).reduce((max, r) => Math.max(max, Number(r?.maxStreak) || 0), 0)
}
