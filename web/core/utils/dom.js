// Small DOM helpers; each one does nothing outside a browser.

/** Sets a CSS variable, on the root element unless another one is given. */
export function setCssVar(name, value, element) {
  const target = element ?? (typeof document === 'undefined' ? null : document.documentElement)
  if (!target) return
  target.style.setProperty(name, value)
}

/** Current value of a CSS variable on the root element ("" when none or outside a browser). */
export function getCssVar(name, element) {
  const target = element ?? (typeof document === 'undefined' ? null : document.documentElement)
  if (!target || typeof getComputedStyle !== 'function') return ''
  return getComputedStyle(target).getPropertyValue(name).trim()
}

/** Index of the first element that satisfies the predicate, or -1. */
export function findIndex(list, predicate) {
  if (!Array.isArray(list)) return -1
  for (let i = 0; i < list.length; i += 1) {
    if (predicate(list[i], i)) return i
  }
  return -1
}

const NAMESPACE = 'v'
const EL_NAMESPACE = 'el'

/** Class names of our components: "v-" + name. */
export function useDesign() {
  return {
    variables: { namespace: NAMESPACE, elNamespace: EL_NAMESPACE },
    getPrefixCls: (name) => `${NAMESPACE}-${name}`,
  }
}
