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

// A service whose answers the test holds back or lets fail; every call is logged in order. Each
// stored text has a revision; a save that sends an older one is refused with 409 and the stored note.
function fakeService(notes = {}) {
  const log = []
  let saved = 0
  const revisions = Object.fromEntries(Object.keys(notes).map((date) => [date, 'r0']))
  const noteOf = (date) =>
    Object.hasOwn(notes, date) ? { noteDate: date, content: notes[date], revision: revisions[date] ?? '' } : null
  // a text saved empty leaves the day without a note: no revision
  const store = (date, content) => {
    notes[date] = content
    if (content.trim()) revisions[date] = `r${++saved}`
    else delete revisions[date]
  }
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
      return { data: noteOf(date) }
    },
    save(body) {
      log.push(['save', body.noteDate, body.content])
      const finish = () => {
        if (failSaves > 0) {
          failSaves--
          throw new Error('save failed')
        }
        if (body.revision !== (revisions[body.noteDate] ?? '')) {
          const error = new Error('changed elsewhere')
          error.response = { status: 409, data: { data: noteOf(body.noteDate), message: '已在别处修改' } }
          throw error
        }
        store(body.noteDate, body.content)
        return { data: noteOf(body.noteDate) }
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
    /** Another window or device saves the day's note. */
    saveElsewhere: (date, content) => store(date, content),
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

describe('a note saved elsewhere', () => {
  it('shown again with nothing unsaved, the editor reads the stored note without a loading state', async () => {
    const ctx = setup({ notes: { [TODAY]: '晨跑' } })
    await open(ctx, TODAY)
    ctx.service.saveElsewhere(TODAY, '晨跑，另一台电脑补了一句')
    const refreshed = ctx.editor.refresh()
    expect(ctx.state.loading).toBe(false)
    expect(ctx.state.text).toBe('晨跑')
    await refreshed
    expect(ctx.state.text).toBe('晨跑，另一台电脑补了一句')
    expect(ctx.state.saveState).toBe('saved')
    // typed afterwards, the save goes through on the revision just read
    ctx.editor.input('晨跑，另一台电脑补了一句。再加一句')
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.service.notes[TODAY]).toBe('晨跑，另一台电脑补了一句。再加一句')
    expect(ctx.state.conflict).toBe(null)
  })

  it('shown again with unsaved text, or typed into while the read runs, the text stays', async () => {
    const ctx = setup({ notes: { [TODAY]: '晨跑' } })
    await open(ctx, TODAY)
    ctx.service.hold(true)
    ctx.editor.input('晨跑 5 公里')
    const leaving = ctx.editor.leave()
    await vi.advanceTimersByTimeAsync(0)
    ctx.service.saveElsewhere(TODAY, '别处')
    const refreshed = ctx.editor.refresh()
    ctx.service.releaseOne()
    await leaving
    await refreshed
    // the save met the other text: nothing replaced it, and the read did not replace the typed text
    expect(ctx.service.notes[TODAY]).toBe('别处')
    expect(ctx.state.text).toBe('晨跑 5 公里')
    ctx.service.hold(false)

    const other = setup({ notes: { [TODAY]: '晨跑' } })
    await open(other, TODAY)
    other.service.saveElsewhere(TODAY, '别处')
    const reading = other.editor.refresh()
    other.editor.input('晨跑，刚打的字')
    await reading
    expect(other.state.text).toBe('晨跑，刚打的字')
  })

  it('an autosave never replaces it: the user is told once, and nothing is sent until they choose', async () => {
    const ctx = setup({ notes: { [TODAY]: '晨跑' } })
    await open(ctx, TODAY)
    ctx.editor.input('晨跑 5 公里')
    ctx.service.saveElsewhere(TODAY, '别处写的')
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.service.notes[TODAY]).toBe('别处写的')
    expect(ctx.state.conflict).toEqual({ date: TODAY, text: '别处写的', revision: 'r1', message: '已在别处修改' })
    expect(ctx.state.saveState).toBe('error')
    expect(JSON.parse(ctx.storage.getItem(`dn_draft:alice:${TODAY}`)).content).toBe('晨跑 5 公里')
    // typing on and leaving send nothing more
    ctx.editor.input('晨跑 5 公里，配速 6 分')
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    await ctx.editor.leave()
    expect(ctx.service.log.filter(([kind]) => kind === 'save')).toHaveLength(1)
    expect(JSON.parse(ctx.storage.getItem(`dn_draft:alice:${TODAY}`)).content).toBe('晨跑 5 公里，配速 6 分')
  })

  it.each([
    ['the other text, the own one kept as the draft', 'takeTheirs', '别处写的', '别处写的'],
    [
      'both texts, the other first, saved ten seconds later',
      'keepBoth',
      '别处写的\n\n晨跑 5 公里',
      '别处写的\n\n晨跑 5 公里',
    ],
  ])('choosing %s', async (_, choice, shown, stored) => {
    const ctx = setup({ notes: { [TODAY]: '晨跑' } })
    await open(ctx, TODAY)
    ctx.editor.input('晨跑 5 公里')
    ctx.service.saveElsewhere(TODAY, '别处写的')
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    ctx.editor[choice]()
    expect(ctx.state.conflict).toBe(null)
    expect(ctx.state.text).toBe(shown)
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.service.notes[TODAY]).toBe(stored)
    if (choice === 'takeTheirs') {
      expect(ctx.state.draftNotice).toEqual({ date: TODAY, text: '晨跑 5 公里' })
      // the own text comes back on request and then replaces the other knowingly
      ctx.editor.restoreDraft()
      await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
      expect(ctx.service.notes[TODAY]).toBe('晨跑 5 公里')
    }
    expect(ctx.state.saveState).toBe('saved')
  })

  it('a day that had no note and got one elsewhere is not overwritten either', async () => {
    const ctx = setup()
    await open(ctx, TODAY)
    ctx.editor.input('第一句')
    ctx.service.saveElsewhere(TODAY, '手机上先写了')
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS)
    expect(ctx.service.notes[TODAY]).toBe('手机上先写了')
    expect(ctx.state.conflict?.text).toBe('手机上先写了')
  })
})
