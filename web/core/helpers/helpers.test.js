import { describe, it, expect, beforeEach } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { createRequestSeq, appendDictationText, getFormatMethod } from './index.js'
import { isFeatureEnabled } from '@/core/features/gate.js'
import { useConfigStoreWithOut } from '../stores/config.js'

describe('stale-answer guards', () => {
  function deferred() {
    let resolve
    const promise = new Promise((r) => (resolve = r))
    return { promise, resolve }
  }

  // A list page that loads through its own guard, the way the list pages do.
  function makePage() {
    const page = { rows: [] }
    const seq = createRequestSeq()
    page.load = async (request) => {
      const n = seq.next()
      const rows = await request
      if (seq.isLatest(n)) page.rows = rows
    }
    return page
  }

  it('drops the first of two overlapping loads when it answers last', async () => {
    const page = makePage()
    const first = deferred()
    const second = deferred()
    const a = page.load(first.promise)
    const b = page.load(second.promise)
    second.resolve(['new'])
    await b
    first.resolve(['old'])
    await a
    expect(page.rows).toEqual(['new'])
  })

  it('a private sequence starts at 0', () => {
    const seq = createRequestSeq()
    expect(seq.isLatest(0)).toBe(true)
    expect(seq.next()).toBe(1)
    expect(seq.isLatest(0)).toBe(false)
  })

  it('names the newest number drawn, so work that joins the latest load is dropped by the next one', () => {
    const seq = createRequestSeq()
    expect(seq.current()).toBe(0)
    seq.next()
    const joined = seq.current()
    expect(seq.isLatest(joined)).toBe(true)
    seq.next()
    expect(seq.isLatest(joined)).toBe(false)
  })
})

describe('isFeatureEnabled (fail-open)', () => {
  beforeEach(() => {
    localStorage.clear()
    setActivePinia(createPinia())
  })

  it('answers true while nothing is loaded and for an empty code', () => {
    expect(isFeatureEnabled('habit')).toBe(true)
    expect(isFeatureEnabled('')).toBe(true)
  })

  it('follows the store once the switches are loaded, including parents', () => {
    useConfigStoreWithOut().setFeatureMap({ task: false })
    expect(isFeatureEnabled('task.calendar')).toBe(false)
    expect(isFeatureEnabled('habit')).toBe(true)
    useConfigStoreWithOut().setFeatureMap(null)
  })
})

describe('appendDictationText', () => {
  it.each([
    ['备注  ', '你好', undefined, { text: '备注\n你好', truncated: false }],
    ['', ' 你好 ', undefined, { text: '你好', truncated: false }],
    [null, '你好', undefined, { text: '你好', truncated: false }],
    ['原文', '   ', undefined, { text: '原文', truncated: false }],
    [null, '', undefined, { text: '', truncated: false }],
    ['abc', 'defgh', 5, { text: 'abc\nd', truncated: true }],
    ['abc', 'd', 0, { text: 'abc\nd', truncated: false }],
    ['x'.repeat(499), 'yz', -1, { text: `${'x'.repeat(499)}\n`, truncated: true }],
  ])('%j + %j (limit %s)', (current, dictated, limit, expected) => {
    expect(appendDictationText(current, dictated, limit)).toEqual(expected)
  })
})

describe('getFormatMethod', () => {
  it.each([
    ['FORMAT_DATE', '2024-05-01'],
    ['FORMAT_TIME', '2024-05-01 08:30:00'],
  ])('%s formats the cell value in local time', (name, expected) => {
    expect(getFormatMethod(name)({}, {}, Date.UTC(2024, 4, 1, 0, 30))).toBe(expected)
  })

  it('has no formatter for another name', () => {
    expect(getFormatMethod('FORMAT_MONEY')).toBeUndefined()
    expect(getFormatMethod('toString')).toBeUndefined()
  })
})
