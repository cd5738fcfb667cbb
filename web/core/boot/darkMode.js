// Dark mode at start: a stored choice wins; otherwise the system preference, which is then stored.

/** @returns {boolean} */
export function initialDarkMode(stored, systemPrefersDark) {
  return stored === null || stored === undefined ? Boolean(systemPrefersDark) : Boolean(stored)
}

export function systemPrefersDark() {
  try {
    return window.matchMedia('(prefers-color-scheme: dark)').matches
  } catch {
    return false
  }
}
