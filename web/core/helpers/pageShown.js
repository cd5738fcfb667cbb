// A page asks for its data while it is being made, so a quick service answers before the page has
// been drawn once; the page and its data were then made in one task, the window frozen for both.
// Answers that come in while a page is being opened wait for the frame that shows the page.

// frames stop while the window is hidden: answers never wait longer than this
const LONGEST_HOLD_MS = 1000

// An observer's first report of the document comes in a task after the next frame was drawn; an
// animation frame callback would run before the drawing, and waits on the page's timers after it.
function nextFrameDrawn() {
  return new Promise((resolve) => {
    const observer = new IntersectionObserver(() => {
      observer.disconnect()
      resolve()
    })
    observer.observe(document.documentElement)
  })
}

let opening = null

/** Called as a navigation ends: the page it opens is made next, then drawn. */
export function notePageOpening() {
  if (typeof IntersectionObserver === 'undefined' || document.visibilityState === 'hidden') return
  const shown = Promise.race([nextFrameDrawn(), new Promise((resolve) => setTimeout(resolve, LONGEST_HOLD_MS))])
  opening = shown
  shown.then(() => {
    if (opening === shown) opening = null
  })
}

/** The promise of the frame that shows the page being opened, or null when none is. */
export const pageShown = () => opening
