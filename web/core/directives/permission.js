// Button permissions. One rule for the directive and for any code that asks in script.
import { inject } from 'vue'

export const WILDCARD_PERMISSION = '*.*.*'
export const PERMISSION_VALUE_MISSING = '请设置操作权限值'

/**
 * Whether the user's button permission codes allow `required`.
 * Any-of semantics: a single code must be in the list; a list of codes is allowed when it shares
 * at least one code with the user's list. A user whose FIRST code is "*.*.*" is allowed
 * everything (a wildcard further down the list means nothing). No list allows nothing.
 * @param {string[]|undefined|null} granted
 * @param {string|string[]} required
 */
export function hasPermission(granted, required) {
  if (!Array.isArray(granted) || granted.length === 0) return false
  if (granted[0] === WILDCARD_PERMISSION) return true
  if (Array.isArray(required)) return required.some((code) => granted.includes(code))
  return granted.includes(required)
}

function isEmptyValue(value) {
  return value === undefined || value === null || value === '' || (Array.isArray(value) && value.length === 0)
}

// Hiding instead of removing keeps the element where Vue expects it: Vue inserts siblings before
// it and patches it on re-render, which breaks on a node that was taken out of the document.
const DENIED_ATTR = 'data-permission-denied'
let styleInstalled = false
function installDeniedStyle(doc) {
  if (styleInstalled || !doc?.head) return
  const style = doc.createElement('style')
  style.textContent = `[${DENIED_ATTR}]{display:none!important}`
  doc.head.appendChild(style)
  styleInstalled = true
}

function apply(el, value, getGranted, translate) {
  if (isEmptyValue(value)) throw new Error(translate('permission.hasPermission') || PERMISSION_VALUE_MISSING)
  installDeniedStyle(el.ownerDocument)
  if (hasPermission(getGranted(), value)) {
    el.removeAttribute(DENIED_ATTR)
    el.removeAttribute('inert')
    return
  }
  el.setAttribute(DENIED_ATTR, '')
  // Hidden and out of reach: no focus, no clicks, not read out.
  el.setAttribute('inert', '')
  el.setAttribute('aria-hidden', 'true')
}

/**
 * What script asks where the directive cannot go (a component that renders no element of its own,
 * such as a dropdown item): the application provides a `(codes) => boolean` under this key.
 */
export const PERMISSION_CHECK = Symbol('permissionCheck')

/** The check over a source of the user's codes, by the same rule as the directive. */
export function createPermissionCheck(getGranted) {
  return (required) => hasPermission(getGranted(), required)
}

/** The application's check, inside a component's setup; without one nothing is allowed. */
export function usePermissionCheck() {
  return inject(PERMISSION_CHECK, () => false)
}

/** True when the directive has hidden the element. */
export function isPermissionDenied(el) {
  return el.hasAttribute(DENIED_ATTR)
}

/**
 * The `v-permission` directive over a source of the user's codes.
 * @param {() => string[]|undefined} getGranted  the cached user's `buttonPermission`
 * @param {(key: string) => string} [translate]
 */
export function createPermissionDirective(getGranted, translate = () => PERMISSION_VALUE_MISSING) {
  return {
    mounted(el, binding) {
      apply(el, binding.value, getGranted, translate)
    },
    updated(el, binding) {
      if (binding.value !== binding.oldValue) apply(el, binding.value, getGranted, translate)
    },
  }
}
