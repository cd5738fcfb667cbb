import { describe, it, expect, vi, beforeEach, afterEach } from 'vitest'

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
    expect(errors.mock.calls.map((c) => c[0])).toEqual(['监听 show-custom-reminder-dialog 事件失败:', '监听 navigate-to 事件失败:'])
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
