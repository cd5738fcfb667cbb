// The anniversaries of the signed-in user.
import { defineApi, get, put } from '@/core/api'

export const anniversaryApi = defineApi(
  '/anniversary/anniversary/',
  {
    listUpcoming: get('listUpcoming'),
    listArchived: get('list', 'status="ARCHIVED"'),
    changeStatus: put('{id}/changeStatus', 'id status', { query: 'status' }),
    batchUpdateOrder: put('batchUpdateOrder', 'data'),
  },
  { template: true },
)
