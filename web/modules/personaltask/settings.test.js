import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useConfigStore } from '@/core/stores/config.js'
import { setStoreApi } from '@/core/stores/services.js'
import { loadTaskSettings } from './settings.js'

// The service's two reads, each answering after its own promise is resolved by the test.
function fakeApi(entryStyle = 'FULL') {
  const read = (data) => vi.fn(async () => ({ data: typeof data === 'function' ? data() : data, message: '' }))
  const api = {
    mconfig: {
      tavikConfig: { getMyConfig: read(() => ({ entryStyle })) },
      featureConfig: { getMyConfig: read([]) },
    },
  }
  setStoreApi(api)
  return api
}

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
})
afterEach(() => setStoreApi(null))

describe('loadTaskSettings', () => {
  it('sends one read of each kind for the forms of a page that ask together, and again after it settled', async () => {
    const api = fakeApi()
    const first = await Promise.all([loadTaskSettings(), loadTaskSettings(), loadTaskSettings()])
    expect(first.every((s) => s.entryStyle === 'FULL')).toBe(true)
    expect(api.mconfig.tavikConfig.getMyConfig).toHaveBeenCalledTimes(1)
    expect(api.mconfig.featureConfig.getMyConfig).toHaveBeenCalledTimes(1)

    // cached now: answered at once, refreshed once in the background for the three of them
    const refreshed = []
    const again = await Promise.all(
      [1, 2, 3].map(() => loadTaskSettings({ onRefreshed: (fresh) => refreshed.push(fresh.entryStyle) })),
    )
    expect(again.map((s) => s.entryStyle)).toEqual(['FULL', 'FULL', 'FULL'])
    await vi.waitFor(() => expect(refreshed).toEqual(['FULL', 'FULL', 'FULL']))
    expect(api.mconfig.tavikConfig.getMyConfig).toHaveBeenCalledTimes(2)

    // a later page open reads again: nothing is shared past a settled read
    await loadTaskSettings({ onRefreshed: (fresh) => refreshed.push(fresh.entryStyle) })
    await vi.waitFor(() => expect(refreshed).toHaveLength(4))
    expect(api.mconfig.tavikConfig.getMyConfig).toHaveBeenCalledTimes(3)
    expect(useConfigStore().getTavikConfig.entryStyle).toBe('FULL')
  })
})
