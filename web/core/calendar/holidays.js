// The holiday calendar's day rows for the calendars' holiday marks and the first-occurrence rules.
import { apiOf } from '@/core/api'

/** The day rows of `getCalendar` between two "YYYY-MM-DD" days ([] when the answer has none). */
export async function fetchHolidayDays(start, end) {
  const answer = await apiOf('calendar', 'holiday').getCalendar(start, end)
  return { days: Array.isArray(answer?.data?.days) ? answer.data.days : [] }
}
