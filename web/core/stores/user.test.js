import { describe, it, expect, beforeEach } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useUserStore } from './user.js'
import { CLEAR_REASON } from './clear-app-cache.js'
import { useCache, getToken } from '../cache/index.js'

const { wsCache } = useCache()
const freshStore = () => {
  setActivePinia(createPinia())
  return useUserStore()
}

const record = {
  id: 7,
  account: 'ann',
  name: 'Ann',
  token: 'tok',
  forceChangePasswordFlag: 'NO',
  menuPermission: [{ path: '/a' }],
  buttonPermission: ['system:user:add'],
  extra: 'kept',
}

beforeEach(() => localStorage.clear())

describe('user store', () => {
  it('starts empty without a cached record', () => {
    expect(freshStore().$state).toEqual({
      account: '',
      name: '',
      forceChangePasswordFlag: '',
      id: '',
      token: '',
      buttonPermission: [],
      menuPermission: [],
    })
  })

  it('setUserAction copies the fields and caches the whole record and the token', () => {
    const user = freshStore()
    user.setUserAction(record)
    expect(user.getAccount).toBe('ann')
    expect(user.id).toBe('7')
    expect(wsCache.get('CorvinbaseUser')).toEqual(record)
    expect(getToken()).toBe('tok')
    expect(freshStore().buttonPermission).toEqual(['system:user:add'])
  })

  it('takes only fields of the right type from the cache', () => {
    wsCache.set('CorvinbaseUser', { account: 5, name: 'Bo', menuPermission: 'x', buttonPermission: ['a'] })
    const user = freshStore()
    expect([user.account, user.name, user.menuPermission, user.buttonPermission]).toEqual(['', 'Bo', [], ['a']])
  })

  it('clear empties the storage as at sign-out and the state', () => {
    const user = freshStore()
    user.setUserAction(record)
    localStorage.setItem('TAVIK_REMEMBERED_CREDENTIALS_V1', '{"v":1,"u":"YW5u","p":""}')
    localStorage.setItem('dn_draft:ann:2024-05-01', '{"content":"x"}')
    const removed = user.clear()
    expect(removed).toContain('CorvinbaseUser')
    expect(removed).toContain('dn_draft:ann:2024-05-01')
    expect(Object.keys(localStorage)).toEqual(['TAVIK_REMEMBERED_CREDENTIALS_V1'])
    expect(user.account).toBe('')
  })

  it('clear after an expired session keeps the draft and the running timer', () => {
    const user = freshStore()
    user.setUserAction(record)
    localStorage.setItem('dn_draft:ann:2024-05-01', '{"content":"x"}')
    localStorage.setItem('active_timer_state', '{"kind":"timer"}')
    user.clear({ reason: CLEAR_REASON.SESSION_EXPIRED })
    expect(Object.keys(localStorage).sort()).toEqual(['active_timer_state', 'dn_draft:ann:2024-05-01'])
    expect(user.token).toBe('')
  })

  it('setAccount and setName change the names; resetState leaves storage alone', () => {
    const user = freshStore()
    user.setUserAction(record)
    user.setName('Annie')
    user.setAccount('annie')
    expect([user.getName, user.getAccount]).toEqual(['Annie', 'annie'])
    user.resetState()
    expect(user.getName).toBe('')
    expect(getToken()).toBe('tok')
  })
})
