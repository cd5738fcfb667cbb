import { describe, it, expect, beforeEach } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useNotificationStore } from './notification.js'

beforeEach(() => setActivePinia(createPinia()))

describe('notification store', () => {
  it('counts unread messages and never goes below zero', () => {
    const store = useNotificationStore()
    expect(store.getUnreadMessageCount).toBe(0)
    store.setUnreadMessageCount(3)
    store.increaseUnreadMessageCount()
    expect(store.getUnreadMessageCount).toBe(4)
    store.setUnreadMessageCount(0)
    store.decreaseUnreadMessageCount()
    expect(store.getUnreadMessageCount).toBe(0)
  })

  it.each([
    [5, 5],
    ['7', 7],
    [-2, 0],
    ['abc', 0],
    [null, 0],
  ])('setUnreadMessageCount(%s) shows %s', (input, expected) => {
    const store = useNotificationStore()
    store.setUnreadMessageCount(input)
    expect(store.getUnreadMessageCount).toBe(expected)
  })
})
