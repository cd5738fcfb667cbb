// The page's own reading of a one-line task ("明天下午3点开会"): what it recognises is shown as
// chips marked as a preview; the service's reading of the line is the one that counts. The rules
// are literal on purpose (see the table test): "明早9点" has no date, "24:30" is 00:30 and "本周一"
// may lie in the past. Two readings mend what a literal one gets plainly wrong: an hour after
// "今晚", "明晚" or "今天晚上" is an evening hour, and a range ("下午2点到4点") sets the end.
import { hourMinuteText } from '@/core/utils/date.js'

const WEEKDAY_OFFSET = { 一: 0, 二: 1, 三: 2, 四: 3, 五: 4, 六: 5, 日: 6, 天: 6 }
const RELATIVE_DAYS = [
  ['大后天', 3],
  ['后天', 2],
  ['明天', 1],
  ['明日', 1],
  ['今天', 0],
  ['今日', 0],
  ['今晚', 0],
  ['昨天', -1],
  ['昨日', -1],
  ['前天', -2],
]
const PERIODS = [
  [['凌晨'], 5],
  [['早上', '早晨', '清晨'], 8],
  [['上午'], 9],
  [['中午'], 12],
  [['下午'], 14],
  [['傍晚'], 18],
  [['晚上', '夜里', '夜晚'], 19],
]
const EVENING_WORDS = ['今晚', '明晚', '今天晚上']
const VAGUE_WORDS = ['下周', '本周', '这周', '下个月', '这个月', '月底', '月初', '今年', '明年', '周末', '明早', '明晚']
const REMINDER = /提醒我|别忘了|别忘记|记得/
const REPETITION = /每天|每日|每周[一二三四五六日天]?|每月\d{1,2}[日号]|每年/
const CN = '[一二两三四五六七八九十]'
const TIME_COLON = /(\d{1,2}):(\d{1,2})/
const CLOCK = `(\\d{1,2}|${CN}{1,3})[点時时](半|一刻|\\d{1,2}分?)?`
const TIME_WORD = new RegExp(CLOCK)
const PERIOD_WORD = `(${PERIODS.flatMap(([words]) => words).join('|')})`
// "下午2点到4点", "9点-11点", "上午10点至下午2点": each side may name its own period
const RANGE = new RegExp(`${PERIOD_WORD}?${CLOCK}\\s*(?:到|至|-)\\s*${PERIOD_WORD}?${CLOCK}`)
const STRIP = /^[\s，,。.、:：;；!！?？-]+|[\s，,。.、:：;；!！?？-]+$/g

const CN_DIGIT = { 一: 1, 二: 2, 三: 3, 四: 4, 五: 5, 六: 6, 七: 7, 八: 8, 九: 9 }

/** "两" counts as "二"; 十, 十X, X十, X十Y; anything else cannot be read (NaN). */
export function readChineseNumber(text) {
  const s = String(text ?? '').replace(/两/g, '二')
  if (/^\d+(\.\d+)?$/.test(s)) return Number(s)
  if (s === '十') return 10
  let m = /^十([一二三四五六七八九])$/.exec(s)
  if (m) return 10 + CN_DIGIT[m[1]]
  m = /^([一二三四五六七八九])十$/.exec(s)
  if (m) return 10 * CN_DIGIT[m[1]]
  m = /^([一二三四五六七八九])十([一二三四五六七八九])$/.exec(s)
  if (m) return 10 * CN_DIGIT[m[1]] + CN_DIGIT[m[2]]
  if (s.length === 1 && CN_DIGIT[s]) return CN_DIGIT[s]
  return NaN
}

function normalise(text) {
  return String(text ?? '')
    .replace(/[０-９]/g, (d) => String.fromCharCode(d.charCodeAt(0) - 0xff10 + 48))
    .replace(/：/g, ':')
    .replace(/\u3000/g, ' ')
    .trim()
}

const startOfDay = (d) => new Date(d.getFullYear(), d.getMonth(), d.getDate())
const addDays = (d, n) => new Date(d.getFullYear(), d.getMonth(), d.getDate() + n)
// Monday = 1 … Sunday = 7
const isoWeekday = (d) => d.getDay() || 7

const span = (m) => (m ? [m.index, m.index + m[0].length] : null)
function wordSpan(text, word) {
  const at = text.indexOf(word)
  return at < 0 ? null : [at, at + word.length]
}

function findRepetition(text) {
  const m = REPETITION.exec(text)
  if (!m) return null
  const word = m[0]
  const recurrence =
    word === '每天' || word === '每日'
      ? 'DAILY'
      : word.startsWith('每周')
        ? 'WEEKLY'
        : word.startsWith('每月')
          ? 'MONTHLY'
          : 'YEARLY'
  return { recurrence, span: span(m) }
}

function findPeriod(text) {
  for (const [words, hour] of PERIODS) {
    const word = words.find((w) => text.includes(w))
    if (word) return { word, hour, span: wordSpan(text, word) }
  }
  return null
}

// The hour of a clock reading in a period of the day: after noon for the afternoon and evening
// groups, 12 o'clock at night for "凌晨".
function hourInPeriod(hour, word) {
  if (['下午', '傍晚', '晚上', '夜里', '夜晚'].includes(word) && hour < 12) return hour + 12
  if (word === '中午' && hour < 11) return hour + 12
  if (word === '凌晨' && hour === 12) return 0
  return hour
}

// The period that places a time found at `at`: the line's period word, else the evening named by
// "今晚", "明晚" or "今天晚上" before it.
function periodAt(text, period, at) {
  if (period) return period.word
  return EVENING_WORDS.some((w) => text.includes(w) && text.indexOf(w) < at) ? '晚上' : undefined
}

// A clock reading "<hour>点" with its optional "半", "一刻" or minutes; null when unreadable.
function clockOf(hourText, tail) {
  const hour = readChineseNumber(hourText)
  if (!Number.isFinite(hour)) return null
  return { hour, minute: !tail ? 0 : tail === '半' ? 30 : tail === '一刻' ? 15 : Number.parseInt(tail, 10) }
}

/**
 * A range of two clock readings. The start takes its own period word, else the line's; the end
 * takes its own, else the first of its hour and that hour after noon that lies after the start.
 * An end not after the start lies on the next day. `minutes` is the length.
 */
function findRange(text, period) {
  const m = RANGE.exec(text)
  if (!m) return null
  const from = clockOf(m[2], m[3])
  const to = clockOf(m[5], m[6])
  if (!from || !to || from.hour > 24 || to.hour > 24) return null
  const hour = hourInPeriod(from.hour, m[1] ?? periodAt(text, period, m.index))
  const start = hour * 60 + from.minute
  const hours = m[4] ? [hourInPeriod(to.hour, m[4])] : to.hour < 12 ? [to.hour, to.hour + 12] : [to.hour]
  let end = hours.map((h) => h * 60 + to.minute).find((t) => t > start) ?? hours[0] * 60 + to.minute
  if (end <= start) end += 24 * 60
  return { hour, minute: from.minute, minutes: end - start, span: span(m) }
}

function findTime(text, period) {
  let clock
  let found = TIME_COLON.exec(text)
  if (found && Number(found[1]) <= 24 && Number(found[2]) <= 59) {
    clock = { hour: Number(found[1]), minute: Number(found[2]) }
  } else {
    found = TIME_WORD.exec(text)
    clock = found && clockOf(found[1], found[2])
    if (!clock) return null
  }
  return {
    hour: hourInPeriod(clock.hour, periodAt(text, period, found.index)),
    minute: clock.minute,
    span: span(found),
  }
}

function findDuration(text) {
  let m = /(\d{1,3})分钟/.exec(text)
  if (m) return { minutes: Number(m[1]), span: span(m) }
  m = /一刻钟/.exec(text)
  if (m) return { minutes: 15, span: span(m) }
  if (!text.includes('个半')) {
    m = /半小时/.exec(text)
    if (m) return { minutes: 30, span: span(m) }
  }
  m = new RegExp(`(\\d+|${CN}+)个半小时`).exec(text)
  if (m) {
    const n = readChineseNumber(m[1])
    return { minutes: ((Number.isFinite(n) ? n : 1) + 0.5) * 60, span: span(m) }
  }
  m = new RegExp(`(\\d+(?:\\.\\d+)?|${CN}+)个?小时`).exec(text)
  if (m) {
    const n = readChineseNumber(m[1])
    if (Number.isFinite(n)) return { minutes: Math.round(n * 60), span: span(m) }
  }
  return null
}

function findDate(text, now) {
  const today = startOfDay(now)
  for (const [word, days] of RELATIVE_DAYS) {
    const s = wordSpan(text, word)
    if (s) return { date: addDays(today, days), span: s }
  }
  let m = /(下周|本周|这周)([一二三四五六日天])/.exec(text)
  if (m) {
    const monday = addDays(today, 1 - isoWeekday(today))
    return { date: addDays(monday, (m[1] === '下周' ? 7 : 0) + WEEKDAY_OFFSET[m[2]]), span: span(m) }
  }
  m = /(?:周|星期)([一二三四五六日天])/.exec(text)
  if (m) {
    const wanted = WEEKDAY_OFFSET[m[1]] + 1
    return { date: addDays(today, (wanted - isoWeekday(today) + 7) % 7), span: span(m) }
  }
  m = /(\d{4})年(\d{1,2})月(\d{1,2})[日号]/.exec(text)
  if (m) return { date: new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])), span: span(m) }
  m = /(?:下个月|下月)(\d{1,2})[日号]/.exec(text)
  if (m) return { date: new Date(today.getFullYear(), today.getMonth() + 1, Number(m[1])), span: span(m) }
  m = /(\d{1,2})月(\d{1,2})[日号]/.exec(text)
  if (m) {
    let date = new Date(today.getFullYear(), Number(m[1]) - 1, Number(m[2]))
    if (date < today) date = new Date(today.getFullYear() + 1, Number(m[1]) - 1, Number(m[2]))
    return { date, span: span(m) }
  }
  return null
}

function removeSpans(text, spans) {
  const sorted = spans.filter(Boolean).sort((a, b) => a[0] - b[0])
  const merged = []
  for (const s of sorted) {
    const last = merged[merged.length - 1]
    if (last && s[0] <= last[1]) last[1] = Math.max(last[1], s[1])
    else merged.push([...s])
  }
  let out = ''
  let at = 0
  for (const [a, b] of merged) {
    out += text.slice(at, a)
    at = b
  }
  return out + text.slice(at)
}

const dayText = (d) => `${d.getMonth() + 1}月${d.getDate()}日`
const REPEAT_LABEL = { DAILY: '每天', WEEKLY: '每周', MONTHLY: '每月', YEARLY: '每年' }

const EMPTY = {
  name: '',
  timeLabel: null,
  durationLabel: null,
  recurrence: null,
  reminder: false,
  hasTimeHint: false,
  confident: false,
  dayPrecision: false,
}

/** The preview of one line at the local time `now`. */
export function parseQuickAddText(input, now = new Date()) {
  const text = normalise(input)
  if (!text) return { ...EMPTY }
  const repetition = findRepetition(text)
  const reminderMatch = REMINDER.exec(text)
  const period = findPeriod(text)
  const range = findRange(text, period)
  const time = range ?? findTime(text, period)
  const durationWords = findDuration(text)
  const duration = range ?? durationWords
  const date = findDate(text, now)
  const vague = VAGUE_WORDS.some((w) => text.includes(w))
  if (!repetition && !date && !time && !duration && !period && !vague) return { ...EMPTY, name: text }

  const name = removeSpans(text, [
    repetition?.span,
    date?.span,
    time?.span,
    period?.span,
    durationWords?.span,
    span(reminderMatch),
  ])
    .replace(STRIP, '')
    .replace(/\s+/g, ' ')
    .trim()

  let timeLabel = null
  let dayPrecision = false
  if (date && time) timeLabel = `${dayText(date.date)} ${hourMinuteText(time.hour % 24, time.minute)}`
  else if (date && period) timeLabel = `${dayText(date.date)} ${hourMinuteText(period.hour, 0)}`
  else if (date) {
    timeLabel = `${dayText(date.date)} 全天`
    dayPrecision = true
  } else if (repetition) timeLabel = REPEAT_LABEL[repetition.recurrence]

  return {
    name,
    timeLabel,
    durationLabel: duration ? `${Math.round((duration.minutes / 60) * 100) / 100} 小时` : null,
    recurrence: repetition?.recurrence ?? null,
    reminder: Boolean(reminderMatch),
    hasTimeHint: true,
    confident: timeLabel !== null,
    dayPrecision,
  }
}

/** Whether a batch row needs a time or removal: a reminder phrase, or a time hint without a label. */
export function needsCompletion(preview) {
  return preview.reminder || (preview.hasTimeHint && !preview.timeLabel)
}

/** Pasted or typed lines: split at line breaks, trimmed, empty ones dropped. */
export function splitLines(text) {
  return String(text ?? '')
    .split(/\r?\n/)
    .map((l) => l.trim())
    .filter(Boolean)
}
