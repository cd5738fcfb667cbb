// What a pushed message may take of the screen. A message's texts come from outside and have no
// bound (a title of a million characters drew for minutes), and a burst of a thousand messages
// opened a thousand notices, each placed against all the others. So the texts shown are cut to a
// bound, and a few notices open at a time: the messages beyond them are counted on one more
// notice. The unread counter and the message list keep every message and its whole text.

export const SHOWN_TITLE_MAX = 100
export const SHOWN_BODY_MAX = 500
export const OPEN_NOTICES_MAX = 3
export const ELLIPSIS = '…'

/** `text` as shown: at most `max` characters, the cut marked with an ellipsis; a pair is never split. */
export function shownText(text, max) {
  const value = String(text ?? '')
  if (value.length <= max) return value
  let end = max - ELLIPSIS.length
  const last = value.charCodeAt(end - 1)
  if (last >= 0xd800 && last <= 0xdbff) end -= 1 // the first half of a surrogate pair
  return value.slice(0, end) + ELLIPSIS
}

/** The text of the notice that counts the messages not shown on notices of their own. */
export const moreMessagesText = (count) => `另有 ${count} 条新消息，请在消息列表中查看`

/**
 * The open in-page notices. `open(title, onClose)` shows one message's notice; `openSummary(count,
 * onClose)` shows the counting notice and answers {setCount(n)}. Up to `max` notices of their own
 * are open at a time; further messages count on the summary, which keeps counting until it closes.
 */
export function createNoticeBoard({ open, openSummary, max = OPEN_NOTICES_MAX }) {
  let openCount = 0
  let summary = null
  return {
    add(title) {
      if (summary) {
        summary.count += 1
        summary.handle.setCount(summary.count)
        return
      }
      if (openCount < max) {
        let closed = false
        const close = () => {
          if (closed) return
          closed = true
          openCount -= 1
        }
        openCount += 1
        try {
          open(title, close)
        } catch (error) {
          close() // nothing opened: its place stays free
          throw error
        }
        return
      }
      const entry = { count: 1, handle: null }
      entry.handle = openSummary(1, () => {
        if (summary === entry) summary = null
      })
      summary = entry
    },
  }
}
