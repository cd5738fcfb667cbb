import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createFakeTransport } from './testing/fake-transport.js'

vi.mock('./toast.js', () => ({ showToast: vi.fn() }))

const { service, request, onSessionExpired } = await import('./index.js')
const { showToast } = await import('./toast.js')
const { useCache, TOKEN_KEY, USER_KEY } = await import('@/core/cache')

describe('the wired client', () => {
  let reload
  beforeEach(() => {
    localStorage.clear()
    vi.useFakeTimers()
    showToast.mockClear()
    reload = vi.spyOn(window.location, 'reload').mockImplementation(() => {})
  })
  afterEach(() => {
    vi.useRealTimers()
    reload.mockRestore()
  })

  it('sends the stored token and, on a 401, clears the session, tells listeners and reloads 2 s later', async () => {
    const { wsCache } = useCache()
    wsCache.set(TOKEN_KEY, 'stored-token')
    wsCache.set(USER_KEY, { id: 'u1', account: 'ann' })
    localStorage.setItem('active_timer_state', JSON.stringify({ kind: 'timer', startTime: '2026-12-14 09:00:00' }))
    const transport = createFakeTransport(() => ({ status: 401, data: { message: 'expired' } }))
    service.defaults.adapter = transport.adapter
    const closed = vi.fn()
    const off = onSessionExpired(closed)

    await expect(request.get({ url: '/system/user/getUser' })).rejects.toThrow()

    expect(transport.sent[0].headers['X-Token']).toBe('stored-token')
    // said at once, not held for a page's own text: the page reloads
    expect(showToast.mock.calls).toEqual([['warning', '未登录或会话超时，请重新登录', { generic: false }]])
    expect(wsCache.get(TOKEN_KEY)).toBeNull()
    expect(wsCache.get(USER_KEY)).toBeNull()
    expect(localStorage.getItem('active_timer_state')).not.toBeNull()
    expect(closed).toHaveBeenCalledTimes(1)
    vi.advanceTimersByTime(1999)
    expect(reload).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(reload).toHaveBeenCalledTimes(1)
    off()
  })
})
