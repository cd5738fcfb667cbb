// Whether an area takes a dragged property, asked by the drag library many times a second while a
// property hovers: the answer for one property is kept for 500 ms, and forgotten when the area
// reloads.
import { acceptsProperty } from '../../rules/views.js'

export const DROP_CHECK_MS = 500

export function createDropCheck(entries, now = () => Date.now()) {
  let last = null
  return {
    accepts(code) {
      const at = now()
      if (last && last.code === code && at - last.at < DROP_CHECK_MS) return last.ok
      last = { code, at, ok: acceptsProperty(entries(), { code }) }
      return last.ok
    },
    forget() {
      last = null
    },
  }
}
