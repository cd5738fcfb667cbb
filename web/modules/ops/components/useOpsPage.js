// What every analytics page keeps: the page's loads with their flags and error text, the state of
// each part for its cards, and a way to open the detail of a user.
import { inject, provide } from 'vue'
import { useRouter } from 'vue-router'
import { usePageLoad } from '@/core/composables/usePageLoad.js'

export const USER_DETAIL_PATH = '/ops/userDetail'
const RETRY = Symbol('ops page retry')

/**
 * `reload` loads the whole page again: a failed part loads again when the page is shown again or the
 * service is back, a kept page shown again asks again in place, and a card's 重试 runs it.
 */
export function useOpsPage({ reload } = {}) {
  const router = useRouter()
  const page = usePageLoad({ reload })
  provide(RETRY, () => reload?.())
  /** Opens the user detail with the user's own (unmasked) id. */
  const openUserDetail = (userId) => router.push({ path: USER_DETAIL_PATH, query: { userId } })
  /** What a card of the part `key` shows: its loading mask until the first answer, or its failure. */
  const part = (key) => ({ loading: page.pending(key), failed: Boolean(page.failed[key]) && !page.loading[key] })
  return { ...page, part, openUserDetail }
}

/** The page's reload, for a card's 重试 (nothing outside an analytics page). */
export const useOpsRetry = () => inject(RETRY, () => {})
