import { describe, expect, it, vi } from 'vitest'

const calls = []
vi.mock('@/core/request', () => {
  const record = (verb) => async (options) => {
    calls.push([verb, options])
    return { data: null, message: '' }
  }
  return {
    request: {
      get: record('get'),
      post: record('post'),
      put: record('put'),
      delete: record('delete'),
      upload: record('upload'),
      download: record('download'),
    },
  }
})

const { defineApi, get, put } = await import('./define.js')
const { apiOf, api } = await import('./index.js')
const task = apiOf('personaltask', 'task')
const statisticTaskLog = apiOf('statistic', 'taskLog')

describe('the published API', () => {
  it.each([
    [(o) => o.listByYear(2026), ['get', { url: '/anniversary/anniversary/listByYear', params: { year: 2026 } }]],
    [(o) => o.page({ pageNum: 1 }), ['get', { url: '/anniversary/anniversary/page', params: { pageNum: 1 } }]],
    [(o) => o.pin('a1', 'YES'), ['put', { url: '/anniversary/anniversary/a1/pin', params: { flag: 'YES' } }]],
  ])('defineApi builds a feature object over the shared request (%#)', async (run, expected) => {
    calls.length = 0
    const anniversary = defineApi(
      '/anniversary/anniversary/',
      { listByYear: get('listByYear', 'year'), pin: put('{id}/pin', 'id flag', { query: 'flag' }) },
      { template: true },
    )
    await run(anniversary)
    expect(calls).toEqual([expected])
  })

  it('exports objects by name and finds them by module and entity', () => {
    expect(task).toBe(api.personaltask.task)
    expect(statisticTaskLog.serveUrl).toBe('/statistic/taskLog/')
    expect(apiOf('personaltask', 'task')).toBe(api.personaltask.task)
    expect(apiOf('personaltask', 'toString')).toBeUndefined()
  })
})
