import { afterEach, describe, expect, it, vi } from 'vitest'
import { setStoreApi, withStoreApi } from './services.js'

afterEach(() => setStoreApi(null))

describe('the API the stores call', () => {
  it('calls an installed API in the same turn', () => {
    const api = { ping: vi.fn(() => 'pong') }
    setStoreApi(api)
    expect(withStoreApi((installed) => installed.ping())).toBe('pong')
    expect(api.ping).toHaveBeenCalledTimes(1)
  })

  it('loads an API installed as a loader on the first call only, then calls it in the same turn', async () => {
    const api = { ping: vi.fn(() => 'pong') }
    const load = vi.fn(() => Promise.resolve(api))
    setStoreApi(load)
    expect(api.ping).not.toHaveBeenCalled()
    await expect(withStoreApi((installed) => installed.ping())).resolves.toBe('pong')
    expect(withStoreApi((installed) => installed.ping())).toBe('pong')
    expect(load).toHaveBeenCalledTimes(1)
  })

  it('tries the loader again after it failed (a chunk that could not be fetched)', async () => {
    const api = { ping: () => 'pong' }
    const load = vi.fn().mockRejectedValueOnce(new Error('offline')).mockResolvedValue(api)
    setStoreApi(load)
    await expect(withStoreApi((installed) => installed.ping())).rejects.toThrow('offline')
    await expect(withStoreApi((installed) => installed.ping())).resolves.toBe('pong')
  })

  it.each([
    ['nothing installed', null],
    ['an emptied API', undefined],
  ])('fails like an unreachable service with %s', (_, api) => {
    setStoreApi(api)
    expect(() => withStoreApi(() => 'never')).toThrow('接口尚未就绪')
  })
})
