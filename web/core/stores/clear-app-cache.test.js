import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest'
import { clearAppCache, CLEAR_REASON } from './clear-app-cache.js'

const KEYS = [
  'CorvinbaseToken',
  'CorvinbaseUser',
  'lang',
  'TAVIK_ONBOARDING_V1',
  'TAVIK_ONBOARDING_ELIGIBLE_V1',
  'TAVIK_REMEMBERED_CREDENTIALS_V1',
  '/system/user/table',
  'dn_draft:ann:2024-05-01',
  'dn_prev:ann:2024-05-01',
  'active_timer_state',
  'tomatoClockSettings',
]

beforeEach(() => {
  localStorage.clear()
  sessionStorage.clear()
  for (const key of KEYS) localStorage.setItem(key, '1')
  sessionStorage.setItem('cramSession_7', '{}')
})
afterEach(() => vi.restoreAllMocks())

const remaining = () => Object.keys(localStorage).sort()

describe('clearAppCache', () => {
  it.each([
    ['sign-out', undefined, ['TAVIK_ONBOARDING_ELIGIBLE_V1', 'TAVIK_ONBOARDING_V1', 'TAVIK_REMEMBERED_CREDENTIALS_V1']],
    [
      'an expired session',
      { reason: CLEAR_REASON.SESSION_EXPIRED },
      [
        'TAVIK_ONBOARDING_ELIGIBLE_V1',
        'TAVIK_ONBOARDING_V1',
        'TAVIK_REMEMBERED_CREDENTIALS_V1',
        'active_timer_state',
        'dn_draft:ann:2024-05-01',
        'dn_prev:ann:2024-05-01',
      ],
    ],
  ])('after %s keeps %j and answers the removed keys', (_, options, kept) => {
    const removed = clearAppCache(options)
    expect(remaining()).toEqual(kept)
    expect(removed.sort()).toEqual(KEYS.filter((k) => !kept.includes(k)).sort())
    expect(sessionStorage.getItem('cramSession_7')).toBe('{}')
  })

  it('removes three of token, language, onboarding and a column key', () => {
    localStorage.clear()
    for (const key of ['CorvinbaseToken', 'lang', 'TAVIK_ONBOARDING_V1', '/a/table']) localStorage.setItem(key, 'x')
    expect(clearAppCache().sort()).toEqual(['/a/table', 'CorvinbaseToken', 'lang'])
  })

  it('answers an empty list without storage', () => {
    vi.spyOn(window, 'localStorage', 'get').mockReturnValue(undefined)
    expect(clearAppCache()).toEqual([])
  })

  it('removes nothing when the keys cannot be listed', () => {
    const items = new Map([['lang', '1']])
    const broken = {
      get length() {
        throw new Error('denied')
      },
      key: () => null,
      getItem: (k) => items.get(k) ?? null,
      setItem: (k, v) => items.set(k, v),
      removeItem: (k) => items.delete(k),
    }
    vi.spyOn(window, 'localStorage', 'get').mockReturnValue(broken)
    expect(clearAppCache()).toEqual([])
    expect(items.has('lang')).toBe(true)
  })

  it('goes on past a key that cannot be removed', () => {
    const items = new Map([
      ['a', '1'],
      ['stuck', '1'],
      ['b', '1'],
    ])
    const storage = {
      get length() {
        return items.size
      },
      key: (i) => Array.from(items.keys())[i] ?? null,
      getItem: (k) => items.get(k) ?? null,
      setItem: (k, v) => items.set(k, v),
      removeItem: (k) => {
        if (k === 'stuck') throw new Error('locked')
        items.delete(k)
      },
    }
    vi.spyOn(window, 'localStorage', 'get').mockReturnValue(storage)
    expect(clearAppCache()).toEqual(['a', 'b'])
    expect(Array.from(items.keys())).toEqual(['stuck'])
  })
})
