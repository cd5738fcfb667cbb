// The task table's own rules: the deviation of actual from planned hours, and a deletion that
// waits five seconds for an undo.

/** "与计划一致", "超计划 0.5 小时", "比计划省 0.8 小时", or "" without both figures. */
export function deviationText(planned, actual) {
  const p = Number(planned)
  const a = Number(actual)
  if (planned === null || actual === null || planned === '' || actual === '') return ''
  if (!Number.isFinite(p) || !Number.isFinite(a) || p <= 0 || a <= 0) return ''
  const d = Math.round((a - p) * 10) / 10
  if (Math.abs(d) < 0.05) return '与计划一致'
  return d > 0 ? `超计划 ${d} 小时` : `比计划省 ${Math.abs(d)} 小时`
}

export const UNDO_SECONDS = 5

/**
 * At most one pending deletion. `remove(id)` deletes for real; `onChange(state)` reports
 * {id, seconds} or null. Starting a second one carries out the first at once.
 */
export function createPendingDeletion({ remove, onChange = () => {}, onDone = () => {}, onFailed = () => {} }) {
  let pending = null
  let timer = null

  const report = () => onChange(pending ? { id: pending.id, seconds: pending.seconds } : null)
  const stop = () => {
    clearInterval(timer)
    timer = null
  }

  async function carryOut() {
    if (!pending) return
    const { id } = pending
    stop()
    pending = null
    report()
    try {
      await remove(id)
      onDone(id)
    } catch {
      onFailed(id)
    }
  }

  return {
    get id() {
      return pending?.id ?? null
    },
    start(id) {
      if (pending?.id === id) return false
      if (pending) carryOut()
      pending = { id, seconds: UNDO_SECONDS }
      report()
      timer = setInterval(() => {
        pending.seconds -= 1
        if (pending.seconds <= 0) carryOut()
        else report()
      }, 1000)
      return true
    },
    undo() {
      if (!pending) return null
      const { id } = pending
      stop()
      pending = null
      report()
      return id
    },
    /** Leaving the page: delete now, whatever the answer. */
    flush() {
      if (!pending) return
      const { id } = pending
      stop()
      pending = null
      Promise.resolve(remove(id)).catch(() => {})
    },
  }
}
