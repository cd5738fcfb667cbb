// A page asks for its data while it is being made, so a quick service answers before the page has
// been drawn once; the page and its data were then made in one task, the window frozen for both.
// Answers that come in while a page is being opened wait for the frame that shows the page.
import { nextFramePassed } from './afterFrame.js'

// frames may stop while the window is hidden: answers never wait longer than this
const LONGEST_HOLD_MS = 1000

let opening = null

/** Called as a navigation ends: the page it opens is made next, then drawn. */
export function notePageOpening() {
  if (typeof document === 'undefined' || document.visibilityState === 'hidden') return
  const shown = Promise.race([nextFramePassed(), new Promise((resolve) => setTimeout(resolve, LONGEST_HOLD_MS))])
  opening = shown
  shown.then(() => {
    if (opening === shown) opening = null
  })
}

/** The promise of the frame that shows the page being opened, or null when none is. */
export const pageShown = () => opening
