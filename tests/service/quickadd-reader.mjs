// The stand-in's own reading of a one-line task ("明天下午3点开会", "每天早上8点跑步", "周一交周报"):
// its date, time of day, repetition, duration and reminder words, and the task fields they give.
// A time of day needs a day to land on: a date, or a repetition whose next occurrence gives one.
// "今晚8点" is eight in the evening, and "下午2点到4点" is a task from two to four.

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
// Words that name an evening: a bare hour after one of them is an evening hour.
const EVENING = /今晚|明晚|今天晚上/
const VAGUE = /下周|本周|这周|下个月|这个月|月底|月初|今年|明年|周末|明早|明晚/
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
  for (const [word, offset] of RELATIVE_DAYS) {
    const at = text.indexOf(word)
    if (at >= 0) return { day: dayOf(today, offset), match: [at, at + word.length] }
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

// An hour of the clock read in a period of the day.
function inPeriod(hour, word) {
  if (['下午', '傍晚', '晚上', '夜里', '夜晚'].includes(word) && hour < 12) return hour + 12
  if (word === '中午' && hour < 11) return hour + 12
  if (word === '凌晨' && hour === 12) return 0
  return hour
}

const CLOCK = '(\\d{1,2}|[一二两三四五六七八九十]{1,3})[点時时](半|一刻|(\\d{1,2})分?)?'
const PERIOD_WORDS = `(${PERIODS.map(([words]) => words.join('|')).join('|')})`
const CLOCK_RANGE = new RegExp(`${PERIOD_WORDS}?${CLOCK}\\s*(?:到|至|-)\\s*${PERIOD_WORDS}?${CLOCK}`)

// Hour and minute of "<hour>点…" from a match's groups; null beyond 24 o'clock.
function clock(hourText, tail, minutes) {
  const hour = numberOf(hourText)
  if (Number.isNaN(hour) || hour > 24) return null
  return { hour, minute: tail === '半' ? 30 : tail === '一刻' ? 15 : minutes ? Math.min(59, +minutes) : 0 }
}

// The period a time at `at` is read in: the line's period, or the evening a word before it names.
function periodFor(text, period, at) {
  if (period) return period.word
  const evening = EVENING.exec(text)
  return evening && evening.index < at ? '晚上' : null
}

// "X点到Y点", "X点-Y点", "X点至Y点": the start in its own period (else the line's); the end in
// its own period, else at the first of its hour and that hour after noon that follows the start,
// on the next day when neither does.
function findClockRange(text, period) {
  const m = CLOCK_RANGE.exec(text)
  if (!m) return null
  const from = clock(m[2], m[3], m[4])
  const to = clock(m[6], m[7], m[8])
  if (!from || !to) return null
  const hour = inPeriod(from.hour, m[1] || periodFor(text, period, m.index))
  const start = hour * 60 + from.minute
  const endHours = m[5] ? [inPeriod(to.hour, m[5])] : to.hour < 12 ? [to.hour, to.hour + 12] : [to.hour]
  const ends = [...endHours, endHours[0] + 24].map((h) => h * 60 + to.minute)
  const end = ends.find((minutes) => minutes > start)
  return { hour: hour % 24, minute: from.minute, minutes: end - start, match: [m.index, m.index + m[0].length] }
}

function findTime(text, period) {
  let found
  let m = /(\d{1,2}):(\d{1,2})/.exec(text)
  if (m && +m[1] <= 24 && +m[2] <= 59) {
    found = { hour: +m[1], minute: +m[2] }
  } else {
    m = new RegExp(CLOCK).exec(text)
    found = m && clock(m[1], m[2], m[3])
    if (!found) return null
  }
  const hour = inPeriod(found.hour, periodFor(text, period, m.index))
  return { hour: hour % 24, minute: found.minute, match: [m.index, m.index + m[0].length] }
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
 * the line fixes no day), `allDay`, `timed` (a time of day was placed on a day), `recurrenceRule`,
 * `plannedHours`, `remindFlag`, and `readable`: false when the line speaks of time but names no
 * day to place it on (neither a date nor a repetition), as "8点开会" or "下周整理书架".
 */
export function readTaskLine(line, now) {
  const text = String(line ?? '')
    .replace(/[０-９]/g, (c) => String(DIGITS.indexOf(c)))
    .replace(/：/g, ':')
    .replace(/\u3000/g, ' ')
    .trim()
  const today = dayOf(now)
  const repetition = findRepetition(text)
  const date = findDate(text, today)
  const period = findPeriod(text)
  const range = findClockRange(text, period)
  const time = range || findTime(text, period)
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

  // A repetition without a date starts on its first occurrence; a daily time already past today
  // starts tomorrow.
  let day = date?.day ?? (repetition ? firstOccurrence(repetition, today) : null)
  const hour = time ? time.hour : period ? period.hour : null
  let start = null
  if (day && hour != null) {
    start = new Date(day.getFullYear(), day.getMonth(), day.getDate(), hour, time ? time.minute : 0)
    if (!date && repetition?.rule === 'DAILY' && start < now) {
      day = dayOf(day, 1)
      start = new Date(day.getFullYear(), day.getMonth(), day.getDate(), hour, time ? time.minute : 0)
    }
  }
  const minutes = duration?.minutes ?? 60
  const result = {
    name: name || text,
    startTime: '',
    endTime: '',
    allDay: false,
    timed: Boolean(start),
    recurrenceRule: repetition?.rule ?? '',
    plannedHours: duration ? Math.round((duration.minutes / 60) * 100) / 100 : null,
    remindFlag: reminder ? 'YES' : 'NO',
    readable: Boolean(day),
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
