// Which fields a permission item needs depends on its type and view type.

export const isMenu = (r) => r.type === 'MENU'
export const isInternalMenu = (r) => isMenu(r) && r.viewType === 'INTERNAL'
export const isExternalMenu = (r) => isMenu(r) && r.viewType === 'EXTERNAL'
export const needsViewCode = (r) => r.type === 'PAGE' || isInternalMenu(r)

const blank = (v) => v === '' || v == null

/** The first missing field's warning, or null when the item may be saved. */
export function permissionItemProblem(r) {
  if (r.type === 'PAGE') return blank(r.viewCode) ? '【视图编码】不能为空' : null
  if (!isMenu(r)) return null
  if (r.viewType === 'EXTERNAL') return blank(r.externalLink) ? '【外部链接】不能为空' : null
  if (blank(r.viewCode)) return '【视图编码】不能为空'
  if (blank(r.component)) return '【组件】不能为空'
  return null
}
