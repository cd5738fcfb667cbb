// The loads of a page that reads the service: a loading flag per part of the page while its request
// runs, and the page's error text (the last failure wins). Every load settles its flag, whatever
// the answer, so no mask stays up after a failure.
import { reactive, ref } from 'vue'

/** `prefix` + the failure's own message ("未知错误" when it has none). */
export const failureText = (prefix, err) => `${prefix}${err?.message || '未知错误'}`

export function usePageLoad() {
  const error = ref('')
  /** `loading[key]` is true while the load named `key` runs. */
  const loading = reactive({})

  /** Shows `prefix` + the error's message as the page's error. */
  const fail = (prefix, err) => {
    error.value = failureText(prefix, err)
  }

  /**
   * Runs `fn` under `loading[key]` and answers what it answers. On a failure `onFail(err)` runs
   * first (to empty what the part shows), then `failText` + the error's message becomes the page's
   * error; without a `failText` the failure leaves the error as it is. A failure answers undefined.
   */
  async function load(key, fn, failText = '', onFail = undefined) {
    loading[key] = true
    try {
      return await fn()
    } catch (err) {
      onFail?.(err)
      if (failText) fail(failText, err)
      return undefined
    } finally {
      loading[key] = false
    }
  }

  return { error, loading, fail, load }
}
