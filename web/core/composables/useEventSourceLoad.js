// A calendar asks for its events itself (an event source function it calls for each range shown),
// so its loads cannot go through usePageLoad's `load`; this gives them the same rules. A failed
// range says 加载失败 with 重试 (`failed`), and the calendar asks again when the service is back or
// when its kept page is shown again; a kept calendar that did not fail asks again in place
// (the calendar keeps the events it shows until the answer).
import { ref } from 'vue'
import { useLoadRecovery } from './useLoadRecovery.js'

/**
 * `fetch(info)` answers the events of the range `info` (the calendar's own argument), or throws;
 * `calendar()` answers the calendar's API (its `refetchEvents`). Answers `events`, the function to
 * hand the calendar as its event source, `failed` and `retry` (asks the calendar again).
 */
export function useEventSourceLoad(fetch, calendar) {
  const failed = ref(false)
  // ranges asked and not answered yet: a range asked again is not failed while it is on its way
  const asking = ref(0)
  const retry = () => calendar()?.refetchEvents()
  async function events(info, success, failure) {
    let list
    asking.value += 1
    try {
      list = await fetch(info)
    } catch (error) {
      failed.value = true
      failure(error)
      return
    } finally {
      asking.value -= 1
    }
    failed.value = false
    recovery.succeeded()
    success(list)
  }
  const recovery = useLoadRecovery(() => failed.value && asking.value === 0, retry, retry)
  return { events, failed, retry }
}
