// The daily notes of the signed-in user: one note per day, by day and by range, and the days
// that have one. The review pages read the notes of their window through `listByRange`.
import { defineApi, get, post } from '@/core/api'

export const noteApi = defineApi('/dailyNote/note/', {
  getByDate: get('getByDate', 'date'),
  // Saved quietly: the editor shows its own state instead of the service's message.
  save: post('save', 'data', { fixedParams: { showInfo: false } }),
  listByRange: get('listByRange', 'start end source'),
  listMarked: get('listMarked', 'start end'),
})
