// Loading, failure and retry of the three cards of today's figures, through the page load: a card
// asks again in place when its kept desktop is shown again (a Pomodoro or a check-in made meanwhile
// shows), and a failed card loads again when shown again or when the service is back.
import { computed, onMounted, ref } from 'vue'
import { usePageLoad } from '@/core/composables/usePageLoad.js'

export const CARD_STATE = Object.freeze({ LOADING: 'loading', FAILED: 'failed', LOADED: 'loaded' })

/** `load` answers the card's figures; `reload` runs it again. */
export function useTodayCard(load) {
  const figures = ref(null)
  const page = usePageLoad({ reload: () => reload() })
  function reload() {
    return page.load('figures', async (current) => {
      const answer = await load()
      if (current()) figures.value = answer
    })
  }
  const state = computed(() => {
    if (page.failed.figures && !page.loading.figures) return CARD_STATE.FAILED
    return page.pending('figures') ? CARD_STATE.LOADING : CARD_STATE.LOADED
  })
  onMounted(reload)
  return { state, figures, reload }
}
