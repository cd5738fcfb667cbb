// Which fields a permission item needs depends on its type and view type.
import { isWebUrl } from '@/core/utils/url.js'
import { isBlank as blank } from '@/core/rules/required.js'

export const isMenu = (r) => r.type === 'MENU'
export const isInternalMenu = (r) => isMenu(r) && r.viewType === 'INTERNAL'
export const isExternalMenu = (r) => isMenu(r) && r.viewType === 'EXTERNAL'
export const needsViewCode = (r) => r.type === 'PAGE' || isInternalMenu(r)

/**
 * The first problem of the item's own fields, or null when it may be saved. Only fields the form
 * shows are demanded: a menu without a view type (a folder of other menus) needs neither a view
 * code nor a component. An external link opens in a frame or a browser, so it must be a web address.
 */
export function permissionItemProblem(r) {
  if (r.type === 'PAGE') return blank(r.viewCode) ? '【视图编码】不能为空' : null
  if (isExternalMenu(r)) {
    if (blank(r.externalLink)) return '【外部链接】不能为空'
    return isWebUrl(r.externalLink) ? null : '【外部链接】只能是 http 或 https 地址'
  }
  if (!isInternalMenu(r)) return null
  if (blank(r.viewCode)) return '【视图编码】不能为空'
  if (blank(r.component)) return '【组件】不能为空'
  return null
}
