import { describe, expect, it, vi } from 'vitest'
import { reactive } from 'vue'
import {
  buildLastProgressQuery,
  createLastProgressLookup,
  describeLastProgress,
  hasProgressText,
  lastProgressCacheKey,
} from './lastProgress.js'

describe('last-progress helpers', () => {
  it('builds the query and its key from trimmed texts', () => {
    const q = buildLastProgressQuery({ taskId: ' t1 ', startTime: '2024-05-01 09:00:00', id: null })
    expect(q).toEqual({ taskId: 't1', beforeTime: '2024-05-01 09:00:00', excludeId: '' })
    expect(lastProgressCacheKey(q)).toBe('t1|2024-05-01 09:00:00|')
  })

  it.each([
    [null, false, ''],
    [{ progress: '  ' }, false, ''],
    [
      { progress: 'def', startTime: '2024-05-01T09:00:00.000+08:00', taskIdName: '周报' },
      true,
      '2024-05-01 09:00:00 · 关联任务：周报',
    ],
    [{ progress: 'x', taskIdName: '周报' }, true, '关联任务：周报'],
  ])('%o', (record, has, meta) => {
    expect(hasProgressText(record)).toBe(has)
    expect(describeLastProgress(record)).toBe(meta)
  })
})

function deferred() {
  let resolve, reject
  const promise = new Promise((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

function setup() {
  const state = reactive({
    lastProgress: null,
    lastProgressResolved: false,
    lastProgressPending: false,
    lastProgressKey: '',
  })
  const answers = []
  const send = vi.fn(() => {
    const d = deferred()
    answers.push(d)
    return d.promise
  })
  return { state, send, answers, lookup: createLastProgressLookup(state, send) }
}

const A = { taskId: 'A', beforeTime: '2024-05-01 10:00:00', excludeId: 'log1' }
const B = { taskId: 'B', beforeTime: '2024-05-01 10:00:00', excludeId: 'log1' }

describe('last-progress state machine', () => {
  it('shares a lookup in flight and caches a found record per key', async () => {
    const { state, send, answers, lookup } = setup()
    const first = lookup.load(A)
    const second = lookup.load(A)
    expect(send).toHaveBeenCalledTimes(1)
    expect(state.lastProgressPending).toBe(true)
    answers[0].resolve({ data: { progress: 'def' } })
    expect(await first).toEqual({ progress: 'def' })
    expect(await second).toEqual({ progress: 'def' })
    expect(await lookup.load(A)).toEqual({ progress: 'def' })
    expect(send).toHaveBeenCalledTimes(1)
    expect(state.lastProgressPending).toBe(false)
  })

  it('disables the buttons for a task without progress, and enables them for another task', async () => {
    const { state, answers, lookup } = setup()
    const p = lookup.load(A)
    answers[0].resolve({ data: { progress: '   ' } })
    expect(await p).toBeNull()
    expect(lookup.isDisabled(A)).toBe(true)
    expect(lookup.isDisabled(B)).toBe(false)
    expect(state.lastProgressResolved).toBe(true)
  })

  it('drops an answer for a task that is no longer asked for', async () => {
    const { state, answers, lookup } = setup()
    const forA = lookup.load(A)
    const forB = lookup.load(B)
    answers[1].resolve({ data: { progress: 'from B' } })
    expect(await forB).toEqual({ progress: 'from B' })
    answers[0].resolve({ data: { progress: 'from A' } })
    expect(await forA).toBeNull()
    expect(state.lastProgress).toEqual({ progress: 'from B' })
    expect(state.lastProgressKey).toBe(lastProgressCacheKey(B))
  })

  it('never answers the record of the previous task for a new task still in flight', async () => {
    const { send, answers, lookup } = setup()
    const forA = lookup.load(A)
    answers[0].resolve({ data: { progress: 'from A' } })
    await forA
    const forB = lookup.load(B)
    const again = lookup.load(B)
    expect(send).toHaveBeenCalledTimes(2)
    answers[1].resolve({ data: { progress: 'from B' } })
    expect(await again).toEqual({ progress: 'from B' })
    expect(await forB).toEqual({ progress: 'from B' })
  })

  it('forgets a failed lookup so that the next call asks again', async () => {
    const { state, send, answers, lookup } = setup()
    const p = lookup.load(A)
    answers[0].reject(new Error('down'))
    expect(await p).toBeNull()
    expect(state).toMatchObject({ lastProgressResolved: false, lastProgressKey: '', lastProgressPending: false })
    expect(lookup.isDisabled(A)).toBe(false)
    lookup.load(A)
    expect(send).toHaveBeenCalledTimes(2)
  })

  it('answers null when sending throws', async () => {
    const state = reactive({
      lastProgress: null,
      lastProgressResolved: false,
      lastProgressPending: false,
      lastProgressKey: '',
    })
    const lookup = createLastProgressLookup(state, () => {
      throw new Error('no api')
    })
    expect(await lookup.load(A)).toBeNull()
    expect(state).toMatchObject({ lastProgressPending: false, lastProgressKey: '' })
  })
})
