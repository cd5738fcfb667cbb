import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest'
import {
  resolveOnboardingAccount,
  readOnboarding,
  writeOnboarding,
  completeOnboarding,
  skipOnboarding,
  markFirstLoop,
  closeGuide,
  resolveGuideBar,
  readEligibility,
  writeEligibility,
  ensureEligibility,
  needsOnboarding,
} from './onboarding.js'
import { setStoreApi } from './services.js'

const NOW = new Date('2024-05-01T10:00:00+08:00').getTime()
const stored = (key) => JSON.parse(localStorage.getItem(key))

beforeEach(() => {
  localStorage.clear()
  vi.useFakeTimers()
  vi.setSystemTime(NOW)
})
afterEach(() => {
  setStoreApi(null)
  vi.useRealTimers()
  vi.restoreAllMocks()
})

describe('onboarding records', () => {
  it.each([
    [{ account: 'ann', id: 3 }, 'ann'],
    [{ id: 3 }, '3'],
    [{ account: '', id: 0 }, '0'],
    [{}, ''],
    [null, ''],
  ])('account key of %j is %j', (user, key) => {
    expect(resolveOnboardingAccount(user)).toBe(key)
  })

  it('writes records into the versioned store and completes them with the empty values', () => {
    writeOnboarding('ann', { identity: 'habit' })
    expect(stored('TAVIK_ONBOARDING_V1')).toEqual({
      v: 1,
      accounts: { ann: expect.objectContaining({ account: 'ann', identity: 'habit' }) },
    })
    expect(readOnboarding('ann')).toMatchObject({
      identity: 'habit',
      guideKind: 'task',
      completedAt: 0,
      skipped: false,
    })
    expect(readOnboarding('bob')).toBeNull()
  })

  it.each([
    ['a store of another version', { v: 2, accounts: { ann: { account: 'ann' } } }],
    ['a record stored under the wrong key', { v: 1, accounts: { ann: { account: 'bob' } } }],
    ['a record that is not an object', { v: 1, accounts: { ann: 'done' } }],
  ])('ignores %s', (_, value) => {
    localStorage.setItem('TAVIK_ONBOARDING_V1', JSON.stringify(value))
    expect(readOnboarding('ann')).toBeNull()
  })

  it('completeOnboarding sets the guide and resets the first loop', () => {
    markFirstLoop('ann', { minutes: 25 })
    closeGuide('ann', 'pending')
    const record = completeOnboarding({ account: 'ann', identity: 'manager', guideTaskId: 12 })
    expect(record).toMatchObject({
      identity: 'manager',
      completedAt: NOW,
      legacy: false,
      guideTaskId: '12',
      guideTaskName: '',
      guideKind: 'task',
      firstLoopDone: false,
      guideClosed: false,
      guideClosedStage: '',
    })
    const withoutTask = completeOnboarding({ account: 'bob', identity: 'habit' })
    expect(withoutTask.guideTaskId).toBe('')
  })

  it('skipOnboarding replaces the record', () => {
    writeOnboarding('ann', { identity: 'habit', guideTaskId: '1' })
    expect(skipOnboarding('ann')).toMatchObject({ identity: '', guideTaskId: '', skipped: true, completedAt: NOW })
  })

  it.each([
    [{ minutes: 25, progress: '写完了', metric: 3 }, [25, '写完了', '3']],
    [{ minutes: '25' }, [0, '', '']],
  ])('markFirstLoop %j', (loop, [minutes, progress, metric]) => {
    expect(markFirstLoop('ann', loop)).toMatchObject({
      firstLoopDone: true,
      firstLoopMinutes: minutes,
      firstLoopProgress: progress,
      firstLoopMetric: metric,
    })
  })
})

describe('resolveGuideBar', () => {
  const record = (patch) => ({
    guideKind: 'task',
    guideTaskId: '1',
    guideClosed: false,
    firstLoopDone: false,
    ...patch,
  })
  it.each([
    ['no record', null, {}, 'hidden'],
    ['an open task guide', record({}), {}, 'todo'],
    [
      'a finished habit guide',
      record({ guideKind: 'habit', firstLoopDone: true }),
      { features: { habit: true } },
      'feedback',
    ],
    [
      'a habit guide with habits off',
      record({ guideKind: 'habit', firstLoopDone: true }),
      { features: { habit: false } },
      'hidden',
    ],
    ['a task guide with time logs off', record({}), { taskLogEnabled: false }, 'hidden'],
    ['an unknown kind with tasks off', record({ guideKind: 'odd' }), { taskEnabled: false }, 'hidden'],
    ['an unknown kind', record({ guideKind: 'odd' }), {}, 'todo'],
    ['no guide item', record({ guideTaskId: '' }), {}, 'hidden'],
    ['a closed guide', record({ guideClosed: true }), {}, 'hidden'],
  ])('%s gives %s', (_, rec, options, expected) => {
    expect(resolveGuideBar(rec, options)).toBe(expected)
  })
})

describe('eligibility', () => {
  it('stores booleans and ignores an entry whose guide is not a boolean', () => {
    writeEligibility('ann', { guide: 'yes', completed: 1 })
    expect(readEligibility('ann')).toEqual({ guide: false, completed: false })
    localStorage.setItem(
      'TAVIK_ONBOARDING_ELIGIBLE_V1',
      JSON.stringify({ v: 2, accounts: { ann: { guide: 'yes', completed: false } } }),
    )
    expect(readEligibility('ann')).toBeNull()
  })

  it('sends one request per account while it runs and caches a usable answer', async () => {
    let resolve
    const getOnboardingEligibility = vi.fn(() => new Promise((r) => (resolve = r)))
    setStoreApi({ getOnboardingEligibility })
    const first = ensureEligibility('ann')
    const second = ensureEligibility('ann')
    expect(getOnboardingEligibility).toHaveBeenCalledTimes(1)
    resolve({ data: { guide: true, completed: 'yes' } })
    expect(await first).toEqual({ guide: true, completed: false })
    expect(await second).toEqual({ guide: true, completed: false })
    expect(await ensureEligibility('ann')).toEqual({ guide: true, completed: false })
    expect(getOnboardingEligibility).toHaveBeenCalledTimes(1)
  })

  it.each([
    ['an answer without a boolean guide', () => Promise.resolve({ data: { guide: 'yes' } })],
    ['a failed request', () => Promise.reject(new Error('down'))],
    ['an API that is not installed', null],
  ])('answers null and caches nothing after %s', async (_, call) => {
    setStoreApi(call ? { getOnboardingEligibility: call } : null)
    expect(await ensureEligibility('ann')).toBeNull()
    expect(readEligibility('ann')).toBeNull()
    expect(localStorage.getItem('TAVIK_ONBOARDING_ELIGIBLE_V1')).toBeNull()
    // The failed request is no longer in flight: the next call asks again.
    setStoreApi({ getOnboardingEligibility: () => Promise.resolve({ data: { guide: false, completed: true } }) })
    expect(await ensureEligibility('ann')).toEqual({ guide: false, completed: true })
  })

  it('answers null for an empty account', async () => {
    expect(await ensureEligibility('')).toBeNull()
  })
})

describe('needsOnboarding', () => {
  it.each([
    ['guide true', 'ann', true, false, true, null],
    ['guide false (legacy account)', 'ann', false, false, false, { legacy: true }],
    ['completed on the service', 'ann', true, true, false, { serverCompleted: true }],
    ['no answer', 'ann', undefined, false, false, null],
    ['empty account', '', true, false, false, null],
  ])('%s', (_, account, guide, completed, expected, written) => {
    expect(needsOnboarding(account, guide, completed)).toBe(expected)
    const record = readOnboarding('ann')
    if (written) expect(record).toMatchObject({ ...written, completedAt: NOW })
    else expect(record).toBeNull()
  })

  it('answers false once a local record exists', () => {
    writeOnboarding('ann', {})
    expect(needsOnboarding('ann', true, false)).toBe(false)
  })
})
