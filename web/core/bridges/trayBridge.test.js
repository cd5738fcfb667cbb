import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { installFakeShell } from '@/core/native/testing.js'
import { changeKey, createSeqCounter, needsMainWindow, trayItems } from './trayState.js'

const NOW = new Date('2026-12-14T10:00:00+08:00').getTime()

// Each load of the page gets a fresh copy of the bridge module, as a reload would.
async function loadPage() {
  vi.resetModules()
  return import('./trayBridge.js')
}

let shell = null
beforeEach(() => {
  vi.useFakeTimers()
  vi.setSystemTime(NOW)
  sessionStorage.clear()
  localStorage.clear()
  for (const level of ['info', 'warn', 'error']) vi.spyOn(console, level).mockImplementation(() => {})
})

afterEach(() => {
  shell?.remove()
  shell = null
  vi.useRealTimers()
  vi.restoreAllMocks()
})

function pomodoro(initial = {}) {
  const state = { mode: 'work', status: 'idle', endsAtMs: null, startedAtMs: null, submitting: false, ...initial }
  const ran = []
  const registration = {
    getSnapshot: () => ({ ...state }),
    actions: Object.fromEntries(['start', 'reset', 'toggle', 'end'].map((name) => [name, vi.fn(() => ran.push(name))])),
  }
  return { state, ran, registration }
}

const reports = () => shell.calls('update_tray_state').map((call) => call.args.state)

describe('tray rules', () => {
  it.each([
    [{ mode: 'work', status: 'idle', submitting: false }, [true, true, '切换休息', true, false]],
    [{ mode: 'rest', status: 'idle', submitting: false }, [true, true, '切换工作', true, false]],
    [{ mode: 'work', status: 'running', submitting: false }, [false, true, '切换休息', false, true]],
    [{ mode: 'work', status: 'completed', submitting: true }, [false, true, '切换休息', false, false]],
  ])('items of %j', (snapshot, [start, reset, toggleLabel, toggle, end]) => {
    const items = trayItems(snapshot)
    expect(items).toEqual({
      start: { enabled: start, label: '启动' },
      reset: { enabled: reset, label: '重置' },
      toggle: { enabled: toggle, label: toggleLabel },
      end: { enabled: end, label: '结束' },
    })
  })

  it.each([
    [{ mode: 'work', status: 'idle', endsAtMs: null, startedAtMs: null, submitting: false }, 'work|idle|||0'],
    [{ mode: 'rest', status: 'running', endsAtMs: 20, startedAtMs: 10, submitting: true }, 'rest|running|20|10|1'],
  ])('change key of %j is %s', (snapshot, key) => {
    expect(changeKey(snapshot)).toBe(key)
  })

  it.each([
    ['reset', { status: 'running' }, false, true],
    ['reset', { status: 'idle' }, false, false],
    ['end', { mode: 'work', status: 'running' }, false, true],
    ['end', { mode: 'rest', status: 'running' }, false, false],
    ['end', { mode: 'work', status: 'idle' }, false, false],
    ['start', { status: 'idle' }, true, true],
    ['start', { status: 'idle' }, false, false],
    ['toggle', { status: 'running' }, true, false],
  ])('%s with %j (timer running: %j) needs the main window: %j', (action, snapshot, timer, expected) => {
    expect(needsMainWindow(action, snapshot, timer)).toBe(expected)
  })

  it('report numbers grow across reloads, also when the clock moves back', () => {
    let clock = 5000
    const memo = { value: 0, read: () => memo.value, write: (v) => (memo.value = v) }
    const first = createSeqCounter(() => clock, memo)
    expect([first(), first(), first()]).toEqual([5000, 5001, 5002])
    clock = 4000
    const afterReload = createSeqCounter(() => clock, memo)
    expect(afterReload()).toBe(5003)
    clock = 9000
    expect(afterReload()).toBe(9000)
  })
})

describe('reporting', () => {
  it('outside the shell nothing is set up or reported', async () => {
    const bridge = await loadPage()
    await bridge.initTrayBridge()
    await bridge.registerTomatoTray(pomodoro().registration)
    expect(window.__orvela).toBeUndefined()
  })

  it('a pop-up window neither subscribes nor reports', async () => {
    shell = installFakeShell({ label: 'notification-reminder-1765700000' })
    const bridge = await loadPage()
    await bridge.initTrayBridge()
    await bridge.reportTrayState()
    expect(shell.commands()).toEqual([])
  })

  it('a refused subscription reports nothing and may be tried again', async () => {
    shell = installFakeShell({ refuseEvents: true })
    const bridge = await loadPage()
    await bridge.initTrayBridge()
    expect(reports()).toEqual([])
    expect(console.error).toHaveBeenCalledWith(
      '[tray] 监听托盘动作失败:',
      'Command core:event|listen not allowed by ACL',
    )
    shell.refuseEvents(false)
    await bridge.initTrayBridge()
    expect(reports()).toHaveLength(1)
  })

  it('a page that goes away removes only its own registration', async () => {
    shell = installFakeShell()
    const bridge = await loadPage()
    await bridge.initTrayBridge()
    const older = pomodoro({ status: 'running', startedAtMs: NOW, endsAtMs: NOW + 1500000 })
    const newer = pomodoro()
    await bridge.registerTomatoTray(older.registration)
    await bridge.registerTomatoTray(newer.registration)
    await bridge.unregisterTomatoTray(older.registration)
    await bridge.handleTrayAction('start')
    expect(newer.ran).toEqual(['start'])
    expect(older.ran).toEqual([])
    expect(reports().map((s) => s.status)).toEqual(['idle', 'running', 'idle'])
    await bridge.unregisterTomatoTray(newer.registration)
    await bridge.handleTrayAction('start')
    expect(shell.commands().at(-1)).toBe('open_tomato_quick_start')
  })

  it('reports the idle state once, then only changes, each with a growing number', async () => {
    shell = installFakeShell()
    const bridge = await loadPage()
    await bridge.initTrayBridge()
    await bridge.initTrayBridge()
    const { state, registration } = pomodoro()
    await bridge.registerTomatoTray(registration)
    await bridge.reportTrayState()
    state.status = 'running'
    state.startedAtMs = NOW
    state.endsAtMs = NOW + 25 * 60000
    await bridge.reportTrayState()
    state.submitting = true
    await bridge.reportTrayState()
    const sent = reports()
    expect(sent.map((s) => s.seq)).toEqual([NOW, NOW + 1, NOW + 2, NOW + 3])
    expect(sent[2]).toEqual({
      seq: NOW + 2,
      mode: 'work',
      status: 'running',
      endsAtMs: NOW + 25 * 60000,
      startedAtMs: NOW,
      submitting: false,
      items: trayItems({ mode: 'work', status: 'running', submitting: false }),
    })
    expect(sent[3].items.end.enabled).toBe(false)
    expect(shell.listenerCount('tray-action')).toBe(1)
  })

  it('after a reload the first report is numbered above every report of the previous load', async () => {
    shell = installFakeShell()
    let bridge = await loadPage()
    await bridge.initTrayBridge()
    const { state, registration } = pomodoro()
    await bridge.registerTomatoTray(registration)
    for (const status of ['running', 'completed', 'idle', 'running']) {
      state.status = status
      await bridge.reportTrayState()
    }
    const before = Math.max(...reports().map((s) => s.seq))
    bridge = await loadPage()
    await bridge.initTrayBridge()
    const after = reports().at(-1)
    expect(after.seq).toBeGreaterThan(before)
    expect(after.status).toBe('idle')
  })

  it('a rejected report is sent again with the next report even when nothing changed', async () => {
    shell = installFakeShell()
    shell.fail('update_tray_state', 'the tray is gone')
    const bridge = await loadPage()
    await bridge.initTrayBridge()
    expect(console.error).toHaveBeenCalledWith('[tray] 上报托盘状态失败:', 'the tray is gone')
    shell.answer('update_tray_state', null)
    await bridge.reportTrayState()
    await bridge.reportTrayState()
    expect(reports()).toHaveLength(2)
  })

  it('unregistering reports the idle state', async () => {
    shell = installFakeShell()
    const bridge = await loadPage()
    await bridge.initTrayBridge()
    await bridge.registerTomatoTray(pomodoro({ status: 'running', mode: 'rest' }).registration)
    await bridge.unregisterTomatoTray()
    expect(reports().map((s) => `${s.mode}|${s.status}`)).toEqual(['work|idle', 'rest|running', 'work|idle'])
  })
})

describe('tray actions', () => {
  async function mainPage() {
    shell = installFakeShell()
    const bridge = await loadPage()
    await bridge.initTrayBridge()
    shell.clearCalls()
    return bridge
  }

  it('"start" with no Pomodoro page only asks for the quick start', async () => {
    await mainPage()
    shell.emit('tray-action', 'start')
    await vi.runAllTimersAsync()
    expect(shell.commands()).toEqual(['open_tomato_quick_start'])
  })

  it('"end" with no Pomodoro page brings the window forward and runs once the page registers', async () => {
    const bridge = await mainPage()
    const { ran, registration } = pomodoro({ status: 'running', mode: 'rest' })
    const done = bridge.handleTrayAction('end')
    await vi.advanceTimersByTimeAsync(1000)
    await bridge.registerTomatoTray(registration)
    await vi.advanceTimersByTimeAsync(200)
    await done
    expect(ran).toEqual(['end'])
    expect(shell.calls('activate_main_window_and_navigate')).toEqual([
      { command: 'activate_main_window_and_navigate', args: { route: '/tool/tomatoClock' } },
    ])
  })

  it('"end" gives up with a warning when the page never registers', async () => {
    const bridge = await mainPage()
    const done = bridge.handleTrayAction('end')
    await vi.advanceTimersByTimeAsync(2900)
    expect(console.warn).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(200)
    await done
    expect(console.warn).toHaveBeenCalledWith('[tray] 番茄钟页面未就绪，已忽略托盘动作:', 'end')
    expect(shell.commands()).toEqual(['activate_main_window_and_navigate'])
  })

  const FRESH = { kind: 'timer', startTime: NOW - 600000, updatedAt: NOW - 1000 }
  const STALE = { kind: 'timer', startTime: NOW - 900000, updatedAt: NOW - 300001 }

  it.each([
    ['reset while running', 'reset', { status: 'running' }, null, true],
    ['reset while idle', 'reset', { status: 'idle' }, null, false],
    ['toggle', 'toggle', { status: 'idle' }, FRESH, false],
    ['end in a running work phase', 'end', { status: 'running' }, null, true],
    ['end in a running rest phase', 'end', { status: 'running', mode: 'rest' }, null, false],
    ['start while a free timer runs', 'start', { status: 'idle' }, FRESH, true],
    ['start beside a stale timer record', 'start', { status: 'idle' }, STALE, false],
    ['start beside an unreadable timer record', 'start', { status: 'idle' }, '{oops', false],
  ])('%s brings the window forward first: %j', async (_, action, snapshot, record, forward) => {
    const bridge = await mainPage()
    if (record) localStorage.setItem('active_timer_state', typeof record === 'string' ? record : JSON.stringify(record))
    const { ran, registration } = pomodoro(snapshot)
    await bridge.registerTomatoTray(registration)
    shell.clearCalls()
    const done = bridge.handleTrayAction(action)
    if (forward) {
      await vi.advanceTimersByTimeAsync(119)
      expect(ran).toEqual([])
    }
    await vi.advanceTimersByTimeAsync(1)
    await done
    expect(ran).toEqual([action])
    expect(shell.commands().includes('activate_main_window_and_navigate')).toBe(forward)
  })

  it.each([
    ['', []],
    ['constructor', []],
    ['toString', []],
  ])('the action %j runs nothing', async (action, ran) => {
    const bridge = await mainPage()
    const page = pomodoro()
    await bridge.registerTomatoTray(page.registration)
    await bridge.handleTrayAction(action)
    expect(page.ran).toEqual(ran)
  })

  it('clicks that arrive while an action still waits on its question box are dropped', async () => {
    const bridge = await mainPage()
    const page = pomodoro({ status: 'running' })
    const boxes = []
    for (const name of ['reset', 'end']) {
      page.registration.actions[name] = vi.fn(() => new Promise((answer) => boxes.push(answer)))
    }
    await bridge.registerTomatoTray(page.registration)
    const first = bridge.handleTrayAction('reset')
    await vi.advanceTimersByTimeAsync(200)
    expect(boxes).toHaveLength(1)
    for (const again of ['reset', 'reset', 'end']) shell.emit('tray-action', again)
    await vi.advanceTimersByTimeAsync(1000)
    expect(boxes).toHaveLength(1)
    expect(console.info).toHaveBeenCalledWith('[tray] 上一个番茄钟操作尚未结束，已忽略:', 'end')

    // Once the box is answered, the next click asks again.
    boxes[0](true)
    await first
    const next = bridge.handleTrayAction('reset')
    await vi.advanceTimersByTimeAsync(200)
    expect(boxes).toHaveLength(2)
    boxes[1](false)
    await next
    expect(page.registration.actions.reset).toHaveBeenCalledTimes(2)
    expect(page.registration.actions.end).not.toHaveBeenCalled()
  })

  it('a failing page action is logged and the state is reported afterwards', async () => {
    const bridge = await mainPage()
    const page = pomodoro()
    page.registration.actions.start = () => {
      page.state.status = 'running'
      throw new Error('confirm refused')
    }
    await bridge.registerTomatoTray(page.registration)
    await bridge.handleTrayAction('start')
    expect(console.error).toHaveBeenCalledWith('[tray] 执行托盘动作失败:', 'start', expect.any(Error))
    expect(reports().at(-1).status).toBe('running')
  })
})
