// The editor of one day's note: typing, the ten-second autosave, one save at a time, loading a
// day, drafts of unsaved text, the text a save emptied, switching days and dictation. Plain
// JavaScript over a state object the page makes reactive; the service, the local store and the
// timers are handed in.
//
// A save carries the revision of the note the editor read. A note saved elsewhere since (another
// window or device) is never replaced unseen: the service refuses the save (409) with the note it
// holds, and the editor stops saving and asks once: take the other text (the own one stays as the
// day's draft) or keep both. Shown again with nothing unsaved, the editor reads the day afresh.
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
    revision: '', // of the note last read or saved; '' when the day had none
    conflict: null, // {date, text, revision}: the note saved elsewhere that a save ran into
    pendingDate: '',
    dirty: false,
    touched: false,
    dictationDate: '',
    message: '',
    marks: {},
  }
}

const blank = (text) => String(text ?? '').trim() === ''
const CONFLICT = 409
export const CHANGED_ELSEWHERE = '该日已在别处保存了其他内容，你的修改尚未保存'
const revisionOf = (note) => (typeof note?.revision === 'string' ? note.revision : '')
const contentOf = (note) => (typeof note?.content === 'string' ? note.content : '')
/** The two texts kept together, the other one first. */
export const mergedText = (theirs, mine) => (blank(theirs) ? mine : blank(mine) ? theirs : `${theirs}\n\n${mine}`)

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
    // the user has been asked which text to keep: nothing is sent until they answer
    if (state.conflict?.date === date) return false
    const text = state.text
    const before = state.lastText
    const typedAt = typing
    state.dirty = false
    state.saveState = 'saving'
    let answer
    try {
      answer = await api.save({ noteDate: date, content: text, revision: state.revision })
    } catch (error) {
      const current = state.date === date ? state.text : text
      if (state.date === date) {
        state.dirty = true
        state.saveState = 'error'
        if (error?.response?.status === CONFLICT) {
          const { data: theirs, message } = error.response.data ?? {}
          state.conflict = {
            date,
            text: contentOf(theirs),
            revision: revisionOf(theirs),
            message: typeof message === 'string' && message.trim() ? message : CHANGED_ELSEWHERE,
          }
        }
      }
      store.writeDraft(date, current)
      state.pendingDate = date
      return false
    }
    if (state.date === date) state.revision = revisionOf(answer?.data)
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
      const content = contentOf(answer?.data)
      if (state.date !== date) return
      if (!state.touched) {
        state.text = content
        state.saveState = 'saved'
      }
      state.lastText = content
      state.revision = revisionOf(answer?.data)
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
      revision: '',
      conflict: null,
      dirty: false,
      touched: false,
      saveState: 'idle',
      loadError: false,
      date: next,
    })
    await load(next)
  }

  /**
   * The page is shown again: a day with nothing unsaved is read afresh, quietly (the text stays
   * until the answer, and stays when the user types meanwhile). A day with unsaved text keeps it;
   * its save carries the revision it read, so a note saved elsewhere meanwhile is not replaced.
   */
  async function refresh() {
    await chain
    const date = state.date
    if (!date || state.loading || state.loadError || state.dirty || state.conflict || isFutureDate(date, today()))
      return
    const seq = loadSeq.next()
    const typedAt = typing
    let answer
    try {
      answer = await api.getByDate(date)
    } catch {
      return
    }
    if (!loadSeq.isLatest(seq) || state.date !== date || typing !== typedAt || state.dirty) return
    const content = contentOf(answer?.data)
    state.text = content
    state.lastText = content
    state.revision = revisionOf(answer?.data)
    state.saveState = 'saved'
    setMark(date, !blank(content))
  }

  /** Of a save that ran into a note saved elsewhere: the other text is taken, this one kept as the draft. */
  function takeTheirs() {
    const conflict = state.conflict
    if (!conflict || conflict.date !== state.date) return
    const mine = state.text
    stopAutosave()
    state.conflict = null
    store.writeDraft(conflict.date, mine)
    Object.assign(state, {
      text: conflict.text,
      lastText: conflict.text,
      revision: conflict.revision,
      dirty: false,
      saveState: 'saved',
      draftNotice: mine === conflict.text ? null : { date: conflict.date, text: mine },
    })
    if (state.pendingDate === conflict.date) state.pendingDate = ''
    setMark(conflict.date, !blank(conflict.text))
  }

  /** Of the same: both texts are kept in the note, the other one first, and saved as typing is. */
  function keepBoth() {
    const conflict = state.conflict
    if (!conflict || conflict.date !== state.date) return
    state.conflict = null
    state.lastText = conflict.text
    state.revision = conflict.revision
    input(mergedText(conflict.text, state.text))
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
    refresh,
    takeTheirs,
    keepBoth,
  }
}
