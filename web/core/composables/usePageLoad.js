// The loads of a page that reads the service: a loading flag per part of the page while its request
// runs, a flag per part that turns on with its first answer, and the page's error text (the last
// failure wins). Every load settles its flags, whatever the answer, so no mask stays up after a
// failure. A part that has had no answer yet shows that it is loading, never that it is empty.
// When a part is loaded again before its previous load settled, the newest load owns its flags:
// the mask stays up until that one settles, whatever the older one does.
// With `reload`, a page whose part failed loads again when it is shown again or when the service
// answers again (useLoadRecovery, after a growing wait while it keeps failing), and a kept page
// shown again runs `reload` quietly: the loads it starts raise no loading flag, a failure of
// theirs leaves what is shown, and their answers are dropped when the user left the page before
// they came (current() is false).
import { reactive, ref } from 'vue'
import { createRequestSeq } from '../helpers/requestSeq.js'
import { useLoadRecovery } from './useLoadRecovery.js'
import { useShownAgain } from './useShownAgain.js'

/** `prefix` + the failure's own message ("未知错误" when it has none). */
export const failureText = (prefix, err) => `${prefix}${err?.message || '未知错误'}`

/** `reload`: how the page loads again after a failure (its own load, all parts). */
export function usePageLoad({ reload } = {}) {
  const error = ref('')
  /** `loading[key]` is true while the load named `key` runs. */
  const loading = reactive({})
  /** `loaded[key]` turns true when the newest load named `key` first settles (answer or failure). */
  const loaded = reactive({})
  /** `failed[key]` is true while the last settled load named `key` failed; its next answer clears it. */
  const failed = reactive({})
  const seqs = new Map()
  const seqOf = (key) => {
    if (!seqs.has(key)) seqs.set(key, createRequestSeq())
    return seqs.get(key)
  }
  // true while `reload` runs for a page shown again: the loads it starts are quiet
  let revalidating = false
  const shown = useShownAgain()
  let recovery = null
  /** True while the part named `key` waits for its first answer or a load of it runs. */
  const pending = (key) => Boolean(loading[key]) || !loaded[key]

  /** Shows `prefix` + the error's message as the page's error. */
  const fail = (prefix, err) => {
    error.value = failureText(prefix, err)
  }

  /**
   * Runs `fn` under `loading[key]` and answers what it answers. On a failure of the part's newest
   * load `onFail(err)` runs first (to empty what the part shows), then `failText` + the error's
   * message becomes the page's error; without a `failText` the failure leaves the error as it is.
   * A failure answers undefined.
   * `fn` gets `current()`, true while this load is still the newest of its part: an answer that
   * came after a newer load started is not applied.
   */
  async function load(key, fn, failText = '', onFail = undefined) {
    const quiet = revalidating
    const seq = seqOf(key)
    const mine = seq.next()
    const shownAt = shown.mark()
    const current = () => seq.isLatest(mine) && !(quiet && shown.leftSince(shownAt))
    if (!quiet) loading[key] = true
    try {
      const answer = await fn(current)
      if (current()) {
        failed[key] = false
        if (!anyFailed()) recovery?.succeeded()
      }
      return answer
    } catch (err) {
      // a failure that a newer load of the part overtook changes nothing, nor does a quiet one:
      // the page keeps what it showed
      if (!seq.isLatest(mine) || quiet) return undefined
      failed[key] = true
      onFail?.(err)
      if (failText) fail(failText, err)
      return undefined
    } finally {
      if (seq.isLatest(mine)) {
        loading[key] = false
        loaded[key] = true
      }
    }
  }

  /** True while a part's last load failed and no new load of it runs. */
  const anyFailed = () => Object.keys(failed).some((key) => failed[key] && !loading[key])
  // a page shown again while a load of its own still runs gets that load's answer
  function revalidate() {
    if (Object.keys(loading).some((key) => loading[key])) return
    revalidating = true
    try {
      reload()
    } finally {
      revalidating = false
    }
  }
  if (reload) recovery = useLoadRecovery(anyFailed, reload, revalidate)

  return { error, loading, loaded, failed, pending, fail, load, anyFailed }
}
