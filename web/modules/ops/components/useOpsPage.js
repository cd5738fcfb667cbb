// What every analytics page keeps: its error text (the last failure wins) and a way to open the
// detail of a user.
import { ref } from 'vue'
import { useRouter } from 'vue-router'
import { errorMessageOf } from '../rules/opsFormat.js'

export const USER_DETAIL_PATH = '/ops/userDetail'

export function useOpsPage() {
  const error = ref('')
  const router = useRouter()
  /** Shows `prefix` + the error's message on the page's alert. */
  const fail = (prefix, err) => {
    error.value = `${prefix}${errorMessageOf(err)}`
  }
  /** Opens the user detail with the user's own (unmasked) id. */
  const openUserDetail = (userId) => router.push({ path: USER_DETAIL_PATH, query: { userId } })
  return { error, fail, openUserDetail }
}

/** The rows of an answer: its `data` when that is a list, else []. */
export const rowsOf = (res) => (Array.isArray(res?.data) ? res.data : [])
