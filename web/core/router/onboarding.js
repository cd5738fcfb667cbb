// Whether a signed-in account still owes the first-run onboarding. The record store comes in as
// an argument so the rule is tested without local storage.

/**
 * @param {string} account
 * @param {boolean|undefined|null} guide   the service's answer, or nothing when it gave none
 * @param {boolean} serverCompleted          the service reports the onboarding done
 * @param {{available: () => boolean, read: (account: string) => object|null,
 *          write: (account: string, patch: object) => unknown, now: () => number}} records
 * @returns {boolean}
 */
export function needsOnboarding(account, guide, serverCompleted, records) {
  if (!account || !records.available()) return false
  if (records.read(account)) return false
  if (serverCompleted === true) {
    records.write(account, { completedAt: records.now(), serverCompleted: true })
    return false
  }
  if (guide === true) return true
  if (guide === false) {
    records.write(account, { completedAt: records.now(), legacy: true })
    return false
  }
  return false
}

/** Account key of a user record: `account`, else `id`, as text; empty when neither exists. */
export function resolveOnboardingAccount(user) {
  if (!user || typeof user !== 'object') return ''
  const key = user.account ?? user.id
  return key === undefined || key === null ? '' : String(key)
}
