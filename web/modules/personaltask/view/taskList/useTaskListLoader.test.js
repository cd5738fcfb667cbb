import { describe, expect, it, vi } from 'vitest'
import { ref, watchEffect } from 'vue'
import { useTaskListLoader } from './useTaskListLoader.js'

const NOW = new Date(2026, 11, 14, 10, 0, 0) // Monday
const TASKS = [
  { id: 'a', name: 'today', status: 'TO_DO', startTime: '2026-12-14 09:00:00', endTime: '2026-12-14 10:30:00' },
  {
    id: 'b',
    name: 'friday done',
    status: 'COMPLETED',
    startTime: '2026-12-18 09:00:00',
    endTime: '2026-12-18 10:00:00',
  },
  { id: 'c', name: 'next week', status: 'TO_DO', startTime: '2026-12-21 09:00:00', endTime: '2026-12-21 10:00:00' },
]

function deferred() {
  let resolve, reject
  const promise = new Promise((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

function setup(api, clockAt = { t: NOW.getTime() }) {
  const state = {
    activeView: ref('week'),
    now: ref(NOW),
    weekOffset: ref(0),
    visibleViews: ref(['week', 'today', 'next7Days', 'inbox']),
    hideCompleted: ref(false),
  }
  const loader = useTaskListLoader({ api, ...state, clock: () => clockAt.t })
  return { loader, state, clockAt }
}

const flush = () => new Promise((r) => setTimeout(r, 0))

describe('useTaskListLoader', () => {
  it('serves the three date views from one list request a minute and counts every view', async () => {
    const api = {
      listWithChildren: vi.fn(async () => ({ data: TASKS })),
      getCollectionBoxList: vi.fn(async () => [TASKS[2]]),
      getLongTermList: vi.fn(async () => 'not a list'),
    }
    const { loader, state, clockAt } = setup(api)
    expect(await loader.loadTasks()).toBe(true)
    await flush()
    expect(loader.tasks.value.map((t) => t.id)).toEqual(['a', 'b'])
    expect(['week', 'today', 'next7Days', 'inbox'].map(loader.countText)).toEqual(['2', '1', '2', '1'])
    state.activeView.value = 'next7Days'
    await loader.loadTasks()
    state.activeView.value = 'today'
    await loader.loadTasks()
    expect(api.listWithChildren).toHaveBeenCalledTimes(1)
    clockAt.t += 59_999
    await loader.loadTasks(false, { refreshCounts: false })
    expect(api.listWithChildren).toHaveBeenCalledTimes(1)
    clockAt.t += 1
    await loader.loadTasks(false, { refreshCounts: false })
    expect(api.listWithChildren).toHaveBeenCalledTimes(2)
    expect(loader.countText('longTerm')).toBe('…')

    state.hideCompleted.value = true
    await loader.refreshCounts(true, ['week'], true)
    expect(loader.countText('week')).toBe('1')
  })

  it('an equal load in the same minute writes nothing the page draws; the moment moves with the minute', async () => {
    const api = { listWithChildren: vi.fn(async () => ({ data: TASKS })), getCollectionBoxList: vi.fn(async () => []) }
    const { loader, state, clockAt } = setup(api)
    await loader.loadTasks(true)
    await flush()
    // what the page draws from the loader: drawn again whenever something it reads is written
    let drawn = 0
    const stop = watchEffect(
      () => {
        state.now.value
        loader.tasks.value.forEach((t) => t.name)
        ;['week', 'today', 'next7Days', 'inbox'].forEach(loader.countText)
        drawn += 1
      },
      { flush: 'sync' },
    )
    const shown = state.now.value
    clockAt.t += 30_000
    await loader.loadTasks(true, { keepCounts: true })
    await flush()
    expect(state.now.value).toBe(shown)
    expect(drawn).toBe(1)
    clockAt.t += 30_000
    await loader.loadTasks(true, { refreshCounts: false })
    expect(state.now.value.getTime()).toBe(NOW.getTime() + 60_000)
    stop()
  })

  it('ignores an older load answering late and asks again after a failure', async () => {
    const first = deferred()
    const answers = [first.promise, Promise.reject(new Error('offline')), Promise.resolve(TASKS)]
    const api = { listWithChildren: vi.fn(() => answers.shift()), getCollectionBoxList: vi.fn(async () => []) }
    const { loader, state } = setup(api)
    const older = loader.loadTasks(false, { refreshCounts: false })
    state.activeView.value = 'inbox'
    expect(await loader.loadTasks(false, { refreshCounts: false })).toBe(true)
    first.resolve(TASKS)
    expect(await older).toBe(false)
    expect(loader.tasks.value).toEqual([])

    state.activeView.value = 'week'
    expect(await loader.loadTasks(true, { refreshCounts: false })).toBe(false)
    expect(loader.loadError.value).toBe(true)
    expect(loader.errorText('week')).toBe('周视图加载失败，请检查网络后重试')
    // the failed request left the cache, so the next load asks again and succeeds
    expect(await loader.loadTasks(false, { refreshCounts: false })).toBe(true)
    expect(api.listWithChildren).toHaveBeenCalledTimes(3)
    expect(loader.loadError.value).toBe(false)
  })

  it('drops count answers that arrive after the requests were invalidated', async () => {
    const late = deferred()
    const api = { listWithChildren: vi.fn(async () => TASKS), getCollectionBoxList: vi.fn(() => late.promise) }
    const { loader } = setup(api)
    const counting = loader.refreshCounts(true, ['inbox'])
    loader.invalidateRequests()
    late.resolve(TASKS)
    await counting
    expect(loader.countText('inbox')).toBe('…')
  })
})
