import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { AUTOSAVE_DELAY_MS, createNoteEditor, createNoteState } from './noteEditor.js'
import { createNoteStore } from './noteStorage.js'

const TODAY = '2025-06-15'

function memoryStorage() {
  const data = new Map()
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

// A service whose answers the test holds back or lets fail; every call is logged in order.
function fakeService(notes = {}) {
  const log = []
  const held = []
  let failSaves = 0
  let failLoads = 0
  let holdSaves = false
  const api = {
    async getByDate(date) {
      log.push(['get', date])
      if (failLoads > 0) {
        failLoads--
        throw new Error('load failed')
      }
      return { data: Object.hasOwn(notes, date) ? { noteDate: date, content: notes[date] } : null }
    },
    save(body) {
      log.push(['save', body.noteDate, body.content])
      const finish = () => {
        if (failSaves > 0) {
          failSaves--
          throw new Error('save failed')
        }
        notes[body.noteDate] = body.content
        return { data: body }
      }
      if (!holdSaves) return Promise.resolve().then(finish)
      return new Promise((resolve, reject) => held.push(() => Promise.resolve().then(finish).then(resolve, reject)))
    },
    async listMarked(start, end) {
      log.push(['marks', start, end])
      if (failLoads > 0) {
        failLoads--
        throw new Error('marks failed')
      }
      return { data: Object.keys(notes).filter((d) => d >= start && d <= end && notes[d].trim()) }
    },
  }
  return {
    api,
    log,
    notes,
    failNextSaves: (n) => (failSaves = n),
    failNextLoads: (n) => (failLoads = n),
    hold: (on) => (holdSaves = on),
    releaseOne: () => held.shift()?.(),
  }
}

function setup({ notes, account = 'alice' } = {}) {
  const service = fakeService(notes)
  const storage = memoryStorage()
  const state = createNoteState()
  const store = createNoteStore({ account: () => account, storage, now: () => Date.now() })
  const editor = createNoteEditor({ state, api: service.api, store, today: () => TODAY })
  return { service, storage, state, store, editor }
}

async function open(ctx, date) {
  await ctx.editor.switchTo(date)
}

beforeEach(() => {
  vi.useFakeTimers()
  vi.setSystemTime(new Date('2025-06-15T09:00:00+08:00'))
})
afterEach(() => vi.useRealTimers())

describe('typing and the autosave', () => {
  it('saves ten seconds after the last keystroke, not a millisecond earlier', async () => {
    const ctx = setup()
    await open(ctx, TODAY)
    expect(ctx.state.saveState).toBe('saved')
    ctx.editor.input('晨')
    await vi.advanceTimersByTimeAsync(4000)
    ctx.editor.input('晨跑')
    expect(ctx.state.saveState).toBe('idle')
    expect(ctx.store.readDraft(TODAY).content).toBe('晨跑')
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS - 1)
    expect(ctx.service.log.filter((e) => e[0] === 'save')).toEqual([])
    await vi.advanceTimersByTimeAsync(1)
    expect(ctx.service.log.filter((e) => e[0] === 'save')).toEqual([['save', TODAY, '晨跑']])
    expect(ctx.state.saveState).toBe('saved')
    expect(ctx.store.readDraft(TODAY)).toBeNull()
    expect(ctx.state.marks[TODAY]).toBe(true)
  })

  it('a failed save shows the error, keeps the text as a draft and marks the day pending', async () => {
    const ctx = setup()
    await open(ctx, TODAY)
    ctx.service.failNextSaves(1)
    ctx.editor.input('晨跑')
    ctx.storage.data.clear()
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.state.saveState).toBe('error')
    expect(ctx.state.dirty).toBe(true)
    expect(ctx.state.pendingDate).toBe(TODAY)
    expect(ctx.store.readDraft(TODAY).content).toBe('晨跑')
    expect(ctx.state.marks[TODAY]).toBeUndefined()
    // the next save clears the pending day
    await ctx.editor.save()
    expect(ctx.state.saveState).toBe('saved')
    expect(ctx.state.pendingDate).toBe('')
  })

  it('saves run one after another, in typing order', async () => {
    const ctx = setup()
    await open(ctx, TODAY)
    ctx.service.hold(true)
    ctx.editor.input('一')
    const first = ctx.editor.save()
    await vi.advanceTimersByTimeAsync(0)
    ctx.editor.input('一二')
    const second = ctx.editor.save()
    await vi.advanceTimersByTimeAsync(0)
    expect(ctx.service.log.filter((e) => e[0] === 'save')).toEqual([['save', TODAY, '一']])
    // typed during the first request: it does not claim the text is saved
    ctx.service.releaseOne()
    await first
    expect(ctx.state.saveState).not.toBe('saved')
    expect(ctx.store.readDraft(TODAY).content).toBe('一二')
    await vi.advanceTimersByTimeAsync(0)
    ctx.service.releaseOne()
    await second
    expect(ctx.service.log.filter((e) => e[0] === 'save').map((e) => e[2])).toEqual(['一', '一二'])
    expect(ctx.state.saveState).toBe('saved')
  })
})

describe('typing while a save runs', () => {
  it('shows 待保存, keeps the draft, and the autosave sends the newer text', async () => {
    const ctx = setup()
    await open(ctx, TODAY)
    ctx.service.hold(true)
    ctx.editor.input('一')
    const first = ctx.editor.save()
    await vi.advanceTimersByTimeAsync(0)
    expect(ctx.state.saveState).toBe('saving')
    ctx.editor.input('一二')
    ctx.service.hold(false)
    ctx.service.releaseOne()
    await first
    expect(ctx.state.saveState).toBe('idle')
    expect(ctx.store.readDraft(TODAY).content).toBe('一二')
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.service.notes[TODAY]).toBe('一二')
    expect(ctx.state.saveState).toBe('saved')
  })
})

describe('loading a day', () => {
  it.each([
    [
      'a draft that differs raises the notice',
      { [TODAY]: '晨跑' },
      '晨跑，还有游泳',
      { date: TODAY, text: '晨跑，还有游泳' },
      true,
    ],
    ['a draft equal to the note is removed', { [TODAY]: '晨跑' }, '晨跑', null, false],
    ['a draft of a day without a note raises the notice', {}, '新写的', { date: TODAY, text: '新写的' }, true],
  ])('%s', async (_, notes, draft, notice, kept) => {
    const ctx = setup({ notes })
    ctx.store.writeDraft(TODAY, draft)
    await open(ctx, TODAY)
    expect(ctx.state.draftNotice).toEqual(notice)
    expect(ctx.store.readDraft(TODAY) !== null).toBe(kept)
    expect(ctx.state.text).toBe(notes[TODAY] ?? '')
  })

  it('restoring the draft puts it in the editor and saves it ten seconds later', async () => {
    const ctx = setup({ notes: { [TODAY]: '晨跑' } })
    ctx.store.writeDraft(TODAY, '晨跑，还有游泳')
    await open(ctx, TODAY)
    ctx.editor.restoreDraft()
    expect(ctx.state.text).toBe('晨跑，还有游泳')
    expect(ctx.state.draftNotice).toBeNull()
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.service.notes[TODAY]).toBe('晨跑，还有游泳')
  })

  it('discarding the draft removes it', async () => {
    const ctx = setup({ notes: { [TODAY]: '晨跑' } })
    ctx.store.writeDraft(TODAY, '别的')
    await open(ctx, TODAY)
    ctx.editor.discardDraft()
    expect(ctx.store.readDraft(TODAY)).toBeNull()
    expect(ctx.state.text).toBe('晨跑')
  })

  it('a failed load shows the error and a retry loads again', async () => {
    const ctx = setup({ notes: { [TODAY]: '晨跑' } })
    ctx.service.failNextLoads(1)
    await open(ctx, TODAY)
    expect(ctx.state.loadError).toBe(true)
    expect(ctx.state.loading).toBe(false)
    await ctx.editor.load()
    expect(ctx.state.loadError).toBe(false)
    expect(ctx.state.text).toBe('晨跑')
  })

  it('the answer of an older load is ignored', async () => {
    const ctx = setup({ notes: { '2025-06-14': '昨天', [TODAY]: '今天' } })
    let release
    const slow = new Promise((resolve) => (release = resolve))
    const original = ctx.service.api.getByDate
    ctx.service.api.getByDate = async (date) => {
      if (date === '2025-06-14') await slow
      return original(date)
    }
    const first = open(ctx, '2025-06-14')
    await vi.advanceTimersByTimeAsync(0)
    await open(ctx, TODAY)
    release()
    await first
    expect(ctx.state.date).toBe(TODAY)
    expect(ctx.state.text).toBe('今天')
  })

  it('a future day is not loaded', async () => {
    const ctx = setup()
    await open(ctx, '2025-06-16')
    expect(ctx.service.log).toEqual([])
    expect(ctx.state.loading).toBe(false)
  })
})

describe('switching days', () => {
  it('saves the first day before the second loads', async () => {
    const ctx = setup({ notes: { '2025-06-14': '昨天' } })
    await open(ctx, TODAY)
    ctx.editor.input('晨跑')
    await vi.advanceTimersByTimeAsync(3000)
    await ctx.editor.switchTo('2025-06-14')
    expect(ctx.service.log).toEqual([
      ['get', TODAY],
      ['save', TODAY, '晨跑'],
      ['get', '2025-06-14'],
    ])
    expect(ctx.state.text).toBe('昨天')
    // the old autosave timer does not fire on the new day
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.service.log.filter((e) => e[0] === 'save')).toHaveLength(1)
  })

  it("a failed save keeps the text as that day's draft and leaves it pending", async () => {
    const ctx = setup()
    await open(ctx, TODAY)
    ctx.editor.input('晨跑')
    ctx.service.failNextSaves(1)
    await ctx.editor.switchTo('2025-06-14')
    expect(ctx.state.date).toBe('2025-06-14')
    expect(ctx.state.pendingDate).toBe(TODAY)
    expect(ctx.store.readDraft(TODAY).content).toBe('晨跑')
    expect(ctx.state.saveState).toBe('saved')
    // back on the day: its draft is offered
    await ctx.editor.switchTo(TODAY)
    expect(ctx.state.draftNotice).toEqual({ date: TODAY, text: '晨跑' })
  })

  it('the same day does nothing', async () => {
    const ctx = setup()
    await open(ctx, TODAY)
    await ctx.editor.switchTo(TODAY)
    expect(ctx.service.log).toEqual([['get', TODAY]])
  })
})

describe('a save that empties a note', () => {
  it('keeps the text before under dn_prev, offers it back and saves it again', async () => {
    const ctx = setup({ notes: { [TODAY]: '晨跑' } })
    await open(ctx, TODAY)
    ctx.editor.input('')
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.service.notes[TODAY]).toBe('')
    expect(ctx.storage.getItem(`dn_prev:alice:${TODAY}`)).toContain('"content":"晨跑"')
    expect(ctx.state.emptiedNotice).toEqual({ date: TODAY, text: '晨跑' })
    expect(ctx.state.marks[TODAY]).toBeUndefined()
    ctx.editor.restorePrevious()
    expect(ctx.state.text).toBe('晨跑')
    expect(ctx.storage.getItem(`dn_prev:alice:${TODAY}`)).toBeNull()
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.service.notes[TODAY]).toBe('晨跑')
  })

  it('an empty note with a kept text offers it on load; a non-empty one does not', async () => {
    const ctx = setup({ notes: { [TODAY]: '', '2025-06-14': '有字' } })
    ctx.store.writePrevious(TODAY, '晨跑')
    ctx.store.writePrevious('2025-06-14', '旧的')
    await open(ctx, TODAY)
    expect(ctx.state.emptiedNotice).toEqual({ date: TODAY, text: '晨跑' })
    await open(ctx, '2025-06-14')
    expect(ctx.state.emptiedNotice).toBeNull()
    await open(ctx, TODAY)
    ctx.editor.dismissPrevious()
    expect(ctx.store.readPrevious(TODAY)).toBeNull()
  })
})

describe('dictation', () => {
  it.each([
    ['appends on a new line', '晨跑', '和游泳', '晨跑\n和游泳', ''],
    ['cuts at 3000 characters', 'x'.repeat(2998), '一二三', `${'x'.repeat(2998)}\n一`, '超出 3000 字上限，已截断'],
    ['adds nothing at the limit', 'x'.repeat(3000), '一二三', 'x'.repeat(3000), '已达 3000 字上限，识别内容未追加'],
    ['ignores an empty result', '晨跑', '  ', '晨跑', ''],
  ])('%s', async (_, before, recognised, after, message) => {
    const ctx = setup()
    await open(ctx, TODAY)
    if (before) ctx.editor.input(before)
    ctx.editor.dictationPhase('recording')
    ctx.editor.dictationResult(recognised)
    expect(ctx.state.text).toBe(after)
    expect(ctx.state.message).toBe(message)
    await vi.advanceTimersByTimeAsync(3000)
    expect(ctx.state.message).toBe('')
  })

  it('drops a result that arrives after the user moved to another day', async () => {
    const ctx = setup()
    await open(ctx, TODAY)
    ctx.editor.dictationPhase('recording')
    await ctx.editor.switchTo('2025-06-14')
    ctx.editor.dictationResult('晨跑')
    expect(ctx.state.text).toBe('')
    expect(ctx.state.dirty).toBe(false)
  })
})

describe('calendar marks', () => {
  it('fetches a span once, replaces marks inside it, keeps those outside and refetches after a failure', async () => {
    const ctx = setup({ notes: { '2025-06-03': '有', '2025-06-10': ' ' } })
    ctx.state.marks['2025-06-04'] = true
    ctx.state.marks['2025-04-01'] = true
    await ctx.editor.loadMarks('2025-05-26', '2025-07-06')
    expect(Object.keys(ctx.state.marks).sort()).toEqual(['2025-04-01', '2025-06-03'])
    await ctx.editor.loadMarks('2025-05-26', '2025-07-06')
    expect(ctx.service.log.filter((e) => e[0] === 'marks')).toHaveLength(1)
    ctx.service.failNextLoads(1)
    await ctx.editor.loadMarks('2025-04-28', '2025-06-08')
    await ctx.editor.loadMarks('2025-04-28', '2025-06-08')
    expect(ctx.service.log.filter((e) => e[0] === 'marks')).toHaveLength(3)
  })
})

describe('leaving the page', () => {
  it('saves at once and stops the autosave', async () => {
    const ctx = setup()
    await open(ctx, TODAY)
    ctx.editor.input('晨跑')
    await ctx.editor.leave()
    expect(ctx.service.notes[TODAY]).toBe('晨跑')
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.service.log.filter((e) => e[0] === 'save')).toHaveLength(1)
  })
})
