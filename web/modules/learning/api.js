// The learning pages' own helpers over their API objects.
import { apiOf } from '@/core/api'

/** The data of an answer as a list ([] otherwise). */
export const listOf = (answer) => (Array.isArray(answer?.data) ? answer.data : [])

/** The set of starred item ids ([] on failure). */
export async function loadFavoriteIds() {
  try {
    return new Set(listOf(await apiOf('learning', 'learningFavorite').favoriteItemIds()).map(String))
  } catch {
    return new Set()
  }
}
