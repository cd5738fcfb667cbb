// Pushed messages: the JSON text of a server event's data or a WebSocket business message holds
// {title, content}. Parsing is pure so that hostile or odd input is tested in one place; what the
// user sees is always plain text.

function text(value) {
  if (typeof value === 'string') return value
  if (typeof value === 'number' || typeof value === 'boolean') return String(value)
  return ''
}

/**
 * Answers {title, body, raw} for a pushed message object, or null when it is not one (not an
 * object). The body is the content, or the title again when the content is empty.
 */
export function toNotice(message) {
  if (!message || typeof message !== 'object' || Array.isArray(message)) return null
  const title = text(message.title)
  const content = text(message.content)
  return { title, body: content !== '' ? content : title }
}

/**
 * Reads a server event's data: {parsed, notice} when it is JSON (notice null unless it is a
 * message object), or {parsed: undefined, notice: null} for text that is not JSON.
 */
export function parseEventData(data) {
  if (typeof data !== 'string') return { parsed: undefined, notice: null }
  try {
    const parsed = JSON.parse(data)
    return { parsed, notice: toNotice(parsed) }
  } catch {
    return { parsed: undefined, notice: null }
  }
}

/**
 * The message of a WebSocket business frame: its `content` as an object or as JSON text holding
 * one; a frame that carries the fields itself counts too.
 */
export function businessNotice(frame) {
  if (!frame || typeof frame !== 'object') return null
  let content = frame.content
  if (typeof content === 'string') {
    try {
      content = JSON.parse(content)
    } catch {
      // plain text content: the frame's own title goes with it
      return toNotice({ title: frame.title, content })
    }
  }
  if (content && typeof content === 'object') return toNotice(content)
  return toNotice(frame)
}
