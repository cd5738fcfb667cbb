import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { store } from '@/core/stores/pinia.js'
import { clearActiveTimer } from '../activeTimer.js'
import QuickTimerBar from './QuickTimerBar.vue'

const $api = vi.hoisted(() => {
  const answer = (data) => () => Promise.resolve({ data })
  return {
    tasklog: { taskLog: { listWithScope: answer([]), lastProgress: answer(null) } },
    personaltask: { task: { get: answer(null), getNewestTaskList: answer([]) } },
    mconfig: { taskCategory: { list: answer([]) } },
  }
})
vi.mock('@/core/api', () => ({ apiOf: (moduleCode, entityType) => $api[moduleCode]?.[entityType] }))

const mountBar = () =>
  mount(QuickTimerBar, {
    attachTo: document.body,
    global: { plugins: [store, ElementPlus], config: { globalProperties: { $api } } },
  })

// Intervals alive now, by their period (other parts of the page keep their own timers).
let liveIntervals
function watchIntervals() {
  liveIntervals = new Map()
  const set = globalThis.setInterval
  const clear = globalThis.clearInterval
  vi.spyOn(globalThis, 'setInterval').mockImplementation((fn, ms, ...rest) => {
    const id = set(fn, ms, ...rest)
    liveIntervals.set(id, ms)
    return id
  })
  vi.spyOn(globalThis, 'clearInterval').mockImplementation((id) => {
    liveIntervals.delete(id)
    return clear(id)
  })
}
const periods = () => [...liveIntervals.values()].sort((a, b) => a - b)

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-12-14T09:00:00+08:00') })
  watchIntervals()
  localStorage.clear()
})

afterEach(() => {
  clearActiveTimer()
  vi.restoreAllMocks()
  vi.useRealTimers()
  document.body.innerHTML = ''
})

describe('QuickTimerBar wakes the page only while it runs', () => {
  it('keeps no timer while idle, ticks while running, and stops when the record is taken away', async () => {
    const w = mountBar()
    await flushPromises()
    expect(periods()).toEqual([])

    await w.vm.start()
    await flushPromises()
    expect(periods()).toEqual([1000, 30000]) // the elapsed tick and the record's heartbeat
    await vi.advanceTimersByTimeAsync(65000)
    expect(w.find('[data-test="timer-elapsed"]').text()).toContain('1分05秒')

    // another page ended the shared record: the next heartbeat lets go, and nothing keeps ticking
    clearActiveTimer()
    await vi.advanceTimersByTimeAsync(30000)
    expect(w.find('[data-test="timer-elapsed"]').exists()).toBe(false)
    expect(periods()).toEqual([])
    w.unmount()
  })

  it('leaves nothing behind when it is removed while running', async () => {
    const w = mountBar()
    await w.vm.start()
    await flushPromises()
    expect(periods()).toEqual([1000, 30000])
    w.unmount()
    expect(periods()).toEqual([])
  })
})
