// What every analytics page keeps: the page's loads with their flags and error text, and a way to
// open the detail of a user.
import { useRouter } from 'vue-router'
import { usePageLoad } from '@/core/composables/usePageLoad.js'

export const USER_DETAIL_PATH = '/ops/userDetail'

export function useOpsPage() {
  const router = useRouter()
  /** Opens the user detail with the user's own (unmasked) id. */
  const openUserDetail = (userId) => router.push({ path: USER_DETAIL_PATH, query: { userId } })
  return { ...usePageLoad(), openUserDetail }
}
