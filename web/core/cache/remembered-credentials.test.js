import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest'
import { Base64 } from 'js-base64'
import {
  readRememberedCredentials,
  saveRememberedCredentials,
  clearRememberedCredentials,
  REMEMBERED_CREDENTIALS_KEY,
} from './index.js'

const encode = (text) => Base64.encode(encodeURIComponent(text))
const stored = () => localStorage.getItem(REMEMBERED_CREDENTIALS_KEY)

beforeEach(() => localStorage.clear())
afterEach(() => vi.restoreAllMocks())

describe('remembered sign-in', () => {
  it('keeps the account and never the password', () => {
    expect(saveRememberedCredentials('张三@home', 's3cret!')).toBe(true)
    expect(stored()).not.toContain(encode('s3cret!'))
    expect(JSON.parse(stored())).toEqual({ v: 1, u: encode('张三@home'), p: '' })
    expect(readRememberedCredentials()).toEqual({ account: '张三@home', password: '' })
  })

  it('rewrites a record that an older version stored with a password', () => {
    localStorage.setItem(REMEMBERED_CREDENTIALS_KEY, JSON.stringify({ v: 1, u: encode('ann'), p: encode('pw') }))
    expect(readRememberedCredentials()).toEqual({ account: 'ann', password: '' })
    expect(JSON.parse(stored()).p).toBe('')
  })

  it.each([
    ['not JSON', '{oops'],
    ['another version', JSON.stringify({ v: 2, u: encode('ann'), p: '' })],
    ['no account', JSON.stringify({ v: 1, p: '' })],
    ['an empty account', JSON.stringify({ v: 1, u: encode(''), p: '' })],
    ['an account that does not decode', JSON.stringify({ v: 1, u: Base64.encode('%E4%'), p: '' })],
  ])('removes an entry with %s', (_, text) => {
    localStorage.setItem(REMEMBERED_CREDENTIALS_KEY, text)
    expect(readRememberedCredentials()).toBeNull()
    expect(stored()).toBeNull()
  })

  it('forgets on request and refuses an empty account', () => {
    saveRememberedCredentials('ann', 'x')
    clearRememberedCredentials()
    expect(readRememberedCredentials()).toBeNull()
    expect(saveRememberedCredentials('', 'x')).toBe(false)
  })

  it('does nothing without storage', () => {
    vi.spyOn(window, 'localStorage', 'get').mockReturnValue(undefined)
    expect(saveRememberedCredentials('ann', 'x')).toBe(false)
    expect(readRememberedCredentials()).toBeNull()
    expect(() => clearRememberedCredentials()).not.toThrow()
  })
})
