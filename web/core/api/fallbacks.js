// The two habit operations that fall back to smaller requests when their batch request fails.
// The failed first request has already shown its toast; the fallback tries to fill the page anyway.
import dayjs from 'dayjs'
import { listOf } from '../utils/answer.js'

function today() {
  return dayjs().format('YYYY-MM-DD')
}

/**
 * `getAggregate` (date): the aggregate, else the active habits with their status of the day,
 * answered in an envelope shaped like the aggregate's.
 */
export function aggregateWithFallback(descriptor) {
  return (self, request, build) => {
    const aggregate = build(descriptor)
    return async (date) => {
      try {
        return await aggregate(date)
      } catch {
        const active = await self.listActive()
        const habits = listOf(active)
        if (habits.length === 0) return { data: { habits: [], dateStatus: {} }, message: '' }
        const ids = habits.map((habit) => habit.id).join(',')
        // The day's status lives on the check-in object (/habit/habitCheckin/getDateStatus).
        const status = await request.get({
          url: '/habit/habitCheckin/getDateStatus',
          params: { habitIds: ids, checkinDate: date || today() },
        })
        return { data: { habits, dateStatus: status?.data ?? {} }, message: '' }
      }
    }
  }
}

/**
 * `getSummaryBatch` (habitIds): the batch summary, else one `getSummary` per id, all at once; ids
 * whose request failed are missing from the answer.
 */
export function summaryBatchWithFallback(descriptor) {
  return (self, _request, build) => {
    const batch = build(descriptor)
    return async (habitIds) => {
      const text = Array.isArray(habitIds) ? habitIds.join(',') : String(habitIds ?? '')
      if (text.trim() === '') return { data: {}, message: '' }
      try {
        return await batch(text)
      } catch {
        const ids = text
          .split(',')
          .map((id) => id.trim())
          .filter(Boolean)
        const answers = await Promise.allSettled(ids.map((id) => self.getSummary(id)))
        const data = {}
        answers.forEach((answer, i) => {
          if (answer.status === 'fulfilled') data[ids[i]] = answer.value?.data || {}
        })
        return { data, message: '' }
      }
    }
  }
}
