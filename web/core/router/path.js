// Joining menu paths. Kept apart so the menu builder and the feature filter share one rule.

const WEB_ADDRESS = /^(?:[a-z][a-z0-9+.-]*:)?\/\//i
// Host form without a scheme, e.g. "www.example.com/docs": labels joined by dots, a letter TLD.
const HOST_FORM = /^[a-z0-9-]+(?:\.[a-z0-9-]+)*\.[a-z]{2,}(?::\d+)?(?:[/?#]|$)/i

/** True for a full web address (with a scheme, protocol-relative, or in host form). */
export function isWebAddress(path) {
  return typeof path === 'string' && (WEB_ADDRESS.test(path) || HOST_FORM.test(path))
}

/**
 * Joins a parent path and a path: a web address stays as it is; otherwise the path gets a
 * leading "/" (an empty one stays empty), the two are concatenated and "//" becomes "/".
 */
export function pathResolve(parentPath, path) {
  const child = path == null ? '' : String(path)
  if (isWebAddress(child)) return child
  const parent = parentPath == null ? '' : String(parentPath)
  const tail = child === '' || child.startsWith('/') ? child : '/' + child
  return (parent + tail).replace(/\/{2,}/g, '/')
}
