// The guard's dependencies in this application: stores, cache, progress bar and title. Kept apart
// from the rules in guard.js, which are tested with fakes.
import {
  ensureEligibility,
  needsOnboarding,
  readEligibility,
  resolveOnboardingAccount,
  useAppStoreWithOut,
  useConfigStoreWithOut,
  usePermissionStoreWithOut,
} from '@/core/stores'
import { getCachedUser } from '@/core/cache'
import { setDocumentTitle, useNProgress } from '@/core/boot/title.js'

/** @param {{addRoute: (route: object) => void}} router */
export function createGuardDeps({ addRoute }) {
  return {
    getUser: () => getCachedUser(),
    progress: useNProgress(),
    setPageLoading: (flag) => useAppStoreWithOut().setPageLoading(flag),
    get permission() {
      return usePermissionStoreWithOut()
    },
    ensureConfigLoaded: () => useConfigStoreWithOut().ensureConfigLoaded(),
    addRoute,
    readEligibility,
    ensureEligibility,
    needsOnboarding,
    resolveOnboardingAccount,
    // Accounts asked for onboarding eligibility during this page load.
    askedAccounts: new Set(),
    log: (...args) => console.error(...args),
    setTitle: (title) => setDocumentTitle(useAppStoreWithOut().getTitle, title),
  }
}
