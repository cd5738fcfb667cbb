// Links inside the page (desktop cards, the first-run guide) to pages that may not be there for
// this user: a feature switched off, or a page the menus do not give. They open the page when the
// router has it, and otherwise say that the feature is not there yet, instead of opening the
// not-found page. Nothing here names a page, so a page that lands later is opened by itself.
import { showToast } from '@/core/request/toast.js'

export const NOT_THERE_YET = '该功能暂未开放，敬请期待'
const NOT_FOUND_ROUTES = new Set(['404Page', 'NoFind'])

/** Whether a resolved route shows a page: matched, with a component, and not the not-found page. */
export function leadsToPage(resolved) {
  const matched = Array.isArray(resolved?.matched) ? resolved.matched : []
  const last = matched[matched.length - 1]
  if (!last || matched.some((record) => NOT_FOUND_ROUTES.has(record.name))) return false
  return Boolean(last.components?.default)
}

/** Opens `target` (a path or a location) when it leads to a page, else says it is not there yet. */
export function openPageLink(router, target, say = (text) => showToast('info', text)) {
  let resolved = null
  try {
    resolved = router.resolve(target)
  } catch {
    resolved = null
  }
  if (!leadsToPage(resolved)) {
    say(NOT_THERE_YET)
    return false
  }
  router.push(target).catch((error) => console.error('导航失败:', error))
  return true
}
