// The one doorway from the page to the desktop shell. The shell injects `window.__orvela`, an object
// whose `invoke(command, args)` answers a promise; every other page module goes through the
// functions here, so tests can replace the global with a recording fake.

function bridge() {
  try {
    const value = typeof window === 'undefined' ? undefined : window.__orvela
    return value && typeof value === 'object' ? value : null
  } catch {
    return null
  }
}

/** True when the page runs inside the desktop shell (the shell's bridge object is present). */
export function isInShell() {
  return bridge() !== null
}

/**
 * Runs a native command. Rejects when the page is not inside the shell or the bridge offers no
 * invoke function, so callers have one failure path for "no shell" and "the shell refused".
 */
export function invoke(command, args = {}) {
  const target = bridge()
  if (!target || typeof target.invoke !== 'function') {
    return Promise.reject(new Error(`native command ${command} is not available outside the shell`))
  }
  try {
    return Promise.resolve(target.invoke(command, args))
  } catch (error) {
    return Promise.reject(error)
  }
}

/**
 * Opens the platform's save dialog. Answers the chosen path, or null when the user cancelled.
 * `options`: `defaultPath` (the suggested path) and `title`. The chosen path becomes writable.
 */
export async function saveDialog(options = {}) {
  const chosen = await invoke('dialog|save', { ...options })
  return typeof chosen === 'string' && chosen !== '' ? chosen : null
}

/**
 * Writes bytes to a path the user chose in the save dialog; the shell refuses any other path with
 * "forbidden path: ...". The bridge carries a typed array as its byte values.
 */
export function writeFile(path, bytes) {
  return invoke('fs|write_file', { path, contents: bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes) })
}

/** The user's downloads folder, or null when the shell cannot name one. */
export async function downloadDir() {
  try {
    const dir = await invoke('core:path|resolve_directory', { directory: 'download' })
    return typeof dir === 'string' && dir !== '' ? dir : null
  } catch {
    return null
  }
}
