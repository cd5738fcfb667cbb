// A local, write-only log of timer and time-log events (the last 200), kept for later analysis.
import { TASK_BEHAVIOR_METRICS_KEY, TASK_BEHAVIOR_METRICS_LIMIT, readRaw, writeRaw } from '@/core/cache'

export const BEHAVIOR_EVENT = Object.freeze({
  TIMER_START: 'timer_start',
  TIMER_END: 'timer_end',
  TIMER_HANDOVER: 'timer_handover',
  LOG_CREATED: 'log_created',
  OVERLAP_CONFIRM: 'overlap_confirm',
})

function readLog() {
  try {
    const value = JSON.parse(readRaw(TASK_BEHAVIOR_METRICS_KEY) ?? '[]')
    return Array.isArray(value) ? value : []
  } catch {
    return []
  }
}

/** Appends one entry (dropping the oldest beyond the limit) and answers it, stored or not. */
export function recordBehaviorEvent(event, payload = {}) {
  const entry = { event, payload: payload ?? {}, at: Date.now() }
  try {
    const log = readLog()
    log.push(entry)
    writeRaw(TASK_BEHAVIOR_METRICS_KEY, JSON.stringify(log.slice(-TASK_BEHAVIOR_METRICS_LIMIT)))
  } catch {
    // the log is best effort
  }
  return entry
}
