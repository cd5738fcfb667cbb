import { describe, expect, it } from 'vitest'
import { ownerFromRoute, ownerListHooks } from './parentFilter.js'

describe('the owner a parameter list keeps to', () => {
  it.each([
    [{ query: { id: 'job-1' } }, 'job-1'],
    [{ query: { id: ['job-2', 'job-3'] } }, 'job-2'],
    [{ query: { id: 7 } }, '7'],
    [{ query: {} }, ''],
    [null, ''],
  ])('address %j names %j', (route, owner) => {
    expect(ownerFromRoute(route)).toBe(owner)
  })

  it.each([
    ['the address', { query: { id: 'job-1' } }, {}, 'job-1'],
    ["an enclosing page's filter before the address", { query: { id: 'job-1' } }, { id: 'job-9' }, 'job-9'],
    ['neither: the filter stays as it was', { query: {} }, {}, 'kept'],
  ])('before a load, %s fills the parent field', (_what, route, commonParam, expected) => {
    const list = { queryCondition: { job: 'kept' } }
    ownerListHooks('job').beforeInit.call(list, undefined, { route, commonParam })
    expect(list.queryCondition.job).toBe(expected)
  })
})
