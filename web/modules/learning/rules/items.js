// The paged item list of a series: which statuses the hide options leave out, what stays shown,
// and when the next page is fetched by itself.
import { dayKeyOfText, formatDateTime, parseServiceTime } from '@/core/utils/date.js'

export const ITEM_PAGE_SIZE = 30
export const MAX_AUTO_PAGES = 5
export const NEAR_END_PX = 50

/** The statuses the two hide options leave out, in a fixed order. */
export function excludedStatuses({ hideMastered, hideReviewing }) {
  return [hideMastered && 'MASTERED', hideReviewing && 'REVIEWING'].filter(Boolean)
}

/** The loaded items that the options let through. */
export function visibleItems(items, options) {
  const excluded = new Set(excludedStatuses(options))
  return (items ?? []).filter((item) => !excluded.has(item.status))
}

/** A page that came back full means another may follow. */
export function pageIsFull(records, pageSize = ITEM_PAGE_SIZE) {
  return Array.isArray(records) && records.length >= pageSize
}

/** Whether to load the next page by itself: nothing shown, more exist, tries left. */
export function shouldAutoLoad({ shownCount, hasMore, autoLoads }) {
  return shownCount === 0 && hasMore && autoLoads < MAX_AUTO_PAGES
}

/** Whether a scroll position lies within reach of the list's end. */
export function nearEnd({ scrollTop, clientHeight, scrollHeight }) {
  return scrollHeight - scrollTop - clientHeight <= NEAR_END_PX
}

/** The selection with only the ids still shown. */
export function keepShownSelection(selected, shownItems) {
  const shown = new Set(shownItems.map((item) => item.id))
  return selected.filter((id) => shown.has(id))
}

/** Check box state of "全部" over the shown items. */
export function selectAllState(selected, shownItems) {
  const shown = shownItems.map((item) => item.id)
  const count = shown.filter((id) => selected.includes(id)).length
  return {
    checked: shown.length > 0 && count === shown.length,
    indeterminate: count > 0 && count < shown.length,
    disabled: shown.length === 0,
  }
}

/** The first problem of an item form, or "" when it may be saved. */
export function itemFormProblem(item, { seriesMessage = '所属系列不能为空' } = {}) {
  if (!item?.seriesId) return seriesMessage
  if (!String(item.title ?? '').trim()) return '请输入项目标题'
  if ((item.contentMode || 'URL') === 'URL' && !String(item.sourceUrl ?? '').trim())
    return '外部链接模式下请输入来源URL'
  return ''
}

/** The date part of a "YYYY-MM-DD HH:mm:ss" text ("" when it has none). */
export const datePart = (text) => dayKeyOfText(String(text ?? ''))

/** A service time to the minute ("T" read as a space); "" when unreadable. */
export const minuteText = (text) => formatDateTime(parseServiceTime(text), 'YYYY-MM-DD HH:mm')
