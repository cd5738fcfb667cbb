// The last progress text written for a task: the query, its cache key and how a found record is
// described. Shared by the log forms, LogProgressInput and the Pomodoro page.

const trimmed = (value) => (value === null || value === undefined ? '' : String(value).trim())

export function buildLastProgressQuery({ taskId, startTime, id } = {}) {
  return { taskId: trimmed(taskId), beforeTime: trimmed(startTime), excludeId: trimmed(id) }
}

export function lastProgressCacheKey(query) {
  return `${query.taskId}|${query.beforeTime}|${query.excludeId}`
}

export function hasProgressText(record) {
  return !!record && trimmed(record.progress) !== ''
}

export function describeLastProgress(record) {
  if (!record) return ''
  const parts = []
  const start = trimmed(record.startTime).replace('T', ' ').slice(0, 19)
  if (start) parts.push(start)
  const task = trimmed(record.taskIdName)
  if (task) parts.push(`关联任务：${task}`)
  return parts.join(' · ')
}

/**
 * The cached, shared lookup of the log forms over a reactive `state` ({lastProgress,
 * lastProgressResolved, lastProgressPending, lastProgressKey}); `send(query)` sends the request.
 * A lookup answers the record or null; an answer for a key that is no longer current is dropped.
 */
export function createLastProgressLookup(state, send) {
  let pending = null // {key, promise}

  function load(params) {
    const key = lastProgressCacheKey(params)
    if (state.lastProgressResolved && key === state.lastProgressKey) return Promise.resolve(state.lastProgress)
    if (pending && pending.key === key && state.lastProgressPending) return pending.promise
    state.lastProgressPending = true
    state.lastProgressKey = key
    state.lastProgressResolved = false
    let request
    try {
      request = Promise.resolve(send(params))
    } catch {
      state.lastProgressPending = false
      state.lastProgressKey = ''
      return Promise.resolve(null)
    }
    const promise = request
      .then(
        (res) => {
          if (state.lastProgressKey !== key) return null
          state.lastProgress = hasProgressText(res?.data) ? res.data : null
          state.lastProgressResolved = true
          return state.lastProgress
        },
        () => {
          if (state.lastProgressKey !== key) return null
          state.lastProgress = null
          state.lastProgressResolved = false
          state.lastProgressKey = ''
          return null
        },
      )
      .finally(() => {
        if (pending?.promise === promise) {
          pending = null
          state.lastProgressPending = false
        }
      })
    pending = { key, promise }
    return promise
  }

  /** The button state: nothing to reuse for the current parameters. */
  function isDisabled(params) {
    return (
      state.lastProgressResolved &&
      state.lastProgress === null &&
      lastProgressCacheKey(params) === state.lastProgressKey
    )
  }

  return { load, isDisabled }
}
