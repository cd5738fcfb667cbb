// Onboarding progress and eligibility, one record per account, kept in local storage so that
// they survive sign-out.
import { getStorage, readRawJson, writeRawJson, ONBOARDING_KEY, ONBOARDING_ELIGIBLE_KEY } from '../cache/index.js'
import { GUIDE_KIND_FEATURES } from '@/core/features/switches.js'
import { withStoreApi } from './services.js'

export const GUIDE_BAR_STATE = Object.freeze({ HIDDEN: 'hidden', TODO: 'todo', FEEDBACK: 'feedback' })

const isPlainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v)

function emptyRecord(account) {
  return {
    account,
    identity: '',
    completedAt: 0,
    guideTaskId: '',
    guideTaskName: '',
    guideKind: 'task',
    firstLoopDone: false,
    firstLoopMinutes: 0,
    firstLoopProgress: '',
    firstLoopMetric: '',
    guideClosed: false,
    guideClosedStage: '',
    legacy: false,
    skipped: false,
    serverCompleted: false,
  }
}

/** The account key of a user record: `account`, else `id`, as text; "" when neither. */
export function resolveOnboardingAccount(user) {
  if (!user || typeof user !== 'object') return ''
  for (const value of [user.account, user.id]) {
    if (value !== null && value !== undefined && String(value) !== '') return String(value)
  }
  return ''
}

function readStore() {
  return readRawJson(ONBOARDING_KEY, { valid: (v) => isPlainObject(v) && v.v === 1 && isPlainObject(v.accounts) })
}

/** The account's record completed with the empty values, or null. */
export function readOnboarding(account) {
  if (!account) return null
  const entry = readStore()?.accounts[account]
  if (!isPlainObject(entry) || entry.account !== account) return null
  return { ...emptyRecord(account), ...entry }
}

function storeRecord(account, record) {
  const current = readStore() || { v: 1, accounts: {} }
  current.accounts[account] = record
  writeRawJson(ONBOARDING_KEY, current)
  return record
}

/** Merges a patch into the account's record (or an empty one), stores and answers it. */
export function writeOnboarding(account, patch = {}) {
  if (!account) return null
  const base = readOnboarding(account) || emptyRecord(account)
  return storeRecord(account, { ...base, ...patch, account })
}

export function completeOnboarding({ account, identity, guideTaskId, guideTaskName, guideKind } = {}) {
  const patch = { identity: identity ?? '', completedAt: Date.now(), legacy: false }
  if (guideTaskId !== null && guideTaskId !== undefined && guideTaskId !== '') {
    Object.assign(patch, {
      guideTaskId: String(guideTaskId),
      guideTaskName: guideTaskName ? String(guideTaskName) : '',
      guideKind: guideKind ? String(guideKind) : 'task',
      firstLoopDone: false,
      guideClosed: false,
      guideClosedStage: '',
    })
  }
  return writeOnboarding(account, patch)
}

export function skipOnboarding(account) {
  if (!account) return null
  return storeRecord(account, { ...emptyRecord(account), completedAt: Date.now(), skipped: true })
}

export function markFirstLoop(account, { minutes, progress, metric } = {}) {
  const number = Number(minutes)
  return writeOnboarding(account, {
    firstLoopDone: true,
    firstLoopMinutes: typeof minutes === 'number' && Number.isFinite(number) ? number : 0,
    firstLoopProgress: progress === null || progress === undefined ? '' : String(progress),
    firstLoopMetric: metric === null || metric === undefined ? '' : String(metric),
  })
}

export function closeGuide(account, stage) {
  return writeOnboarding(account, { guideClosed: true, guideClosedStage: stage ? String(stage) : '' })
}

/** State of the first-run guide bar: "hidden", "todo" or "feedback". */
export function resolveGuideBar(record, { features, taskEnabled = true, taskLogEnabled = true } = {}) {
  if (!record) return GUIDE_BAR_STATE.HIDDEN
  const kind = record.guideKind || 'task'
  const needed = GUIDE_KIND_FEATURES[kind] || GUIDE_KIND_FEATURES.task
  const off = (feature) =>
    (feature === 'task' && taskEnabled === false) ||
    (feature === 'taskLog' && taskLogEnabled === false) ||
    (isPlainObject(features) && features[feature] === false)
  if (needed.some(off)) return GUIDE_BAR_STATE.HIDDEN
  if (!record.guideTaskId || record.guideClosed) return GUIDE_BAR_STATE.HIDDEN
  return record.firstLoopDone ? GUIDE_BAR_STATE.FEEDBACK : GUIDE_BAR_STATE.TODO
}

function readEligibilityStore() {
  return readRawJson(ONBOARDING_ELIGIBLE_KEY, {
    valid: (v) => isPlainObject(v) && v.v === 2 && isPlainObject(v.accounts),
  })
}

/** The cached {guide, completed} of an account, or null. */
export function readEligibility(account) {
  if (!account) return null
  const entry = readEligibilityStore()?.accounts[account]
  if (!isPlainObject(entry) || typeof entry.guide !== 'boolean' || typeof entry.completed !== 'boolean') return null
  return { guide: entry.guide, completed: entry.completed }
}

export function writeEligibility(account, { guide, completed } = {}) {
  if (!account) return null
  const entry = { guide: guide === true, completed: completed === true }
  const current = readEligibilityStore() || { v: 2, accounts: {} }
  current.accounts[account] = entry
  writeRawJson(ONBOARDING_ELIGIBLE_KEY, current)
  return entry
}

const eligibilityRequests = new Map()

async function fetchEligibility(account) {
  try {
    const res = await withStoreApi((api) => api.getOnboardingEligibility())
    const data = res?.data
    if (!isPlainObject(data) || typeof data.guide !== 'boolean') return null
    return writeEligibility(account, { guide: data.guide, completed: data.completed === true })
  } catch {
    return null
  }
}

/** The account's eligibility, from the cache or (one request per account at a time) the service. */
export function ensureEligibility(account) {
  if (!account) return Promise.resolve(null)
  const cached = readEligibility(account)
  if (cached) return Promise.resolve(cached)
  if (eligibilityRequests.has(account)) return eligibilityRequests.get(account)
  const request = fetchEligibility(account)
  eligibilityRequests.set(account, request)
  request.finally(() => {
    if (eligibilityRequests.get(account) === request) eligibilityRequests.delete(account)
  })
  return request
}

/** Whether the account still owes the first-run onboarding (writes the record the answer implies). */
export function needsOnboarding(account, guide, serverCompleted) {
  if (account && readOnboarding(account)) return false
  if (!account || !getStorage('localStorage')) return false
  if (serverCompleted === true) {
    writeOnboarding(account, { completedAt: Date.now(), serverCompleted: true })
    return false
  }
  if (guide === true) return true
  if (guide === false) {
    writeOnboarding(account, { completedAt: Date.now(), legacy: true })
    return false
  }
  return false
}
