// Start-up marks for the side-by-side benchmark (bench/side-by-side.mjs): the first moment the
// sign-in form, and later the desktop, are in the document. Each becomes a performance mark and
// one console line; the program forwards console lines when asked (ORVELA_PAGE_CONSOLE=1) and
// Chromium logs them with --enable-logging, so one page serves both measurements.
export const STARTUP_MARKS = [
  ['login-form-shown', '[data-form="login"]'],
  ['desktop-shown', '[data-page="desktop"]'],
]

/** Watches `root` until every mark was seen once; answers a function that stops watching. */
export function watchStartupMarks(root = document, { log = console.info, now = () => performance.now() } = {}) {
  const pending = new Map(STARTUP_MARKS)
  let observer = null
  const check = () => {
    for (const [name, selector] of pending) {
      if (!root.querySelector(selector)) continue
      pending.delete(name)
      const at = now()
      performance.mark?.(`orvela:${name}`)
      log(`ORVELA-TIMING ${name} ${Math.round(at)}`)
    }
    if (!pending.size) observer?.disconnect()
  }
  if (typeof MutationObserver === 'undefined') return () => {}
  observer = new MutationObserver(check)
  observer.observe(root.documentElement || root, { childList: true, subtree: true })
  check()
  return () => observer.disconnect()
}
