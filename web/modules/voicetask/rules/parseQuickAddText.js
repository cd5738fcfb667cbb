// The page's own reading of a one-line task ("明天下午3点开会"): what it recognises is shown as
// chips marked as a preview; the service's reading of the line is the one that counts. It reads as
// a careful reader does: "明早" and "明晚" name a day and a part of it, and an hour belongs to that
// part ("明晚8点" is 20:00 tomorrow), and so does a bare 晚 or 早 between a day and its hour
// ("周五晚8点"); twelve at night is the midnight that ends the day; a range of clock readings
// ("9:30-11:00", "下午2点到4点") sets the end, which may name its own day and part of the day
// ("今晚11点到明天凌晨1点"); blanks between words do not matter.
import { addDays, daysBetween, hourMinuteText, startOfDay } from '@/core/utils/date.js'

const WEEKDAY_OFFSET = { 一: 0, 二: 1, 三: 2, 四: 3, 五: 4, 六: 5, 日: 6, 天: 6 }
// [word, days from today, the part of the day the word names]
const RELATIVE_DAYS = [
  ['大后天', 3],
  ['后天', 2],
  ['明天', 1],
  ['明日', 1],
  ['明早', 1, '早上'],
  ['明晚', 1, '晚上'],
  ['今天', 0],
  ['今日', 0],
  ['今早', 0, '早上'],
  ['今晚', 0, '晚上'],
  ['昨天', -1],
  ['昨日', -1],
  ['昨晚', -1, '晚上'],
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
const PERIOD_HOUR = Object.fromEntries(PERIODS.flatMap(([words, hour]) => words.map((w) => [w, hour])))
const EVENING = ['晚上', '夜里', '夜晚']
const VAGUE_WORDS = ['下周', '本周', '这周', '下个月', '这个月', '月底', '月初', '今年', '明年', '周末', '明早', '明晚']
const REMINDER = /提醒我|别忘了|别忘记|记得/
const REPETITION = /每天|每日|每周[一二三四五六日天]?|每月\d{1,2}[日号]|每年/
const CN = '[一二两三四五六七八九十]'
// an hour in numerals: 一 … 九, 十, 十X, X十, X十Y
const CN_HOUR = '[一二两三四五六七八九]?十[一二三四五六七八九]?|[一二两三四五六七八九]'
// minutes in numerals, said with "分": 五分, 十分, 二十五分, 零五分
const CN_MINUTE = `(?:零?[一二三四五六七八九]|[一二三四五]?十[一二三四五六七八九]?)分(?!钟)`
// a number after "点" is its minutes unless it is a duration of its own ("3点30分钟", "3点2小时")
const MINUTE_TAIL = `半|[一三]刻(?!钟)|\\d{1,2}(?![\\d.]|\\s*(?:分钟|个?小时))\\s*分?|${CN_MINUTE}`
// "H:M" or "<hour>点<minutes>"; groups: colon hour, colon minute, hour, minutes
const CLOCK = new RegExp(
  `(?<![\\d:])(?:(\\d{1,2})\\s*:\\s*(\\d{1,2})(?!\\d)|(\\d{1,2}|${CN_HOUR})\\s*[点時时](?:\\s*(${MINUTE_TAIL}))?)`,
  'g',
)
const PERIOD_WORD = `(${PERIODS.flatMap(([words]) => words).join('|')})`
const JOINER = '(?:到|至|-|~|～|－|—)'
// the joiner of a range at the start of what stands between its two clock readings
const JOIN_HEAD = new RegExp(`^\\s*${JOINER}\\s*`)
// what may follow the end's own day before its clock reading: a part of the day
const END_PART = new RegExp(`^(?:${PERIOD_WORD}|([晚早]))?\\s*$`)
// a bare 晚 or 早 right after a day, when the day's hour follows ("周五晚8点")
const BARE_PART = /^\s*([晚早])(?![上晨])\s*/
const BARE_PART_WORD = { 晚: '晚上', 早: '早上' }
// a bare hour before the joiner of a range: "下午2-4点"
const BARE_START = new RegExp(`(?<![\\d:])(\\d{1,2}|${CN_HOUR})\\s*${JOINER}\\s*(?:${PERIOD_WORD}\\s*)?$`)
const OWN_PERIOD = new RegExp(`${PERIOD_WORD}\\s*$`)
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

// The hour of a clock reading in a part of the day: after noon in the afternoon and the evening,
// twelve in the evening is the midnight at the end of the day (24), twelve "凌晨" its start.
function hourInPeriod(hour, word) {
  if (EVENING.includes(word) && hour === 12) return 24
  if ([...EVENING, '下午', '傍晚'].includes(word) && hour < 12) return hour + 12
  if (word === '中午' && hour < 11) return hour + 12
  if (word === '凌晨' && hour === 12) return 0
  return hour
}

// Where the line names a part of the day: each period word, and the part its day names ("今晚",
// "周五晚").
function partMarks(text, date) {
  const marks = []
  for (const word of Object.keys(PERIOD_HOUR)) {
    for (let at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) marks.push({ at, word })
  }
  if (date?.part) marks.push({ at: date.partAt, word: date.part })
  return marks.sort((a, b) => a.at - b.at)
}

// The part of the day named before a time found at `at`: the nearest one (in "今晚11点到凌晨1点"
// the start is the evening's, the end the small hours'); a day word after the time does not count
// ("8点今晚" stays eight in the morning).
function partBefore(marks, at) {
  return marks.filter((mark) => mark.at < at).at(-1)?.word
}

// The hour of a range's start named in no part of the day, before an end that is: the reading of
// its hour, in the morning or after noon, closest before the end ("11点到凌晨1点" starts at 23:00,
// "3点到晚上9点" at 15:00).
function hourBeforeEnd(hour, minute, endAt) {
  const length = (h) => {
    const minutes = endAt - (h * 60 + minute)
    return minutes > 0 ? minutes : minutes + 24 * 60
  }
  return (hour < 12 ? [hour, hour + 12] : [hour]).reduce((best, h) => (length(h) < length(best) ? h : best))
}

function minuteOf(tail) {
  if (!tail) return 0
  if (tail === '半') return 30
  if (tail === '一刻') return 15
  if (tail === '三刻') return 45
  if (/^\d/.test(tail)) return Number.parseInt(tail, 10)
  return readChineseNumber(tail.replace(/^零|分$/g, ''))
}

/** Every readable clock reading of the line, in order: hour, minute and span. */
function clockReadings(text) {
  const out = []
  for (const m of text.matchAll(CLOCK)) {
    const hour = m[1] !== undefined ? Number(m[1]) : readChineseNumber(m[3])
    const minute = m[1] !== undefined ? Number(m[2]) : minuteOf(m[4])
    if (hour <= 24 && minute <= 59) out.push({ hour, minute, span: span(m) })
  }
  return out
}

/**
 * What stands between the two clock readings of a range, from `from` to `to` in the line: the
 * joiner, then the end's own day ("明天", "周六") and part of the day ("凌晨", or 晚/早 after its
 * day). Null when it is anything else.
 */
function rangeEnd(text, from, to, now) {
  const between = text.slice(from, to)
  const head = JOIN_HEAD.exec(between)
  if (!head) return null
  let rest = between.slice(head[0].length)
  const found = rest ? findDate(rest, now) : null
  const day = found?.span[0] === 0 ? found : null
  if (day) rest = rest.slice(day.span[1])
  const m = END_PART.exec(rest)
  if (!m || (m[2] && !day)) return null
  const at = from + head[0].length
  return {
    part: m[1] ?? BARE_PART_WORD[m[2]] ?? day?.part,
    day: day && { date: day.date, span: [at, at + day.span[1]] },
  }
}

/**
 * A range: two clock readings joined by "到", "至" or a dash, or a bare hour before the joiner
 * ("2-4点"). The start takes the part of the day named before it, else the reading closest before
 * an end in a part of its own, else the line's period; the end its own part, on its own day when it
 * names one, else the first of its hour and that hour after noon (twelve: midnight) after the
 * start. An end not after the start lies on the next day. `minutes` is the length.
 */
function findRange(text, readings, part, now, startDay) {
  for (const [i, to] of readings.entries()) {
    const before = text.slice(0, to.span[0])
    const from = readings[i - 1]
    let start
    let end = from && rangeEnd(text, from.span[1], to.span[0], now)
    if (end) start = from
    else {
      const bare = BARE_START.exec(before)
      if (!bare || (from && from.span[1] > bare.index)) continue
      start = { hour: readChineseNumber(bare[1]), minute: 0, span: [bare.index, bare.index + bare[1].length] }
      end = { part: bare[2], day: null }
      if (!(start.hour <= 24)) continue
    }
    const own = OWN_PERIOD.exec(text.slice(0, start.span[0]))
    const named = own?.[1] ?? part.before(start.span[0])
    const days = end.day ? daysBetween(startDay, end.day.date) : 0
    const hour =
      named || !end.part
        ? hourInPeriod(start.hour, named ?? part.line)
        : hourBeforeEnd(start.hour, start.minute, (days * 24 + hourInPeriod(to.hour, end.part)) * 60 + to.minute)
    const startAt = hour * 60 + start.minute
    const hours = end.part ? [hourInPeriod(to.hour, end.part)] : to.hour <= 12 ? [to.hour, to.hour + 12] : [to.hour]
    const ends = hours.map((h) => (days * 24 + h) * 60 + to.minute)
    const endAt = ends.find((t) => t > startAt) ?? ends[0] + 24 * 60
    return { hour, minute: start.minute, minutes: endAt - startAt, span: [own ? own.index : start.span[0], to.span[1]] }
  }
  return null
}

// The days the ends of ranges name ("到明天凌晨1点"): the task's own day is looked for elsewhere.
function maskRangeEndDays(text, readings, now) {
  let masked = text
  readings.forEach((to, i) => {
    const day = i > 0 && rangeEnd(text, readings[i - 1].span[1], to.span[0], now)?.day
    if (day) masked = masked.slice(0, day.span[0]) + '\0'.repeat(day.span[1] - day.span[0]) + masked.slice(day.span[1])
  })
  return masked
}

// A bare 晚 or 早 right after the day, before its hour, is that day's part ("周五晚8点").
function withBarePart(text, date, readings) {
  if (!date || date.part) return date
  const m = BARE_PART.exec(text.slice(date.span[1]))
  const hourAt = m && date.span[1] + m[0].length
  if (!m || !readings.some((r) => r.span[0] === hourAt)) return date
  return { ...date, part: BARE_PART_WORD[m[1]], partAt: date.span[1], span: [date.span[0], hourAt] }
}

function findTime(readings, part) {
  const first = readings[0]
  if (!first) return null
  return { hour: hourInPeriod(first.hour, part(first.span[0])), minute: first.minute, span: first.span }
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
  for (const [word, days, part] of RELATIVE_DAYS) {
    const s = wordSpan(text, word)
    if (s) return { date: addDays(today, days), span: s, part, partAt: s[0] }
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
  const readings = clockReadings(text)
  const date = withBarePart(text, findDate(maskRangeEndDays(text, readings, now), now), readings)
  const marks = partMarks(text, date)
  const before = (at) => partBefore(marks, at)
  const range = findRange(text, readings, { before, line: period?.word }, now, date?.date ?? startOfDay(now))
  const time = range ?? findTime(readings, (at) => before(at) ?? period?.word)
  const durationWords = findDuration(text)
  const duration = range ?? durationWords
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

  // the part of the day without a clock reading: the period word's, else the day word's
  const partWord = period?.word ?? date?.part
  let timeLabel = null
  let dayPrecision = false
  if (date && time) {
    // an hour past 24 ("今晚12点") lies on the next day
    const start = new Date(date.date.getFullYear(), date.date.getMonth(), date.date.getDate(), time.hour, time.minute)
    timeLabel = `${dayText(start)} ${hourMinuteText(start.getHours(), start.getMinutes())}`
  } else if (date && partWord) timeLabel = `${dayText(date.date)} ${hourMinuteText(PERIOD_HOUR[partWord], 0)}`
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
