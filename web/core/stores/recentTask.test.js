import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useRecentTaskStore, RECENT_TASK_TTL } from './recentTask.js'
import { setStoreApi } from './services.js'

function deferred() {
  let resolve
  let reject
  const promise = new Promise((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

let recent
let calls
beforeEach(() => {
  vi.useFakeTimers()
  vi.setSystemTime(new Date('2024-05-01T10:00:00+08:00'))
  setActivePinia(createPinia())
  recent = useRecentTaskStore()
  calls = []
  setStoreApi({
    personaltask: {
      task: {
        getNewestTaskList: () => {
          const d = deferred()
          calls.push(d)
          return d.promise
        },
      },
    },
  })
})
afterEach(() => {
  setStoreApi(null)
  vi.useRealTimers()
})

const tasks = (...names) => names.map((name, i) => ({ id: String(i), name }))

describe('recent task store', () => {
  it('loads once, shares a running load and serves the list while fresh', async () => {
    const first = recent.ensureLoaded()
    const second = recent.ensureLoaded()
    expect(calls).toHaveLength(1)
    calls[0].resolve({ data: tasks('a', 'b', 'c', 'd', 'e') })
    expect(await first).toHaveLength(5)
    expect(await second).toHaveLength(5)
    expect(recent.lastTask.name).toBe('a')
    expect(recent.moreTasks.map((t) => t.name)).toEqual(['b', 'c', 'd'])
    expect(recent.hasMoreTasks).toBe(true)
    await recent.ensureLoaded()
    expect(calls).toHaveLength(1)
  })

  it('reloads after the time-to-live and when forced', async () => {
    const load = recent.ensureLoaded()
    calls[0].resolve({ data: tasks('a') })
    await load
    vi.advanceTimersByTime(RECENT_TASK_TTL - 1)
    expect(recent.isFresh()).toBe(true)
    vi.advanceTimersByTime(1)
    expect(recent.isFresh()).toBe(false)
    const again = recent.refresh()
    expect(calls).toHaveLength(2)
    calls[1].resolve({ data: null })
    expect(await again).toEqual([])
    expect(recent.lastTask).toBeNull()
  })

  it('drops an answer that arrives after invalidate', async () => {
    const load = recent.ensureLoaded()
    recent.invalidate()
    calls[0].resolve({ data: tasks('stale') })
    await load
    expect(recent.recentTasks).toEqual([])
    expect(recent.dirty).toBe(true)
    expect(recent.isFresh()).toBe(false)
  })

  it('keeps the old list and marks itself stale after a failure', async () => {
    const load = recent.ensureLoaded()
    calls[0].resolve({ data: tasks('a') })
    await load
    const retry = recent.refresh()
    calls[1].reject(new Error('down'))
    await retry
    expect(recent.recentTasks.map((t) => t.name)).toEqual(['a'])
    expect([recent.loadedAt, recent.dirty, recent.loading]).toEqual([0, true, false])
  })

  it('reset empties the list and voids a running load', async () => {
    const load = recent.ensureLoaded()
    recent.reset()
    calls[0].resolve({ data: tasks('a') })
    await load
    expect(recent.recentTasks).toEqual([])
  })
})
