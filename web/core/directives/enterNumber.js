// Keeps a text field to a number with at most N decimal places while the user types.

export const DEFAULT_DECIMAL_PLACES = 100

/**
 * Longest leading part of `value` that is an optional sign, digits and, when `places` > 0, an
 * optional point with at most `places` digits. A lone sign is kept so that a negative number can
 * be typed key by key; anything else without digits becomes empty.
 */
export function cutNumberText(value, places = DEFAULT_DECIMAL_PLACES) {
  const text = value == null ? '' : String(value)
  const n = Number.isInteger(places) && places >= 0 ? places : DEFAULT_DECIMAL_PLACES
  const pattern = n > 0 ? new RegExp(`^[+-]?\\d+(?:\\.\\d{0,${n}})?`) : /^[+-]?\d+/
  const match = text.match(pattern)
  if (match) return match[0]
  return /^[+-]$/.test(text) ? text : ''
}

function findInput(el) {
  if (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA') return el
  return el.querySelector('input, textarea')
}

const handlers = new WeakMap()

/** `v-enterNumber="N"`: N decimal places (default 100, 0 = whole numbers). */
export const enterNumber = {
  mounted(el, binding) {
    const input = findInput(el)
    if (!input) return
    const entry = { input, binding }
    const onInput = () => {
      const value = entry.binding.value
      const places = value === undefined ? DEFAULT_DECIMAL_PLACES : Number(value)
      const next = cutNumberText(input.value, places)
      if (next === input.value) return
      input.value = next
      input.dispatchEvent(new Event('input', { bubbles: true }))
    }
    entry.onInput = onInput
    input.addEventListener('input', onInput)
    handlers.set(el, entry)
  },
  updated(el, binding) {
    const entry = handlers.get(el)
    if (entry) entry.binding = binding
  },
  beforeUnmount(el) {
    const entry = handlers.get(el)
    if (entry) entry.input.removeEventListener('input', entry.onInput)
    handlers.delete(el)
  },
}

/** `v-focus`: focuses the element, or the first field inside it, once mounted. */
export const focus = {
  mounted(el) {
    const target = el.matches?.('input, textarea, select, button, [tabindex]')
      ? el
      : el.querySelector?.('input, textarea') || el
    target.focus?.()
  },
}
