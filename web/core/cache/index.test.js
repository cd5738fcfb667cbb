import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest'
import {
  useCache,
  readRaw,
  writeRaw,
  readRawJson,
  writeRawJson,
  removeRaw,
  listStorageKeys,
  getToken,
  setToken,
  getCachedUser,
  cachedUserPart,
  describeStorageKey,
  TOKEN_KEY,
  USER_KEY,
  IS_DARK_KEY,
  CURRENT_SIZE_KEY,
  ONBOARDING_KEY,
  ACTIVE_TIMER_STATE_KEY,
  dailyNoteDraftKey,
  tableColumnsKey,
} from './index.js'

beforeEach(() => {
  localStorage.clear()
  sessionStorage.clear()
})

afterEach(() => {
  vi.restoreAllMocks()
})

describe('useCache', () => {
  it('round-trips JSON values and answers null for a missing key', () => {
    const { wsCache } = useCache()
    wsCache.set('layout', 'topLeft')
    wsCache.set(TOKEN_KEY, 'abc')
    wsCache.set(USER_KEY, { id: 1, account: 'ann' })
    expect(wsCache.get('layout')).toBe('topLeft')
    expect(wsCache.get(TOKEN_KEY)).toBe('abc')
    expect(wsCache.get(USER_KEY)).toEqual({ id: 1, account: 'ann' })
    expect(wsCache.get('nothing-here')).toBeNull()
    wsCache.delete('layout')
    expect(wsCache.get('layout')).toBeNull()
  })

  it.each([
    ['unparsable text', 'layout', '{not json'],
    ['a bare value without the cache wrapper', 'layout', '"classic"'],
    ['a wrapper whose inner value is not JSON', 'layout', JSON.stringify({ c: 1, e: 9e15, v: '{broken' })],
    ['a boolean key holding text', IS_DARK_KEY, JSON.stringify({ c: 1, e: 9e15, v: JSON.stringify('yes') })],
    ['a size outside the list', CURRENT_SIZE_KEY, JSON.stringify({ c: 1, e: 9e15, v: JSON.stringify('huge') })],
    ['a user record that is a list', USER_KEY, JSON.stringify({ c: 1, e: 9e15, v: JSON.stringify([1, 2]) })],
  ])('reads %s as nothing stored', (_, key, raw) => {
    localStorage.setItem(key, raw)
    expect(useCache().wsCache.get(key)).toBeNull()
  })

  it('reads nothing and ignores writes when storage cannot be reached', () => {
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new Error('SecurityError')
    })
    const { wsCache } = useCache()
    expect(() => wsCache.set('layout', 'top')).not.toThrow()
    expect(wsCache.get('layout')).toBeNull()
    expect(wsCache.isSupported()).toBe(false)
    expect(getToken()).toBe('')
    expect(readRaw('x')).toBeNull()
    expect(writeRaw('x', '1')).toBe(false)
    expect(listStorageKeys()).toBeNull()
  })

  it('ignores a write that the storage refuses and keeps reading what is there', () => {
    const items = new Map([['layout', JSON.stringify({ c: 1, e: 9e15, v: JSON.stringify('classic') })]])
    const full = {
      get length() {
        return items.size
      },
      key: (i) => Array.from(items.keys())[i] ?? null,
      getItem: (k) => (items.has(k) ? items.get(k) : null),
      setItem: () => {
        const error = new Error('full')
        error.code = 22
        throw error
      },
      removeItem: (k) => items.delete(k),
    }
    vi.spyOn(window, 'localStorage', 'get').mockReturnValue(full)
    const { wsCache } = useCache()
    expect(() => wsCache.set('layout', 'top')).not.toThrow()
    expect(writeRawJson('k', { a: 1 })).toBe(false)
    expect(wsCache.get('layout')).toBe('classic')
    expect(readRaw('k')).toBeNull()
  })
})

describe('a part of the cached user', () => {
  it('is parsed once however often it is asked, and again when the stored user changes or leaves', () => {
    const { wsCache } = useCache()
    wsCache.set(USER_KEY, { id: 1, account: 'ann', buttonPermission: ['a:b:add'] })
    const codes = cachedUserPart((user) => user?.buttonPermission)
    const parse = vi.spyOn(JSON, 'parse')
    // a table of rows asking for the codes at each button
    for (let i = 0; i < 50; i++) expect(codes()).toEqual(['a:b:add'])
    expect(parse.mock.calls.length).toBeLessThanOrEqual(2)
    wsCache.set(USER_KEY, { id: 1, account: 'ann', buttonPermission: ['a:b:remove'] })
    expect(codes()).toEqual(['a:b:remove'])
    wsCache.delete(USER_KEY)
    expect(codes()).toBeUndefined()
  })
})

describe('session helpers', () => {
  it('answers "" without a token and the token once set', () => {
    expect(getToken()).toBe('')
    setToken('t-1')
    expect(getToken()).toBe('t-1')
    expect(getCachedUser()).toBeNull()
  })
})

describe('raw entries', () => {
  it('writes and reads raw text and JSON', () => {
    expect(writeRaw('taskDetailPaneWidth', 420)).toBe(true)
    expect(readRaw('taskDetailPaneWidth')).toBe('420')
    expect(writeRawJson(ACTIVE_TIMER_STATE_KEY, { kind: 'timer', updatedAt: 1 })).toBe(true)
    expect(readRawJson(ACTIVE_TIMER_STATE_KEY)).toEqual({ kind: 'timer', updatedAt: 1 })
    expect(removeRaw(ACTIVE_TIMER_STATE_KEY)).toBe(true)
    expect(readRawJson(ACTIVE_TIMER_STATE_KEY)).toBeNull()
  })

  it.each([
    [ONBOARDING_KEY, '{"v":2,"accounts":{}}'],
    [ONBOARDING_KEY, 'oops'],
    [ACTIVE_TIMER_STATE_KEY, '{"kind":"stopwatch"}'],
    [dailyNoteDraftKey('ann', '2024-05-01'), '{"content":5}'],
    [tableColumnsKey('/system/user'), '["name",3]'],
  ])('reads %s holding %s as nothing stored', (key, raw) => {
    localStorage.setItem(key, raw)
    expect(readRawJson(key)).toBeNull()
  })

  it('lists every key', () => {
    localStorage.setItem('a', '1')
    localStorage.setItem('b', '2')
    expect(listStorageKeys().sort()).toEqual(['a', 'b'])
  })
})

describe('describeStorageKey', () => {
  it.each([
    [TOKEN_KEY, 'cache'],
    ['dn_draft:ann:2024-05-01', 'rawJson'],
    ['/system/user/table', 'rawJson'],
    ['reviewCelebrationShown_Wed May 01 2024', 'session'],
    ['cramSession_7', 'sessionJson'],
    ['/table', null],
    ['somebody-else', null],
  ])('%s is %s', (key, kind) => {
    expect(describeStorageKey(key)?.kind ?? null).toBe(kind)
  })
})
