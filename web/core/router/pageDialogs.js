// A page kept alive in its tab moves its own elements out of the document when the user leaves
// it, but what it teleported to <body> (its dialogs, drawers and drop-downs) stays on screen, over
// whichever page comes next — for instance after the tray sends the window to the Pomodoro page.
// After every navigation the teleported elements of the pages left behind are hidden, and those
// of the page shown come back, as the user left them.

import './pageDialogs.css'

export const HIDDEN_ATTRIBUTE = 'data-page-hidden'

const isTeleport = (vnode) => Boolean(vnode?.type?.__isTeleport)
const teleportsAway = (vnode) => {
  const disabled = vnode.props?.disabled
  return !(disabled === true || disabled === '')
}

/** The elements a component's tree has put elsewhere in the document through Teleport. */
export function teleportedElements(instance, out = []) {
  const visit = (vnode) => {
    if (!vnode || typeof vnode !== 'object') return
    if (vnode.component) return visit(vnode.component.subTree)
    if (vnode.suspense) return visit(vnode.suspense.activeBranch)
    if (isTeleport(vnode)) {
      const away = teleportsAway(vnode)
      for (const child of Array.isArray(vnode.children) ? vnode.children : []) {
        if (away && child?.el?.nodeType === 1) out.push(child.el)
        visit(child)
      }
      return
    }
    if (Array.isArray(vnode.children)) vnode.children.forEach(visit)
  }
  if (instance) visit(instance.subTree)
  return out
}

const pageInstances = (route) =>
  (route?.matched || [])
    .flatMap((record) => Object.values(record.instances || {}))
    .filter(Boolean)
    .map((page) => page.$)

/**
 * After each navigation (once the pages have switched): hides what pages no longer shown have
 * teleported, and shows again what the current page has. `whenRendered` waits for the switch.
 */
export function installPageDialogHiding(router, whenRendered) {
  router.afterEach((to, from) => {
    whenRendered().then(() => {
      for (const page of pageInstances(from)) {
        if (page.isDeactivated) teleportedElements(page).forEach((el) => el.setAttribute(HIDDEN_ATTRIBUTE, ''))
      }
      // only a page that left something hidden has anything to show again: a big page's tree is
      // not walked on every return
      if (document.querySelector(`[${HIDDEN_ATTRIBUTE}]`)) {
        for (const page of pageInstances(to)) {
          if (!page.isDeactivated) teleportedElements(page).forEach((el) => el.removeAttribute(HIDDEN_ATTRIBUTE))
        }
      }
      keepScrollLockWithModals()
    })
  })
}

// An open modal dialog locks the page's scrolling through this class on <body>; a hidden one must
// not keep the next page from scrolling, and a dialog shown again takes its lock back.
const SCROLL_LOCK = 'el-popup-parent--hidden'
function keepScrollLockWithModals() {
  const shownModal = [...document.body.querySelectorAll(':scope > .el-overlay')].some(
    (overlay) =>
      !overlay.hasAttribute(HIDDEN_ATTRIBUTE) &&
      overlay.style.display !== 'none' &&
      overlay.querySelector('.el-dialog'),
  )
  document.body.classList.toggle(SCROLL_LOCK, shownModal)
}
