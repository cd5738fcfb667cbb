// Texts of tasks and time logs shown in calendars, hover cards and lists: status labels and
// tones, the time-range text, hours, and rich text reduced to plain text.

export const TASK_STATUS_META = Object.freeze({
  PENDING: { label: '待安排', tone: 'muted' },
  TO_DO: { label: '未开始', tone: 'muted' },
  IN_PROGRESS: { label: '进行中', tone: 'primary' },
  EXPIRED: { label: '已过期', tone: 'warning' },
  PAUSED: { label: '已挂起', tone: 'muted' },
  CANCELED: { label: '已取消', tone: 'muted' },
  COMPLETED: { label: '已完成', tone: 'success' },
})

/** Statuses in the order of choice lists. */
export const TASK_STATUS_ORDER = Object.freeze(Object.keys(TASK_STATUS_META))

const metaOf = (status) => (typeof status === 'string' && Object.hasOwn(TASK_STATUS_META, status) ? TASK_STATUS_META[status] : null)

/** A non-blank text trimmed, a finite number as text, else "". */
export function toDisplayText(value) {
  if (typeof value === 'string') return value.trim()
  if (typeof value === 'number' && Number.isFinite(value)) return String(value)
  return ''
}

/** A non-blank text or a number as text, else "-". */
export function textOrDash(value) {
  return toDisplayText(value) || '-'
}

/** The server's name when it is a non-blank text, else the status label, else "-". */
export function taskStatusLabel(status, name) {
  const own = typeof name === 'string' ? name.trim() : ''
  if (own) return own
  return metaOf(status)?.label ?? '-'
}

export function taskStatusTone(status) {
  return metaOf(status)?.tone ?? 'muted'
}

const pad2 = (n) => String(n).padStart(2, '0')

// {day: "YYYY-MM-DD", time: "HH:mm" or "00:00", date} from a Date or a text "YYYY-MM-DD[ T]HH:mm…".
function readMoment(value) {
  if (value instanceof Date) {
    if (Number.isNaN(value.getTime())) return null
    return {
      day: `${value.getFullYear()}-${pad2(value.getMonth() + 1)}-${pad2(value.getDate())}`,
      time: `${pad2(value.getHours())}:${pad2(value.getMinutes())}`,
    }
  }
  if (typeof value !== 'string') return null
  const m = /^(\d{4}-\d{2}-\d{2})(?:[ T](\d{2}):(\d{2}))?/.exec(value.trim())
  if (!m) return null
  return { day: m[1], time: m[2] ? `${m[2]}:${m[3]}` : '00:00' }
}

function previousDay(day) {
  const [y, m, d] = day.split('-').map(Number)
  const date = new Date(y, m - 1, d - 1)
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`
}

/**
 * The time-range text of hover cards and lists. All-day ranges (flag set, or both ends at 00:00)
 * read "{day} 全天" or "{day1} ~ {day2} 全天"; an end at midnight is exclusive there (a task of
 * 1 May stored as 05-01 00:00 .. 05-02 00:00 is one day), so the range never reads a day too long.
 */
export function formatLogTimeRange(start, end, allDay = false) {
  const a = readMoment(start)
  const b = readMoment(end)
  if (!a && !b) return '-'
  if (!a || !b) {
    const one = a || b
    return `${one.day} ${one.time}`
  }
  if (allDay || (a.time === '00:00' && b.time === '00:00')) {
    let lastDay = b.day
    if (b.time === '00:00' && b.day > a.day) lastDay = previousDay(b.day)
    return lastDay === a.day ? `${a.day} 全天` : `${a.day} ~ ${lastDay} 全天`
  }
  if (a.day === b.day) return `${a.day} ${a.time} - ${b.time}`
  return `${a.day} ${a.time} ~ ${b.day} ${b.time}`
}

/** "1.5h", "2h"; "-" for empty, non-numeric or negative values. */
export function formatHoursShort(hours) {
  if (hours === null || hours === undefined || hours === '' || typeof hours === 'boolean') return '-'
  const n = Number(hours)
  if (!Number.isFinite(n) || n < 0) return '-'
  return `${n.toFixed(2).replace(/\.?0+$/, '')}h`
}

const BLOCK_TAGS = 'p|div|li|tr|h[1-6]'

/** Rich text to plain text with line breaks kept for <br> and block boundaries. */
export function richTextToPlain(text) {
  if (text === null || text === undefined) return ''
  return String(text)
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(new RegExp(`</?(?:${BLOCK_TAGS})(?:\\s[^>]*)?>`, 'gi'), '\n')
    .replace(/<[^>]*>/g, '')
    .replace(/\r\n?/g, '\n')
    .replace(/[ \t\u00a0]+/g, ' ')
    .replace(/ *\n */g, '\n')
    .replace(/\n{3,}/g, '\n\n')
    .trim()
}

/** Tags removed, white space collapsed; cut to `limit` characters with "…". */
export function plainTextSummary(text, limit = 200) {
  const plain = String(text ?? '')
    .replace(/<[^>]*>/g, ' ')
    .replace(/\s+/g, ' ')
    .trim()
  return plain.length > limit ? `${plain.slice(0, limit)}…` : plain
}
