// The holiday calendar of the service: rest days and make-up working days per year.
import { defineApi, del, get, post, put } from '@/core/api'

export const holidayApi = defineApi('/system/holiday/', {
  listByYear: get('list', 'year'),
  getDay: get('day', 'date'),
  // start and end are "YYYY-MM-DD", both days included, at most 62 days apart
  getCalendar: get('calendar', 'start end'),
  listYears: get('years'),
  init: get('init'),
  add: post('', 'data'),
  modify: put('', 'data'),
  remove: del('{id}', 'id'),
  batchImport: post('batchImport', 'data'),
})

/** The day rows of `getCalendar`, for the calendars' holiday loaders. */
export async function fetchHolidayDays(start, end) {
  const answer = await holidayApi.getCalendar(start, end)
  return { days: Array.isArray(answer?.data?.days) ? answer.data.days : [] }
}
