// The editor of one day's note: typing, the ten-second autosave, one save at a time, loading a
// day, drafts of unsaved text, the text a save emptied, switching days and dictation. Plain
// JavaScript over a state object the page makes reactive; the service, the local store and the
// timers are handed in.
import { appendDictationText } from '@/core/helpers/dictationText.js'
import { createRequestSeq } from '@/core/helpers/requestSeq.js'
import { isFutureDate, normaliseDate, todayText } from './noteDates.js'
import { listOf } from '@/core/utils/answer.js'

export const AUTOSAVE_DELAY_MS = 10000
export const MESSAGE_MS = 3000
export const NOTE_MAX_CHARS = 3000

export const SAVE_STATE_TEXT = Object.freeze({
  idle: ' 待保存 ',
  saving: '保存中…',
  saved: ' 已保存 ',
  error: ' 未保存 ',
})

/** A fresh editor state. `marks`: day → true for every day known to have a note. */
export function createNoteState() {
  return {
    date: '',
    text: '',
    saveState: 'idle',
    loading: false,
    loadError: false,
    draftNotice: null, // {date, text}
    emptiedNotice: null, // {date, text}
    lastText: '',
    pendingDate: '',
    dirty: false,
    touched: false,
    dictationDate: '',
    message: '',
    marks: {},
  }
}

const blank = (text) => String(text ?? '').trim() === ''

// The window's timer functions refuse to run as another object's members ("Illegal invocation"),
// so the defaults call them through arrows.
const windowTimers = Object.freeze({ set: (run, ms) => setTimeout(run, ms), clear: (id) => clearTimeout(id) })

/**
 * `api`: {getByDate(date), save({noteDate, content}), listMarked(start, end)} answering the
 * service envelope; `store`: the drafts of createNoteStore; `timers`: {set, clear}.
 */
export function createNoteEditor({ state, api, store, timers = windowTimers, today = todayText }) {
  let autosave = null
  let messageTimer = null
  let chain = Promise.resolve(true)
  const loadSeq = createRequestSeq()
  let typing = 0 // grows with every input: tells whether the user typed while a request ran
  let markedSpan = ''
  let wanted = '' // the day the latest switch is heading for

  function stopAutosave() {
    if (autosave !== null) timers.clear(autosave)
    autosave = null
  }

  function showMessage(text) {
    if (messageTimer !== null) timers.clear(messageTimer)
    state.message = text
    messageTimer = timers.set(() => {
      messageTimer = null
      state.message = ''
    }, MESSAGE_MS)
  }

  function clearMessage() {
    if (messageTimer !== null) timers.clear(messageTimer)
    messageTimer = null
    state.message = ''
  }

  function setMark(date, on) {
    if (on) state.marks[date] = true
    else delete state.marks[date]
  }

  /** Every input of the text area. */
  function input(text) {
    state.text = String(text ?? '')
    state.dirty = true
    state.touched = true
    typing++
    store.writeDraft(state.date, state.text)
    if (state.saveState === 'saved') state.saveState = 'idle'
    stopAutosave()
    autosave = timers.set(() => {
      autosave = null
      save()
    }, AUTOSAVE_DELAY_MS)
  }

  async function saveNow() {
    const date = state.date
    if (!date || !state.dirty) return true
    const text = state.text
    const before = state.lastText
    const typedAt = typing
    state.dirty = false
    state.saveState = 'saving'
    try {
      await api.save({ noteDate: date, content: text })
    } catch {
      const current = state.date === date ? state.text : text
      if (state.date === date) {
        state.dirty = true
        state.saveState = 'error'
      }
      store.writeDraft(date, current)
      state.pendingDate = date
      return false
    }
    const typed = typing !== typedAt
    if (!typed) store.removeDraft(date)
    // Typing during the request left a newer text that its own autosave will send.
    if (state.date === date) state.saveState = typed ? 'idle' : 'saved'
    setMark(date, !blank(text))
    if (!blank(before) && blank(text)) {
      store.writePrevious(date, before)
      if (state.date === date) state.emptiedNotice = { date, text: before }
    }
    if (state.date === date) state.lastText = text
    if (state.pendingDate === date) state.pendingDate = ''
    return true
  }

  /** Saves the selected day after every save before it; answers whether it succeeded. */
  function save() {
    const run = chain.then(saveNow, saveNow)
    chain = run
    return run
  }

  /** Loads a day; replies of older loads are ignored. */
  async function load(date = state.date) {
    const seq = loadSeq.next()
    if (!date || isFutureDate(date, today())) {
      if (state.date === date && !state.touched) state.text = ''
      state.loading = false
      state.loadError = false
      return
    }
    state.loading = true
    state.loadError = false
    state.touched = false
    try {
      const answer = await api.getByDate(date)
      if (!loadSeq.isLatest(seq)) return
      const content = typeof answer?.data?.content === 'string' ? answer.data.content : ''
      if (state.date !== date) return
      if (!state.touched) {
        state.text = content
        state.saveState = 'saved'
      }
      state.lastText = content
      const draft = store.readDraft(date)
      if (draft && draft.content !== content) state.draftNotice = { date, text: draft.content }
      else if (draft) store.removeDraft(date)
      const previous = blank(content) ? store.readPrevious(date) : null
      state.emptiedNotice = previous ? { date, text: previous.content } : null
    } catch {
      if (!loadSeq.isLatest(seq)) return
      if (!state.touched && state.date === date) state.text = ''
      state.loadError = true
    } finally {
      if (loadSeq.isLatest(seq)) state.loading = false
    }
  }

  /** Selects another day: the current one is saved first, and kept as a draft when that fails. */
  async function switchTo(date) {
    const next = normaliseDate(date)
    if (!next || next === wanted) return
    wanted = next
    const from = state.date
    stopAutosave()
    const typedAt = typing
    const saved = await save()
    if (from && (!saved || typing !== typedAt)) {
      store.writeDraft(from, state.text)
      state.pendingDate = from
    }
    // a later switch took over while this one saved
    if (wanted !== next) return
    Object.assign(state, {
      text: '',
      draftNotice: null,
      emptiedNotice: null,
      lastText: '',
      dirty: false,
      touched: false,
      saveState: 'idle',
      loadError: false,
      date: next,
    })
    await load(next)
  }

  function restoreDraft() {
    const notice = state.draftNotice
    if (!notice) return
    state.draftNotice = null
    input(notice.text)
  }

  function discardDraft() {
    if (state.draftNotice) store.removeDraft(state.draftNotice.date)
    state.draftNotice = null
  }

  function restorePrevious() {
    const notice = state.emptiedNotice
    if (!notice) return
    state.emptiedNotice = null
    store.removePrevious(notice.date)
    input(notice.text)
  }

  function dismissPrevious() {
    if (state.emptiedNotice) store.removePrevious(state.emptiedNotice.date)
    state.emptiedNotice = null
  }

  /** The page is left or put aside: timers stop and the text is saved. */
  function leave() {
    stopAutosave()
    clearMessage()
    return save()
  }

  function dictationPhase(phase) {
    if (phase === 'recording') state.dictationDate = state.date
  }

  /** A recognised text, appended when its day is still selected. */
  function dictationResult(recognised) {
    const startedOn = state.dictationDate || state.date
    state.dictationDate = ''
    if (startedOn !== state.date) return
    const { text, truncated } = appendDictationText(state.text, recognised, NOTE_MAX_CHARS)
    if (text === state.text) {
      if (truncated) showMessage(`已达 ${NOTE_MAX_CHARS} 字上限，识别内容未追加`)
      return
    }
    if (truncated) showMessage(`超出 ${NOTE_MAX_CHARS} 字上限，已截断`)
    input(text)
  }

  /** The marks of a visible span, fetched unless it is the span fetched last. */
  async function loadMarks(start, end) {
    const span = `${start}~${end}`
    if (!start || !end || span === markedSpan) return
    markedSpan = span
    try {
      const answer = await api.listMarked(start, end)
      const days = listOf(answer)
        .map((item) => normaliseDate(typeof item === 'string' ? item : item?.noteDate))
        .filter(Boolean)
      for (const day of Object.keys(state.marks)) if (day >= start && day <= end) delete state.marks[day]
      for (const day of days) state.marks[day] = true
    } catch {
      if (markedSpan === span) markedSpan = ''
    }
  }

  return {
    input,
    save,
    load,
    switchTo,
    restoreDraft,
    discardDraft,
    restorePrevious,
    dismissPrevious,
    leave,
    dictationPhase,
    dictationResult,
    loadMarks,
    showMessage,
  }
}
