import { describe, expect, it } from 'vitest'
import { createNoteStore, parseNoteEntry } from './noteStorage.js'

function memoryStorage(initial = {}) {
  const data = new Map(Object.entries(initial))
  return {
    data,
    get length() {
      return data.size
    },
    key: (i) => [...data.keys()][i] ?? null,
    getItem: (k) => (data.has(k) ? data.get(k) : null),
    setItem: (k, v) => data.set(k, String(v)),
    removeItem: (k) => data.delete(k),
  }
}

describe('stored entries', () => {
  it.each([
    ['{"content":"晨跑","savedAt":5}', { content: '晨跑', savedAt: 5 }],
    ['{"content":"晨跑","savedAt":"5"}', { content: '晨跑', savedAt: 0 }],
    ['{"content":"晨跑"}', { content: '晨跑', savedAt: 0 }],
    ['{"content":5,"savedAt":5}', null],
    ['not json', null],
    ['null', null],
    [null, null],
  ])('%j reads as %j', (raw, entry) => expect(parseNoteEntry(raw)).toEqual(entry))
})

describe('drafts of an account', () => {
  it('writes, reads and removes under the account and day', () => {
    const storage = memoryStorage()
    const store = createNoteStore({ account: () => 'alice', storage, now: () => 42 })
    expect(store.writeDraft('2025-06-15', '晨跑')).toBe(true)
    expect(storage.getItem('dn_draft:alice:2025-06-15')).toBe('{"content":"晨跑","savedAt":42}')
    expect(store.readDraft('2025-06-15')).toEqual({ content: '晨跑', savedAt: 42 })
    store.removeDraft('2025-06-15')
    expect(store.readDraft('2025-06-15')).toBeNull()
  })

  it('keeps two accounts apart and writes nothing without an account', () => {
    const storage = memoryStorage()
    let who = 'alice'
    const store = createNoteStore({ account: () => who, storage })
    store.writeDraft('2025-06-15', 'A 的日记')
    who = 'bob'
    expect(store.readDraft('2025-06-15')).toBeNull()
    who = ''
    expect(store.writeDraft('2025-06-15', '无主')).toBe(false)
    expect(store.writePrevious('2025-06-15', '无主')).toBe(false)
    expect([...storage.data.keys()]).toEqual(['dn_draft:alice:2025-06-15'])
  })

  it.each([
    [100000, true],
    [100001, false],
  ])('a draft of %d characters is written: %s', (length, written) => {
    const store = createNoteStore({ account: () => 'a', storage: memoryStorage() })
    expect(store.writeDraft('2025-06-15', 'x'.repeat(length))).toBe(written)
    expect(store.readDraft('2025-06-15') !== null).toBe(written)
  })

  it('the 61st draft removes the one with the oldest savedAt, of that account only', () => {
    const initial = { 'dn_draft:bob:2020-01-01': JSON.stringify({ content: 'b', savedAt: 1 }) }
    for (let i = 0; i < 60; i++) {
      const day = `2025-03-${String((i % 28) + 1).padStart(2, '0')}-${i}`
      initial[`dn_draft:alice:${day}`] = JSON.stringify({ content: 'x', savedAt: 1000 + ((i * 7) % 60) })
    }
    // the oldest of alice's: savedAt 1000 (i = 0)
    const storage = memoryStorage(initial)
    const store = createNoteStore({ account: () => 'alice', storage, now: () => 5000 })
    store.writeDraft('2025-06-15', 'new')
    const alice = [...storage.data.keys()].filter((k) => k.startsWith('dn_draft:alice:'))
    expect(alice).toHaveLength(60)
    expect(storage.getItem('dn_draft:alice:2025-03-01-0')).toBeNull()
    expect(storage.getItem('dn_draft:alice:2025-06-15')).not.toBeNull()
    expect(storage.getItem('dn_draft:bob:2020-01-01')).not.toBeNull()
  })

  it('a storage that throws keeps nothing and breaks nothing', () => {
    const broken = {
      length: 0,
      key: () => null,
      getItem: () => {
        throw new Error('denied')
      },
      setItem: () => {
        throw new Error('full')
      },
      removeItem: () => {
        throw new Error('denied')
      },
    }
    const store = createNoteStore({ account: () => 'a', storage: broken })
    expect(store.writeDraft('2025-06-15', 'x')).toBe(false)
    expect(store.readDraft('2025-06-15')).toBeNull()
    expect(() => store.removeDraft('2025-06-15')).not.toThrow()
  })
})

describe('the text a save emptied', () => {
  it.each([
    ['晨跑', true],
    ['   ', false],
    ['', false],
  ])('%j is kept: %s', (text, kept) => {
    const storage = memoryStorage()
    const store = createNoteStore({ account: () => 'a', storage, now: () => 1 })
    expect(store.writePrevious('2025-06-15', text)).toBe(kept)
    expect(store.readPrevious('2025-06-15')).toEqual(kept ? { content: text, savedAt: 1 } : null)
    store.removePrevious('2025-06-15')
    expect(storage.getItem('dn_prev:a:2025-06-15')).toBeNull()
  })
})
