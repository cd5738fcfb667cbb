// The stand-in's own reading of a one-line task ("明天下午3点开会", "每天早上8点跑步", "周一交周报"):
// its date, time of day, repetition, duration and reminder words, and the task fields they give.
// A time of day lands on the day the line names: a date, or a repetition's next occurrence; a time
// with neither lands on the day it next comes, for the user to confirm. "明晚8点" and "周五晚8点" are
// eight in the evening, "今晚12点" the midnight that ends today, and "下午2点到4点", "9:30-11:00" or
// "今晚11点到明天凌晨1点" a task from the one time to the other.

const DIGITS = '０１２３４５６７８９'
const WEEKDAY = { 一: 1, 二: 2, 三: 3, 四: 4, 五: 5, 六: 6, 日: 0, 天: 0 }
const NUMERAL = { 一: 1, 二: 2, 两: 2, 三: 3, 四: 4, 五: 5, 六: 6, 七: 7, 八: 8, 九: 9 }
// Earlier groups win when a line holds words of two.
const PERIODS = [
  [['凌晨'], 5],
  [['早上', '早晨', '清晨'], 8],
  [['上午'], 9],
  [['中午'], 12],
  [['下午'], 14],
  [['傍晚'], 18],
  [['晚上', '夜里', '夜晚'], 19],
]
const VAGUE = /下周|本周|这周|下个月|这个月|月底|月初|今年|明年|周末|明早|明晚/
// Day words; some also name a part of that day ("明早" is tomorrow morning).
const RELATIVE_DAYS = {
  大后天: [3],
  后天: [2],
  明天: [1],
  明日: [1],
  明早: [1, '早上'],
  明晚: [1, '晚上'],
  今天: [0],
  今日: [0],
  今早: [0, '早上'],
  今晚: [0, '晚上'],
  昨天: [-1],
  昨日: [-1],
  昨晚: [-1, '晚上'],
  前天: [-2],
}
const TRIM = /^[\s，,。.、:：;；!！?？-]+|[\s，,。.、:：;；!！?？-]+$/g

/** 1–99 written in digits or Chinese numerals; NaN when unreadable. */
function numberOf(text) {
  if (/^\d+(\.\d+)?$/.test(text)) return Number(text)
  const m = /^([一二两三四五六七八九])?(十)?([一二三四五六七八九])?$/.exec(text)
  if (!m || (!m[2] && (!m[1] || m[3]))) return NaN
  if (!m[2]) return NUMERAL[m[1]]
  return (m[1] ? NUMERAL[m[1]] : 1) * 10 + (m[3] ? NUMERAL[m[3]] : 0)
}

const dayOf = (now, offset = 0) => new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset)
const mondayOf = (day) => dayOf(day, -((day.getDay() + 6) % 7))
const nextWeekday = (today, weekday) => dayOf(today, (weekday - today.getDay() + 7) % 7)

function findDate(text, today) {
  for (const [word, [offset, part]] of Object.entries(RELATIVE_DAYS)) {
    const at = text.indexOf(word)
    if (at >= 0) return { day: dayOf(today, offset), part, partFrom: at, match: [at, at + word.length] }
  }
  const matchOf = (m) => [m.index, m.index + m[0].length]
  let m = /(下周|本周|这周)([一二三四五六日天])/.exec(text)
  if (m) {
    const monday = mondayOf(today)
    const offset = ((WEEKDAY[m[2]] + 6) % 7) + (m[1] === '下周' ? 7 : 0)
    return { day: dayOf(monday, offset), match: matchOf(m) }
  }
  m = /(?:周|星期)([一二三四五六日天])/.exec(text)
  if (m) return { day: nextWeekday(today, WEEKDAY[m[1]]), match: matchOf(m) }
  m = /(\d{4})年(\d{1,2})月(\d{1,2})[日号]/.exec(text)
  if (m) return { day: new Date(+m[1], +m[2] - 1, +m[3]), match: matchOf(m) }
  m = /(?:下个月|下月)(\d{1,2})[日号]/.exec(text)
  if (m) return { day: new Date(today.getFullYear(), today.getMonth() + 1, +m[1]), match: matchOf(m) }
  m = /(\d{1,2})月(\d{1,2})[日号]/.exec(text)
  if (m) {
    const day = new Date(today.getFullYear(), +m[1] - 1, +m[2])
    if (day < today) day.setFullYear(day.getFullYear() + 1)
    return { day, match: matchOf(m) }
  }
  return null
}

function findRepetition(text) {
  const m = /每天|每日|每周([一二三四五六日天])?|每月(\d{1,2})[日号]|每年/.exec(text)
  if (!m) return null
  const rule = m[0].startsWith('每周')
    ? 'WEEKLY'
    : m[0].startsWith('每月')
      ? 'MONTHLY'
      : m[0] === '每年'
        ? 'YEARLY'
        : 'DAILY'
  return {
    rule,
    weekday: m[1] ? WEEKDAY[m[1]] : null,
    monthDay: m[2] ? Number(m[2]) : null,
    match: [m.index, m.index + m[0].length],
  }
}

function findPeriod(text) {
  for (const [words, hour] of PERIODS) {
    for (const word of words) {
      const at = text.indexOf(word)
      if (at >= 0) return { word, hour, match: [at, at + word.length] }
    }
  }
  return null
}

// An hour of the clock read in a period of the day; twelve at night is the midnight ending it.
const NIGHT = ['晚上', '夜里', '夜晚']
function inPeriod(hour, word) {
  if (NIGHT.includes(word) && hour === 12) return 24
  if ([...NIGHT, '下午', '傍晚'].includes(word) && hour < 12) return hour + 12
  if (word === '中午' && hour < 11) return hour + 12
  if (word === '凌晨' && hour === 12) return 0
  return hour
}

const HOUR_WORD = '\\d{1,2}|[一二两三四五六七八九]?十[一二三四五六七八九]?|[一二两三四五六七八九]'
const PERIOD_WORDS = `(${PERIODS.map(([words]) => words.join('|')).join('|')})`
// One clock reading: "9:30", "9点", "九点半", "3点一刻", "3点三刻", "9点20(分)", "九点零五分".
// Minutes that are a length of their own ("3点30分钟", "3点2小时") are not the reading's.
const READING = new RegExp(
  '(?<![\\d:])(?:(\\d{1,2})\\s*:\\s*(\\d{1,2})(?!\\d)' +
    `|(${HOUR_WORD})\\s*[点時时]` +
    '(?:\\s*(?:(半)|([一三])刻(?!钟)|(\\d{1,2})(?!\\d|\\.|\\s*分钟|\\s*个?小时)\\s*分?' +
    '|零?([一二三四五]?十[一二三四五六七八九]?|[一二三四五六七八九])分(?!钟)))?)',
  'g',
)
const LINK = '\\s*(?:到|至|-|－|—|~|～)\\s*'
const BARE_HOUR = new RegExp(`(?<![\\d:])(${HOUR_WORD})${LINK}(?:${PERIOD_WORDS}\\s*)?$`)
const PERIOD_BEFORE = new RegExp(`${PERIOD_WORDS}\\s*$`)

// The clock readings of a line in order, each with its hour, minute and place; unreadable ones
// (an hour past 24, a minute past 59) are passed over.
function readingsOf(text) {
  const found = []
  for (const m of text.matchAll(READING)) {
    let hour
    let minute = 0
    if (m[1]) {
      hour = +m[1]
      minute = +m[2]
    } else {
      hour = numberOf(m[3])
      if (m[4]) minute = 30
      else if (m[5]) minute = m[5] === '一' ? 15 : 45
      else if (m[6]) minute = +m[6]
      else if (m[7]) minute = numberOf(m[7])
    }
    if (hour <= 24 && minute <= 59) found.push({ hour, minute, from: m.index, to: m.index + m[0].length })
  }
  return found
}

// The part of the day named closest before a time at `at`, by a period word or by its day ("今晚",
// "周五晚"); a day word after the time is not its. Null when none is.
function namedBefore(text, date, at) {
  let closest = null
  for (const [words] of PERIODS) {
    for (const word of words) {
      const from = text.lastIndexOf(word, at - 1)
      if (from >= 0 && from + word.length <= at && (!closest || from > closest.from)) closest = { word, from }
    }
  }
  if (date?.part && date.partFrom < at && (!closest || date.partFrom > closest.from)) return date.part
  return closest ? closest.word : null
}

// A range's start in no part of the day, before an end in one: its hour as said or twelve later,
// whichever lies closer before the end.
function startBeforeEnd(hour, minute, endMinutes) {
  const gap = (h) => (((endMinutes - h * 60 - minute) % 1440) + 1440) % 1440 || 1440
  if (hour >= 12) return hour
  return gap(hour + 12) < gap(hour) ? hour + 12 : hour
}

const LINK_START = new RegExp(`^${LINK}`)
const END_PERIOD = new RegExp(`^(?:${PERIOD_WORDS}|([晚早]))?\\s*$`)
const SHORT_PART = { 晚: '晚上', 早: '早上' }

// Between two clock readings of a range: the link, then the end's own day ("明天", "周六") and its
// part of the day ("凌晨", or 晚/早 right after that day); null when anything else stands there.
function secondHalf(text, from, to, today) {
  const between = text.slice(from, to)
  const link = LINK_START.exec(between)
  if (!link) return null
  let rest = between.slice(link[0].length)
  const date = rest ? findDate(rest, today) : null
  const day = date && date.match[0] === 0 ? date : null
  if (day) rest = rest.slice(day.match[1])
  const m = END_PERIOD.exec(rest)
  if (!m || (m[2] && !day)) return null
  const dayFrom = from + link[0].length
  return {
    period: m[1] || (m[2] ? SHORT_PART[m[2]] : day?.part) || null,
    day: day ? day.day : null,
    dayMatch: day ? [dayFrom, dayFrom + day.match[1]] : null,
  }
}

// "X点到Y点", "9:30-11:00", "下午2-4点", "今晚11点到明天凌晨1点": the start in the part of the day
// named before it (none named: closest before an end in a part of its own, else the line's); the end in its own part, on its own day when it names one, else at the first of
// its hour and that hour twelve later that follows the start, on the next day when neither does.
function findClockRange(text, readings, named, linePeriod, today, startDay) {
  for (let i = 0; i < readings.length; i++) {
    const end = readings[i]
    const prev = readings[i - 1]
    let half = prev ? secondHalf(text, prev.to, end.from, today) : null
    let start = prev
    if (!half) {
      const bare = BARE_HOUR.exec(text.slice(0, end.from))
      if (!bare || (prev && prev.to > bare.index)) continue
      start = { hour: numberOf(bare[1]), minute: 0, from: bare.index }
      half = { period: bare[2] || null, day: null }
      if (!(start.hour <= 24)) continue
    }
    const own = PERIOD_BEFORE.exec(text.slice(0, start.from))
    const startPeriod = own ? own[1] : named(start.from)
    const dayOffset = half.day ? Math.round((half.day - startDay) / 86400000) : 0
    const hour =
      startPeriod || !half.period
        ? inPeriod(start.hour, startPeriod || linePeriod)
        : startBeforeEnd(start.hour, start.minute, (inPeriod(end.hour, half.period) + dayOffset * 24) * 60 + end.minute)
    const first = hour * 60 + start.minute
    const endHours = half.period
      ? [inPeriod(end.hour, half.period)]
      : end.hour <= 12
        ? [end.hour, end.hour + 12]
        : [end.hour]
    const ends = [...endHours, endHours[0] + 24].map((h) => (h + dayOffset * 24) * 60 + end.minute)
    const last = ends.find((minutes) => minutes > first)
    return { hour, minute: start.minute, minutes: last - first, match: [own ? own.index : start.from, end.to] }
  }
  return null
}

// The task's own day is the one the line names outside the ends of its ranges.
function outsideRangeEnds(text, readings, today) {
  const chars = [...text]
  for (let i = 1; i < readings.length; i++) {
    const half = secondHalf(text, readings[i - 1].to, readings[i].from, today)
    if (half?.dayMatch) chars.fill(' ', half.dayMatch[0], half.dayMatch[1])
  }
  return chars.join('')
}

// "周五晚8点", "明天早7点": a bare 晚 or 早 between a day and its hour is that day's part of the day.
function withShortPart(text, date, readings) {
  if (!date || date.part) return date
  const m = /^\s*([晚早])(?![上晨])\s*/.exec(text.slice(date.match[1]))
  if (!m || !readings.some((r) => r.from === date.match[1] + m[0].length)) return date
  return {
    ...date,
    part: SHORT_PART[m[1]],
    partFrom: date.match[1],
    match: [date.match[0], date.match[1] + m[0].length],
  }
}

function findTime(readings, periodAt) {
  if (!readings.length) return null
  const [{ hour, minute, from, to }] = readings
  return { hour: inPeriod(hour, periodAt(from)), minute, match: [from, to] }
}

function findDuration(text) {
  let m = /(\d{1,3})分钟/.exec(text)
  if (m) return { minutes: +m[1], match: [m.index, m.index + m[0].length] }
  const at = (word, minutes) => {
    const i = text.indexOf(word)
    return i >= 0 ? { minutes, match: [i, i + word.length] } : null
  }
  const quarter = at('一刻钟', 15)
  if (quarter) return quarter
  if (!text.includes('个半')) {
    const half = at('半小时', 30)
    if (half) return half
  }
  m = /([\d一二两三四五六七八九十]+)?个半小时/.exec(text)
  if (m) {
    const n = numberOf(m[1] || '')
    return { minutes: ((Number.isNaN(n) ? 1 : n) + 0.5) * 60, match: [m.index, m.index + m[0].length] }
  }
  m = /(\d+(?:\.\d+)?|[一二两三四五六七八九十]{1,3})个?小时/.exec(text)
  if (m && !Number.isNaN(numberOf(m[1])))
    return { minutes: Math.round(numberOf(m[1]) * 60), match: [m.index, m.index + m[0].length] }
  return null
}

function findReminder(text) {
  const m = /提醒我|别忘了|别忘记|记得/.exec(text)
  return m ? { match: [m.index, m.index + m[0].length] } : null
}

/** The first day a repetition falls on, from today, when the line names no date. */
function firstOccurrence(repetition, today) {
  if (repetition.rule === 'WEEKLY' && repetition.weekday != null) return nextWeekday(today, repetition.weekday)
  if (repetition.rule === 'MONTHLY' && repetition.monthDay) {
    const day = new Date(today.getFullYear(), today.getMonth(), repetition.monthDay)
    return day < today ? new Date(today.getFullYear(), today.getMonth() + 1, repetition.monthDay) : day
  }
  return today
}

const pad = (n) => String(n).padStart(2, '0')
const stamp = (d) =>
  `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:00`

/**
 * Reads one line at `now`. Answers the task's `name`, `startTime` and `endTime` (texts, empty when
 * the line gives no day and no time of day), `allDay`, `timed` (a time of day was placed on a day
 * the line names), `recurrenceRule`, `plannedHours`, `remindFlag`, and `readable`: false when the
 * line speaks of time but names no day (neither a date nor a repetition), as "8点开会" (placed on
 * the day eight next comes, for the user to confirm) or "下周整理书架".
 */
export function readTaskLine(line, now) {
  const text = String(line ?? '')
    .replace(/[０-９]/g, (c) => String(DIGITS.indexOf(c)))
    .replace(/：/g, ':')
    .replace(/\u3000/g, ' ')
    .trim()
  const today = dayOf(now)
  const repetition = findRepetition(text)
  const readings = readingsOf(text)
  const date = withShortPart(text, findDate(outsideRangeEnds(text, readings, today), today), readings)
  const period = findPeriod(text)
  const partBefore = (at) => namedBefore(text, date, at)
  const range = findClockRange(text, readings, partBefore, period?.word ?? null, today, date?.day ?? today)
  const time = range || findTime(readings, (at) => partBefore(at) || period?.word || null)
  const spoken = findDuration(text)
  // a range's length is the task's length; a duration word beside it only leaves the name
  const duration = range || spoken
  const reminder = findReminder(text)
  const vague = VAGUE.test(text)
  const hint = Boolean(repetition || date || time || duration || period || vague)
  const empty = {
    name: text,
    startTime: '',
    endTime: '',
    allDay: false,
    timed: false,
    recurrenceRule: '',
    plannedHours: null,
    remindFlag: 'NO',
    readable: true,
  }
  if (!hint) return empty

  // Removes the matched pieces (overlaps merged) from the name.
  const cut = [repetition, date, time, period, spoken, reminder].filter(Boolean).map((p) => p.match)
  const keep = [...text].map((_, i) => !cut.some(([from, to]) => i >= from && i < to))
  const name = [...text]
    .filter((_, i) => keep[i])
    .join('')
    .replace(TRIM, '')
    .replace(/\s+/g, ' ')
    .trim()

  // A repetition without a date starts on its first occurrence; a time of day on no day the line
  // names lands on the day it next comes. A daily time, or one on no named day, already past today
  // starts tomorrow.
  const named = date?.day ?? (repetition ? firstOccurrence(repetition, today) : null)
  let day = named ?? (time ? today : null)
  // without a clock reading, the period's default hour, or that of the part a day word names
  const partHour = date?.part ? PERIODS.find(([words]) => words.includes(date.part))[1] : null
  const hour = time ? time.hour : period ? period.hour : partHour
  let start = null
  if (day && hour != null) {
    start = new Date(day.getFullYear(), day.getMonth(), day.getDate(), hour, time ? time.minute : 0)
    if (!date && (repetition?.rule === 'DAILY' || !named) && start < now) {
      day = dayOf(day, 1)
      start = new Date(day.getFullYear(), day.getMonth(), day.getDate(), hour, time ? time.minute : 0)
    }
  }
  const minutes = duration?.minutes ?? 60
  const result = {
    // a line that is only a time names no task: the add form asks for a name
    name,
    startTime: '',
    endTime: '',
    allDay: false,
    timed: Boolean(start && named),
    recurrenceRule: repetition?.rule ?? '',
    plannedHours: duration ? Math.round((duration.minutes / 60) * 100) / 100 : null,
    remindFlag: reminder ? 'YES' : 'NO',
    readable: Boolean(named),
  }
  if (start) {
    result.startTime = stamp(start)
    result.endTime = stamp(new Date(start.getTime() + minutes * 60000))
  } else if (day) {
    result.allDay = true
    result.startTime = stamp(day)
    result.endTime = stamp(dayOf(day, 1))
  }
  return result
}
