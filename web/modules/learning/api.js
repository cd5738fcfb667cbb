// The learning API objects of the shared endpoint table, under short names.
import { api } from '@/core/api'

export const seriesApi = api.learning.learningSeries
export const itemApi = api.learning.learningItem
export const noteApi = api.learning.learningItemNote
export const favoriteApi = api.learning.learningFavorite
export const groupApi = api.learning.learningFavoriteGroup
export const reviewApi = api.learning.learningReviewSchedule

/** The data of an answer as a list ([] otherwise). */
export const listOf = (answer) => (Array.isArray(answer?.data) ? answer.data : [])

/** The set of starred item ids ([] on failure). */
export async function loadFavoriteIds() {
  try {
    return new Set(listOf(await favoriteApi.favoriteItemIds()).map(String))
  } catch {
    return new Set()
  }
}
