// The loads of a page that reads the service: a loading flag per part of the page while its request
// runs, a flag per part that turns on with its first answer, and the page's error text (the last
// failure wins; it leaves once a load succeeds and no part is failed any more). Every load settles
// its flags, whatever the answer, so no mask stays up after a failure. A part that has had no answer
// yet shows that it is loading, never that it is empty; a count, a figure or a "none" text of a part
// is drawn only while `answered[key]`: from an answer, never from a failed or pending read.
// When a part is loaded again before its previous load settled, the newest load owns its flags:
// the mask stays up until that one settles, whatever the older one does.
// A failed page says 加载失败 once, with one 重试 (`retry`) that loads again the parts that failed.
// With `reload`, a page whose part failed loads again when it is shown again or when the service
// answers again (useLoadRecovery, after a growing wait while it keeps failing), and a kept page
// shown again runs `reload` quietly: the loads it starts raise no loading flag, a failure of
// theirs leaves what is shown (the part is then stale, and asked again quietly when the service
// answers again), and their answers are dropped when the user left the page before they came
// (current() is false).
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
  /** `answered[key]` is true while what the part shows comes from an answer: its last load that
   * settled in view succeeded. Draw counts, figures and "none" texts only then. */
  const answered = reactive({})
  // parts whose quiet refresh failed: they show what they had and are asked again when the
  // service answers again
  const stale = reactive({})
  // each part's last load, so that 重试 loads again what failed and nothing else
  const lastLoads = new Map()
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
    lastLoads.set(key, () => load(key, fn, failText, onFail))
    const quiet = revalidating
    const seq = seqOf(key)
    const mine = seq.next()
    const shownAt = shown.mark()
    const current = () => seq.isLatest(mine) && !(quiet && shown.leftSince(shownAt))
    if (!quiet) loading[key] = true
    stale[key] = false
    try {
      const answer = await fn(current)
      if (current()) {
        failed[key] = false
        answered[key] = true
        // a part still failed (even one loading again) keeps the waits growing and its alert up
        if (!stillFailed()) {
          error.value = ''
          recovery?.succeeded()
        }
      }
      return answer
    } catch (err) {
      // a failure that a newer load of the part overtook changes nothing; a quiet one leaves what
      // the page showed, and the part is asked again when the service answers again
      if (!seq.isLatest(mine)) return undefined
      if (quiet) {
        stale[key] = true
        return undefined
      }
      failed[key] = true
      answered[key] = false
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
  const stillFailed = () => Object.keys(failed).some((key) => failed[key] || stale[key])
  const anyStale = () => Object.keys(stale).some((key) => stale[key])

  /** The page's one 重试: loads again each part whose last load failed (the whole page without any). */
  function retry() {
    const keys = Object.keys(failed).filter((key) => failed[key] && !loading[key] && lastLoads.has(key))
    if (!keys.length) return reload?.()
    return Promise.all(keys.map((key) => lastLoads.get(key)()))
  }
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
  if (reload) recovery = useLoadRecovery(anyFailed, reload, revalidate, { isStale: anyStale })

  return { error, loading, loaded, failed, answered, pending, fail, load, anyFailed, retry }
}
