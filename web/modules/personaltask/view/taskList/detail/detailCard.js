// What the detail card hands the parts it is drawn from (its header, its title, ...): the card's
// copy of the task, whether a request on it runs, how it saves, the task API and its look-ups.
import { inject, provide } from 'vue'

const DETAIL_CARD = Symbol('taskDetailCard')

/**
 * @param {{api: object, copy: import('vue').Ref<object>, busy: import('vue').Ref<boolean>,
 *   saving: ReturnType<typeof import('./useDetailSaving.js').useDetailSaving>,
 *   lookups: ReturnType<typeof import('./useDetailLookups.js').useDetailLookups>}} card
 */
export const provideDetailCard = (card) => provide(DETAIL_CARD, card)
export const useDetailCard = () => inject(DETAIL_CARD)
