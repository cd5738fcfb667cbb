// The personal settings as the task pages read them: cached settings at once (refreshed in the
// background), else loaded from the service first. The forms of one page (add, modify, the page
// itself) ask together: they share one read in flight instead of each sending its own.
import { useConfigStore } from '@/core/stores/config.js'

const inFlight = new WeakMap() // config store -> { refresh, load }

function shared(config, kind, read) {
  const reads = inFlight.get(config) ?? {}
  inFlight.set(config, reads)
  reads[kind] ??= read().finally(() => (reads[kind] = null))
  return reads[kind]
}

/**
 * Resolves the settings record. `onRefreshed` gets the newer record after a background reload
 * of cached settings (its failure is ignored).
 */
export async function loadTaskSettings({ onRefreshed } = {}) {
  const config = useConfigStore()
  const cached = config.getTavikConfig
  if (cached && config.featureMap) {
    shared(config, 'refresh', () => config.refreshCache())
      .then((fresh) => fresh && onRefreshed?.(fresh))
      .catch(() => {})
    return cached
  }
  const loaded = await shared(config, 'load', () => config.refreshConfig())
  if (!loaded) throw new Error('个人设置不可用')
  return loaded
}
