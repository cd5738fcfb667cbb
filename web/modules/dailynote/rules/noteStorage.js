// Local drafts of unsaved note texts and the text a save emptied, kept per account and day in
// the browser's storage. Without an account nothing is read or written: one shared key would mix
// the diaries of two people who use one machine. Storage failures are swallowed.
import {
  DAILY_NOTE_DRAFT_MAX_CHARS,
  DAILY_NOTE_DRAFT_PREFIX,
  DAILY_NOTE_DRAFTS_PER_ACCOUNT,
  dailyNoteDraftKey,
  dailyNotePreviousKey,
} from '@/core/cache/keys.js'

/** An entry {content, savedAt} of a stored JSON text, or null when missing or malformed. */
export function parseNoteEntry(raw) {
  if (typeof raw !== 'string') return null
  let value
  try {
    value = JSON.parse(raw)
  } catch {
    return null
  }
  if (!value || typeof value !== 'object' || typeof value.content !== 'string') return null
  const savedAt = Number(value.savedAt)
  return {
    content: value.content,
    savedAt: typeof value.savedAt === 'number' && Number.isFinite(savedAt) ? savedAt : 0,
  }
}

function defaultStorage() {
  try {
    return globalThis.localStorage ?? null
  } catch {
    return null
  }
}

/**
 * The drafts and previous texts of one account. `account()` answers the signed-in account ("" when
 * none), `now()` the time in milliseconds.
 */
export function createNoteStore({ account, storage = defaultStorage(), now = () => Date.now() } = {}) {
  const who = () => {
    try {
      return String(account?.() ?? '')
    } catch {
      return ''
    }
  }
  const read = (key) => {
    try {
      return parseNoteEntry(storage?.getItem(key))
    } catch {
      return null
    }
  }
  const remove = (key) => {
    try {
      storage?.removeItem(key)
    } catch {
      // storage unavailable: nothing was kept
    }
  }
  const write = (key, content) => {
    try {
      storage?.setItem(key, JSON.stringify({ content, savedAt: now() }))
      return true
    } catch {
      return false
    }
  }

  // The oldest drafts go once an account holds more than it may.
  function prune(owner) {
    try {
      const prefix = `${DAILY_NOTE_DRAFT_PREFIX}${owner}:`
      const keys = []
      for (let i = 0; i < storage.length; i++) {
        const key = storage.key(i)
        if (key && key.startsWith(prefix)) keys.push(key)
      }
      if (keys.length <= DAILY_NOTE_DRAFTS_PER_ACCOUNT) return
      const aged = keys.map((key) => ({ key, savedAt: read(key)?.savedAt ?? 0 })).sort((a, b) => a.savedAt - b.savedAt)
      for (const { key } of aged.slice(0, keys.length - DAILY_NOTE_DRAFTS_PER_ACCOUNT)) remove(key)
    } catch {
      // a failed prune leaves the drafts as they are
    }
  }

  return {
    readDraft(date) {
      const owner = who()
      return owner && date ? read(dailyNoteDraftKey(owner, date)) : null
    },
    /** Keeps the text of a day; answers whether it was written. */
    writeDraft(date, content) {
      const owner = who()
      const text = String(content ?? '')
      if (!owner || !date || text.length > DAILY_NOTE_DRAFT_MAX_CHARS) return false
      if (!write(dailyNoteDraftKey(owner, date), text)) return false
      prune(owner)
      return true
    },
    removeDraft(date) {
      const owner = who()
      if (owner && date) remove(dailyNoteDraftKey(owner, date))
    },
    readPrevious(date) {
      const owner = who()
      return owner && date ? read(dailyNotePreviousKey(owner, date)) : null
    },
    writePrevious(date, content) {
      const owner = who()
      const text = String(content ?? '')
      if (!owner || !date || !text.trim() || text.length > DAILY_NOTE_DRAFT_MAX_CHARS) return false
      return write(dailyNotePreviousKey(owner, date), text)
    },
    removePrevious(date) {
      const owner = who()
      if (owner && date) remove(dailyNotePreviousKey(owner, date))
    },
  }
}
