// The learning pages' own helpers over their API objects.
import { apiOf } from '@/core/api'
import { listOf } from '@/core/utils/answer.js'

/** The set of starred item ids ([] on failure). */
export async function loadFavoriteIds() {
  try {
    return new Set(listOf(await apiOf('learning', 'learningFavorite').favoriteItemIds()).map(String))
  } catch {
    return new Set()
  }
}
