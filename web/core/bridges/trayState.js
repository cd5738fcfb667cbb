// The Pomodoro state the page reports to the tray, as plain rules: the menu items, the change
// key that decides whether a report is due, the report numbering, and when a tray action needs
// the main window in front first.
import { isActiveTimerFresh } from '@/modules/tasklog/activeTimer.js'

export { TOMATO_ROUTE } from '@/core/constants/routes.js'
export const TRAY_ACTIONS = Object.freeze(['start', 'reset', 'toggle', 'end'])

/** What the tray shows while no Pomodoro page is open. */
export const IDLE_SNAPSHOT = Object.freeze({
  mode: 'work',
  status: 'idle',
  endsAtMs: null,
  startedAtMs: null,
  submitting: false,
})

function optionalMs(value) {
  return typeof value === 'number' && Number.isFinite(value) ? Math.trunc(value) : null
}

/** The snapshot fields in the shape the shell decodes, whatever the page handed over. */
export function normalizeSnapshot(snapshot) {
  const source = snapshot && typeof snapshot === 'object' ? snapshot : IDLE_SNAPSHOT
  return {
    mode: source.mode === 'rest' ? 'rest' : 'work',
    status: source.status === 'running' || source.status === 'completed' ? source.status : 'idle',
    endsAtMs: optionalMs(source.endsAtMs),
    startedAtMs: optionalMs(source.startedAtMs),
    submitting: source.submitting === true,
  }
}

/** The four Pomodoro menu items for a snapshot. */
export function trayItems({ mode, status, submitting }) {
  const idle = status === 'idle'
  return {
    start: { enabled: idle, label: '启动' },
    reset: { enabled: true, label: '重置' },
    toggle: { enabled: idle, label: mode === 'rest' ? '切换工作' : '切换休息' },
    end: { enabled: !idle && !submitting, label: '结束' },
  }
}

/** Mode, status, end, start and submitting joined by "|": equal keys mean nothing to report. */
export function changeKey({ mode, status, endsAtMs, startedAtMs, submitting }) {
  return [mode, status, endsAtMs ?? '', startedAtMs ?? '', submitting ? '1' : '0'].join('|')
}

/** The argument "state" of `update_tray_state`, every key present. */
export function buildTrayState(snapshot, seq) {
  const fields = normalizeSnapshot(snapshot)
  return { seq, ...fields, items: trayItems(fields) }
}

const SEQ_MEMO_KEY = 'orvela.trayReportSeq'

// The last number sent, kept in the window's session storage so that it survives reloads even
// when the clock moves back.
const sessionMemo = {
  read() {
    try {
      const value = Number(window.sessionStorage.getItem(SEQ_MEMO_KEY))
      return Number.isSafeInteger(value) && value > 0 ? value : 0
    } catch {
      return 0
    }
  },
  write(value) {
    try {
      window.sessionStorage.setItem(SEQ_MEMO_KEY, String(value))
    } catch {
      // without session storage the clock alone keeps the numbers growing
    }
  },
}

/**
 * Report numbers. The shell keeps the highest number it accepted for the life of the process,
 * so numbers must keep growing across reloads of the page: each is above the previous one sent
 * from this window and at least the clock in milliseconds.
 */
export function createSeqCounter(now = () => Date.now(), memo = sessionMemo) {
  let last = 0
  return function next() {
    last = Math.max(last, memo.read()) + 1
    last = Math.max(last, Math.trunc(now()))
    memo.write(last)
    return last
  }
}

/** True while a fresh running-timer record exists (the rule of the active-timer record). */
export function isTimerRecordFresh(now = Date.now()) {
  return isActiveTimerFresh(now)
}

/**
 * Whether a tray action must bring the main window to the Pomodoro page before it runs, so that
 * the page's confirmations and forms are visible.
 */
export function needsMainWindow(action, snapshot, timerRunning) {
  const { mode, status } = normalizeSnapshot(snapshot)
  if (action === 'reset') return status !== 'idle'
  if (action === 'end') return mode === 'work' && status !== 'idle'
  if (action === 'start') return timerRunning === true
  return false
}
