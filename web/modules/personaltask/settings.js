// The personal settings as the task pages read them: cached settings at once (refreshed in the
// background), else loaded from the service first.
import { useConfigStore } from '@/core/stores/config.js'

/**
 * Resolves the settings record. `onRefreshed` gets the newer record after a background reload
 * of cached settings (its failure is ignored).
 */
export async function loadTaskSettings({ onRefreshed } = {}) {
  const config = useConfigStore()
  const cached = config.getTavikConfig
  if (cached && config.featureMap) {
    config
      .refreshCache()
      .then((fresh) => fresh && onRefreshed?.(fresh))
      .catch(() => {})
    return cached
  }
  const loaded = await config.refreshConfig()
  if (!loaded) throw new Error('个人设置不可用')
  return loaded
}
