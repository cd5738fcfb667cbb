import { describe, it, expect, vi, beforeEach, afterEach } from 'vitest'
import { START_LOCATION } from 'vue-router'

const listeners = new Map()
const refused = new Set()
vi.mock('@/core/native', () => ({
  isInShell: () => true,
  listen: vi.fn(async (event, handler) => {
    if (refused.has(event)) throw new Error(`event.listen not allowed by ACL`)
    listeners.set(event, handler)
    return () => listeners.delete(event)
  }),
}))

const { connectShell, startShellBridges, SHOW_CUSTOM_REMINDER_EVENT } = await import('./shell.js')

describe('shell connections', () => {
  let router
  let openCustomReminder
  let errors
  const tabs = [{ path: '/tool/tomatoClock', query: { taskId: '9' } }]

  beforeEach(() => {
    listeners.clear()
    refused.clear()
    router = { push: vi.fn(() => Promise.resolve()) }
    openCustomReminder = vi.fn()
    errors = vi.spyOn(console, 'error').mockImplementation(() => {})
  })
  afterEach(() => {
    errors.mockRestore()
    delete window.__showCustomReminderDialog
  })

  it.each([
    ['/tool/tomatoClock?autostart=1', '/tool/tomatoClock?autostart=1'],
    ['/tool/tomatoClock', { path: '/tool/tomatoClock', query: { taskId: '9' } }],
    [{ payload: '/goal/goal' }, '/goal/goal'],
  ])('navigate-to %j goes to %j', async (payload, target) => {
    await connectShell({ router, getVisitedViews: () => tabs, openCustomReminder })
    listeners.get('navigate-to')(payload)
    expect(router.push).toHaveBeenCalledWith(target)
  })

  it('holds a navigate-to that arrives during the first navigation until that one is done', async () => {
    let finishFirst
    const first = new Promise((resolve) => (finishFirst = resolve))
    const starting = { ...router, currentRoute: { value: START_LOCATION }, isReady: () => first }
    await connectShell({ router: starting, getVisitedViews: () => tabs, openCustomReminder })
    listeners.get('navigate-to')('/goal/goal')
    await Promise.resolve()
    expect(starting.push).not.toHaveBeenCalled()
    finishFirst()
    await vi.waitFor(() => expect(starting.push).toHaveBeenCalledWith('/goal/goal'))
  })

  it('ignores an empty navigate-to payload', async () => {
    await connectShell({ router, getVisitedViews: () => tabs, openCustomReminder })
    listeners.get('navigate-to')('')
    expect(router.push).not.toHaveBeenCalled()
  })

  it('opens the custom reminder dialog from the global, the DOM event and the native event', async () => {
    await connectShell({ router, getVisitedViews: () => [], openCustomReminder })
    window.__showCustomReminderDialog()
    window.dispatchEvent(new Event(SHOW_CUSTOM_REMINDER_EVENT))
    listeners.get('show-custom-reminder-dialog')()
    expect(openCustomReminder).toHaveBeenCalledTimes(3)
  })

  it('logs refused subscriptions and carries on', async () => {
    refused.add('navigate-to')
    refused.add('show-custom-reminder-dialog')
    await connectShell({ router, getVisitedViews: () => [], openCustomReminder })
    expect(errors.mock.calls.map((c) => c[0])).toEqual([
      '监听 show-custom-reminder-dialog 事件失败:',
      '监听 navigate-to 事件失败:',
    ])
    window.__showCustomReminderDialog()
    expect(openCustomReminder).toHaveBeenCalledOnce()
  })

  it('starts the bridges and logs each failure on its own', async () => {
    const initTrayBridge = vi.fn()
    await startShellBridges({
      updater: () => Promise.reject(new Error('missing')),
      tray: () => Promise.resolve({ initTrayBridge }),
    })
    expect(initTrayBridge).toHaveBeenCalledOnce()
    expect(errors.mock.calls.map((c) => c[0])).toEqual(['初始化更新器桥接失败:'])
  })
})

describe('root connections', async () => {
  const { connectRoot } = await import('./root.js')

  it('connects the shell hooks while the first navigation is still pending, the stream after it', async () => {
    listeners.clear()
    let finishFirstNavigation
    const ready = new Promise((resolve) => {
      finishFirstNavigation = resolve
    })
    const router = {
      isReady: () => ready,
      currentRoute: { value: { path: '/desktop/index' } },
      push: vi.fn(() => Promise.resolve()),
    }
    const sse = { connect: vi.fn() }
    const openCustomReminder = vi.fn()
    const tray = vi.fn(async () => ({ initTrayBridge: vi.fn() }))
    const settled = connectRoot({ router, sse, getVisitedViews: () => [], openCustomReminder, loaders: { tray } })
    await vi.waitFor(() => expect(listeners.has('navigate-to')).toBe(true))
    // A tray "自定义..." and a quick start during the first page load both land.
    window.__showCustomReminderDialog()
    listeners.get('show-custom-reminder-dialog')()
    listeners.get('navigate-to')('/tool/tomatoClock?autostart=1')
    expect(openCustomReminder).toHaveBeenCalledTimes(2)
    expect(router.push).toHaveBeenCalledWith('/tool/tomatoClock?autostart=1')
    expect(tray).toHaveBeenCalled()
    expect(sse.connect).not.toHaveBeenCalled()
    finishFirstNavigation()
    await settled
    expect(sse.connect).toHaveBeenCalledTimes(1)
    delete window.__showCustomReminderDialog
  })

  it('opens no stream in a pop-up window and connects no shell hooks outside the shell', async () => {
    listeners.clear()
    const sse = { connect: vi.fn() }
    const router = { isReady: () => Promise.resolve(), currentRoute: { value: { path: '/notification' } } }
    await connectRoot({
      router,
      sse,
      getVisitedViews: () => [],
      openCustomReminder: vi.fn(),
      loaders: {},
      inShell: () => false,
    })
    expect(sse.connect).not.toHaveBeenCalled()
    expect(listeners.size).toBe(0)
  })
})
