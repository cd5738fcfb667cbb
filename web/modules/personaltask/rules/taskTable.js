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

// Columns whose order on the shown page the table keeps itself, and how their values compare.
const NUMERIC_COLUMNS = new Set(['plannedDuration', 'actualDuration'])
const SHOWN_PAGE_COLUMNS = new Set(['name', 'startTime', 'endTime', ...NUMERIC_COLUMNS])
const blankValue = (v) => v === null || v === undefined || v === ''

/**
 * The shown page ordered by the chosen column (`order` "ascending" or "descending"), on top of the
 * service's order; rows without a value stay last either way, ties keep the service's order.
 * The priority column is left to the service alone (it sorts by the priority's weight).
 */
export function sortShownPage(rows, sort) {
  if (!sort?.order || !SHOWN_PAGE_COLUMNS.has(sort.prop)) return rows
  const sign = sort.order === 'descending' ? -1 : 1
  const numeric = NUMERIC_COLUMNS.has(sort.prop)
  const compare = (a, b) => (numeric ? Number(a) - Number(b) : String(a).localeCompare(String(b), 'zh-CN'))
  return rows
    .map((row, index) => ({ row, index }))
    .sort((x, y) => {
      const a = x.row[sort.prop]
      const b = y.row[sort.prop]
      if (blankValue(a) || blankValue(b)) return blankValue(a) - blankValue(b) || x.index - y.index
      return sign * compare(a, b) || x.index - y.index
    })
    .map(({ row }) => row)
}
