// The one running timer of the page application, kept in local storage so that every page of the
// main window sees it: the free timer bar (kind "timer") and the Pomodoro page (kind "tomato").
// A page reads it before it starts its own timer, keeps it fresh while it runs and removes it when
// its segment ends; a record nobody refreshed for five minutes is stale and is handed over as a
// segment when the next timer starts. No ownership is checked here: callers check the kind (and
// the start) before they write, touch or remove.
import { ACTIVE_TIMER_STATE_KEY, ACTIVE_TIMER_STALE_MS, readRaw, removeRaw, writeRaw } from '@/core/cache'

export const TIMER_KIND = Object.freeze({ TIMER: 'timer', TOMATO: 'tomato' })

const text = (value) => (typeof value === 'string' ? value : '')
const usableMs = (value) => {
  const n = Number(value)
  return Number.isFinite(n) && n !== 0 ? n : 0
}
const kindOf = (value) => (value === TIMER_KIND.TOMATO ? TIMER_KIND.TOMATO : TIMER_KIND.TIMER)

/** True when a record last written at `updatedAt` is stale at `now` (exactly 5 minutes is fresh). */
export function isStale(updatedAt, now) {
  return now - updatedAt > ACTIVE_TIMER_STALE_MS
}

/** The stored record, normalised, with `stale`; null when nothing usable is stored. */
export function readActiveTimer(now = Date.now()) {
  try {
    const raw = readRaw(ACTIVE_TIMER_STATE_KEY)
    if (raw === null) return null
    const value = JSON.parse(raw)
    if (!value || typeof value !== 'object' || Array.isArray(value)) return null
    const startTime = usableMs(value.startTime)
    if (!startTime) return null
    const updatedAt = usableMs(value.updatedAt) || startTime
    return {
      kind: kindOf(value.kind),
      startTime,
      taskId: text(value.taskId),
      category: text(value.category),
      progress: text(value.progress),
      updatedAt,
      stale: isStale(updatedAt, now),
    }
  } catch {
    return null
  }
}

/** The stored record while a timer of `kind` runs (present and not stale), else null. */
export function runningTimerOf(kind, now = Date.now()) {
  const record = readActiveTimer(now)
  return record && !record.stale && record.kind === kind ? record : null
}

/** True while some timer runs: a record is present and not stale. */
export function isActiveTimerFresh(now = Date.now()) {
  const record = readActiveTimer(now)
  return record !== null && !record.stale
}

function write(record) {
  try {
    writeRaw(ACTIVE_TIMER_STATE_KEY, JSON.stringify(record))
  } catch {
    // a failing write leaves the timer running without persistence
  }
}

function buildRecord(kind, fields, now) {
  const f = fields && typeof fields === 'object' ? fields : {}
  return {
    kind: kindOf(kind),
    startTime: usableMs(f.startTime) || now,
    taskId: text(f.taskId),
    category: text(f.category),
    progress: text(f.progress),
    updatedAt: now,
  }
}

/** What a replaced record hands over: its start, the moment it was replaced, whole minutes (≥ 1). */
export function segmentOf(record, now = Date.now()) {
  return {
    startTime: record.startTime,
    endTime: now,
    minutes: Math.max(1, Math.floor((now - record.startTime) / 60000 + 0.5)),
    taskId: text(record.taskId),
    category: text(record.category),
    progress: text(record.progress),
  }
}

const stored = (record) => {
  const rest = { ...record }
  delete rest.stale
  return rest
}

/**
 * Starts without asking: a fresh record of either kind blocks the start (`conflict`), a stale one is
 * replaced and handed over.
 */
export function startActiveTimer(kind, fields = {}, now = Date.now()) {
  const current = readActiveTimer(now)
  if (current && !current.stale) return { conflict: true, active: current, handover: null }
  const record = buildRecord(kind, fields, now)
  write(record)
  return { conflict: false, active: record, handover: current ? segmentOf(current, now) : null }
}

/** Starts after the user agreed to replace the running timer; whatever was stored is handed over. */
export function takeOverActiveTimer(kind, fields = {}, now = Date.now()) {
  const current = readActiveTimer(now)
  const record = buildRecord(kind, fields, now)
  write(record)
  return { conflict: false, active: record, handover: current ? segmentOf(current, now) : null }
}

/** Merges the named fields into the stored record (which it makes fresh); null without a record. */
export function updateActiveTimer(patch = {}, now = Date.now()) {
  const current = readActiveTimer(now)
  if (!current) return null
  const p = patch && typeof patch === 'object' ? patch : {}
  const has = (key) => Object.hasOwn(p, key)
  const start = has('startTime') ? Number(p.startTime) : NaN
  const record = {
    ...stored(current),
    startTime: Number.isFinite(start) ? start : current.startTime,
    taskId: has('taskId') ? text(p.taskId) : current.taskId,
    category: has('category') ? text(p.category) : current.category,
    progress: has('progress') ? text(p.progress) : current.progress,
    updatedAt: now,
  }
  write(record)
  return record
}

/** The heartbeat: keeps the stored record fresh. */
export function touchActiveTimer(now = Date.now()) {
  return updateActiveTimer({}, now)
}

export function clearActiveTimer() {
  removeRaw(ACTIVE_TIMER_STATE_KEY)
}

/**
 * True when the stored record is still the one its owner wrote: same kind and same start. A page
 * checks this before it writes, touches or removes, so that it never acts on a timer another page
 * (or another tab) has put in its place.
 */
export function isOwnRecord(record, kind, startTime) {
  return record !== null && record.kind === kind && (startTime === undefined || record.startTime === startTime)
}
