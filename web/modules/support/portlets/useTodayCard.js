// Loading, failure and retry of the three cards of today's figures. A failed card loads again when
// shown again or when the service is back.
import { onMounted, ref } from 'vue'
import { useLoadRecovery } from '@/core/composables/useLoadRecovery.js'

export const CARD_STATE = Object.freeze({ LOADING: 'loading', FAILED: 'failed', LOADED: 'loaded' })

/** `load` answers the card's figures; `reload` runs it again. */
export function useTodayCard(load) {
  const state = ref(CARD_STATE.LOADING)
  const figures = ref(null)
  async function reload() {
    state.value = CARD_STATE.LOADING
    try {
      figures.value = await load()
      state.value = CARD_STATE.LOADED
    } catch {
      state.value = CARD_STATE.FAILED
    }
  }
  onMounted(reload)
  useLoadRecovery(() => state.value === CARD_STATE.FAILED, reload)
  return { state, figures, reload }
}
