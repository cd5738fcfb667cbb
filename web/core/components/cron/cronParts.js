// Reading and building the seven parts of a cron expression (second minute hour day month week
// year; day of week 1 = Sunday … 7 = Saturday, "?" = not specified). Each part is edited as an
// option (`type`) with its numbers; these functions turn a part's text into that state and back.
// The week field shows 1..7 as Monday..Sunday and maps them to the expression's numbers.
// Opened and confirmed untouched, a part is given back as it was written: the editor's options
// cannot show every form a timetable may take (names, numbers beyond the boxes, LW, …). A part the
// user touched is written from its controls; a range read with a step, with list items beside it
// or from the month's last day ("L-3") keeps these in its "周期" controls, which show them.

/** Shown weekday (1 = Monday … 7 = Sunday) to the expression's number (1 = Sunday … 7 = Saturday). */
export const toCronWeekday = (shown) => (Number(shown) % 7) + 1
/** The expression's weekday number back to the shown one. */
export const modSeven = (x) => (Number(x) + 6) % 7 || 7

export const FIELDS = {
  second: { min: 0, max: 59, cycle: [0, 1], loop: [0, 1] },
  minute: { min: 0, max: 59, cycle: [0, 1], loop: [0, 1] },
  hour: { min: 0, max: 23, cycle: [0, 2], loop: [0, 1] },
  day: { min: 1, max: 31, cycle: [1, 2], loop: [1, 1] },
  month: { min: 1, max: 12, cycle: [1, 2], loop: [1, 1] },
  week: { min: 1, max: 7, cycle: [1, 2], loop: [1, 1] },
  year: { min: 2000, max: 2099 },
}

// The number boxes' bounds per field: "周期" from/to, "循环" start/interval, the ticked values,
// the day's "工作日" and the week's "本月最后一个" and "指定周" (weekday, week in the month). A part
// is read within them: a box holds a number outside them to its bound as it is drawn.
export const RANGES = {
  second: {
    cycle: [
      [0, 59],
      [1, 59],
    ],
    loop: [
      [0, 59],
      [1, 59],
    ],
    pick: [0, 59],
  },
  minute: {
    cycle: [
      [0, 59],
      [1, 59],
    ],
    loop: [
      [0, 59],
      [1, 59],
    ],
    pick: [0, 59],
  },
  hour: {
    cycle: [
      [0, 23],
      [2, 23],
    ],
    loop: [
      [0, 23],
      [1, 23],
    ],
    pick: [0, 23],
  },
  day: {
    cycle: [
      [1, 31],
      [2, 31],
    ],
    loop: [
      [1, 31],
      [1, 31],
    ],
    pick: [1, 31],
    workday: [1, 31],
  },
  month: {
    cycle: [
      [1, 12],
      [2, 12],
    ],
    loop: [
      [1, 12],
      [1, 12],
    ],
    pick: [1, 12],
  },
  week: {
    cycle: [
      [1, 7],
      [2, 7],
    ],
    loop: [
      [1, 7],
      [1, 7],
    ],
    pick: [1, 7],
    last: [1, 7],
    nth: [
      [1, 7],
      [1, 4],
    ],
  },
  year: {
    cycle: [
      [2000, 9999],
      [2000, 2099],
    ],
    loop: [
      [2000, 2099],
      [1, 99],
    ],
    pick: [2000, 2099],
  },
}

// Names of months and weekdays, in the expression's numbering (JAN = 1, SUN = 1).
const NAMES = {
  month: ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC'],
  week: ['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'],
}

/** A part with its month or weekday names (any case) written as the numbers they name. */
export function namesToNumbers(field, text) {
  const names = NAMES[field]
  if (!names) return text
  return text.replace(/[a-z]{3}/gi, (word) => {
    const i = names.indexOf(word.toUpperCase())
    return i < 0 ? word : String(i + 1)
  })
}

export const TYPE = { EVERY: 1, CYCLE: 2, LOOP: 3, PICK: 4, NONE: 5, LAST: 6, NTH_WEEK: 7, WORKDAY: 8 }

const clamp = (n, [lo, hi]) => Math.min(Math.max(n, lo), hi)
const clampPair = (pair, bounds) => pair.map((n, i) => clamp(n, bounds[i]))

const whole = (text, fallback) => {
  const n = Number.parseInt(String(text).trim(), 10)
  return Number.isFinite(n) ? n : fallback
}

/** The state a field editor starts with (option 1, or "不指定" for the year). */
export function initialState(field, now = new Date()) {
  const spec = FIELDS[field]
  const year = now.getFullYear()
  return {
    type: field === 'year' ? TYPE.NONE : TYPE.EVERY,
    cycle: field === 'year' ? [year, year] : [...spec.cycle],
    loop: field === 'year' ? [year, 1] : [...spec.loop],
    picked: [],
    workday: 1,
    last: 1,
    nth: { weekday: 1, week: 1 },
    extra: null,
    kept: null,
  }
}

/**
 * What a "周期" or "循环" read from a part holds beyond its two numbers: the list items before
 * (`head`) and after (`tail`) it, in the expression's numbering, a step over the range (`step`)
 * and a range that starts at the month's last day (`fromLast`, "L-3"). `of` is the option.
 */
const noExtra = (of) => ({ of, head: '', tail: '', step: null, fromLast: false })
const hasExtra = (extra) => Boolean(extra && (extra.head || extra.tail || extra.step !== null || extra.fromLast))

/** The comma list of a part around its one item that holds `mark`. */
function around(value, mark) {
  const items = value.split(',')
  const at = items.findIndex((item) => item.includes(mark))
  return { head: items.slice(0, at).join(','), item: items[at], tail: items.slice(at + 1).join(',') }
}

/** A state the user changed: from now on its part is written from its controls. */
export function touch(state) {
  state.kept = null
  return state
}

/** Drops what a "周期" or "循环" holds beyond its numbers (the user asked for the bare option). */
export function dropExtra(state) {
  state.extra = null
  return touch(state)
}

/**
 * Reads one part into a field editor's state, by the first rule that applies. `state` is the
 * editor's current state (kept where an empty part leaves it open; the ticks of "指定" and what a
 * range held beyond its numbers go with the part they were read from). Names read as the numbers
 * they name, and numbers are held to the bounds of the boxes that show them. A start that is not
 * a number ("*" before a step) becomes the field's smallest value, so applying never writes it.
 * The part as written is kept beside the options and given back until the user touches them.
 */
export function readPart(field, text, state = initialState(field)) {
  const written = String(text ?? '').trim()
  const next = readOptions(field, namesToNumbers(field, written), state)
  if (!written) return { ...next, kept: null }
  const first = FIELDS[field].min
  return { ...next, kept: field === 'year' ? written : written.replace(/^\*\//, `${first}/`) }
}

function readOptions(field, value, state) {
  const next = {
    ...state,
    cycle: [...state.cycle],
    loop: [...state.loop],
    picked: value ? [] : [...state.picked],
    nth: { ...state.nth },
    extra: value ? null : state.extra && { ...state.extra },
  }
  const week = field === 'week'
  const min = FIELDS[field].min
  const bounds = RANGES[field]
  if (!value) {
    if (field === 'year') next.type = TYPE.NONE
    return next
  }
  if (value === '?') {
    next.type = TYPE.NONE
    return next
  }
  if (value.includes('-') && value.split('-').length === 2) {
    const { head, item, tail } = around(value, '-')
    const [from, rest] = item.split('-')
    const [to, step] = rest.split('/')
    const [a, b] = [whole(from, min), whole(to, min)]
    next.type = TYPE.CYCLE
    next.cycle = clampPair(week ? [modSeven(a), modSeven(b)] : [a, b], bounds.cycle)
    next.extra = {
      ...noExtra(TYPE.CYCLE),
      head,
      tail,
      fromLast: from.trim() === 'L',
      step: step === undefined ? null : clamp(whole(step, 1), [1, FIELDS[field].max]),
    }
    return next
  }
  if (value.includes('/') && value.split('/').length === 2) {
    const { head, item, tail } = around(value, '/')
    const [a, b] = item.split('/')
    const start = whole(a, min)
    next.type = TYPE.LOOP
    next.loop = clampPair([week ? modSeven(start) : start, whole(b, 1)], bounds.loop)
    next.extra = { ...noExtra(TYPE.LOOP), head, tail }
    return next
  }
  if (value.includes('*')) {
    next.type = TYPE.EVERY
    return next
  }
  if (value.includes('L')) {
    const rest = whole(value.replace('L', ''), min)
    next.type = TYPE.LAST
    next.last = week ? clamp(modSeven(rest), bounds.last) : rest
    return next
  }
  if (value.includes('#') && value.split('#').length === 2) {
    const [d, n] = value.split('#')
    next.type = TYPE.NTH_WEEK
    const [weekday, nth] = clampPair([modSeven(whole(d, 1)), whole(n, 1)], bounds.nth)
    next.nth = { weekday, week: nth }
    return next
  }
  if (value.includes('W')) {
    next.type = TYPE.WORKDAY
    next.workday = clamp(whole(value.replace('W', ''), 1), bounds.workday)
    return next
  }
  next.type = TYPE.PICK
  next.picked = value
    .split(',')
    .map((p) => whole(p, NaN))
    .filter((n) => Number.isFinite(n))
    .map((n) => (week ? modSeven(n) : n))
  return next
}

/** The part's text for a field editor's state: as written until the user touches its controls. */
export function buildPart(field, state) {
  return state.kept ?? optionsText(field, state)
}

/** The "周期" or "循环" item with the list items read beside it. */
const withList = (item, extra) => (extra ? [extra.head, item, extra.tail].filter(Boolean).join(',') : item)

/** What the chosen option holds beyond its boxes, when it holds anything (for showing it). */
export function extraOf(state) {
  const extra = state.extra
  return hasExtra(extra) && extra.of === state.type ? extra : null
}

/** The part's text that the chosen option and its controls make. */
export function optionsText(field, state) {
  const week = field === 'week'
  const W = (x) => (week ? toCronWeekday(x) : x)
  const extra = extraOf(state)
  switch (state.type) {
    case TYPE.EVERY:
      return '*'
    case TYPE.NONE:
      return field === 'year' ? '' : '?'
    case TYPE.CYCLE: {
      const from = extra?.fromLast ? 'L' : W(state.cycle[0])
      const step = extra?.step > 1 ? `/${extra.step}` : ''
      return withList(`${from}-${W(state.cycle[1])}${step}`, extra)
    }
    case TYPE.LOOP:
      return withList(`${W(state.loop[0])}/${state.loop[1]}`, extra)
    case TYPE.LAST:
      return week ? `${W(state.last)}L` : 'L'
    case TYPE.NTH_WEEK:
      return `${W(state.nth.weekday)}#${state.nth.week}`
    case TYPE.WORKDAY:
      return `${state.workday}W`
    case TYPE.PICK: {
      // Nothing ticked writes "every" rather than an empty part that would shift the others.
      if (!state.picked.length) return '*'
      const sorted = [...state.picked].sort((a, b) => a - b)
      return sorted.map(W).join(',')
    }
    default:
      return '*'
  }
}

export const PART_ORDER = ['second', 'minute', 'hour', 'day', 'month', 'week', 'year']

/** Splits the box's text at blanks (a run of them is one): six parts and an optional year. */
export function splitExpression(text) {
  const pieces = String(text ?? '')
    .trim()
    .split(/\s+/)
  const out = {}
  PART_ORDER.forEach((field, i) => {
    out[field] = pieces[i] ?? ''
  })
  return out
}

export const ERROR_BOTH_NONE = '日期与星期不可以同时为“不指定”'
export const ERROR_NEITHER_NONE = '日期与星期必须有一个为“不指定”'

/** Joins the seven parts for "确定": {value} or {error} when day and week do not fit together. */
export function joinExpression(parts) {
  if (parts.day === '?' && parts.week === '?') return { error: ERROR_BOTH_NONE }
  if (parts.day !== '?' && parts.week !== '?') return { error: ERROR_NEITHER_NONE }
  return {
    value: PART_ORDER.map((f) => parts[f] ?? '')
      .join(' ')
      .trim(),
  }
}

/** Reads a whole expression into the seven editor states (the pop-over's show event). */
export function readExpression(text, states = {}) {
  const parts = splitExpression(text)
  const out = {}
  for (const field of PART_ORDER) out[field] = readPart(field, parts[field], states[field] || initialState(field))
  return out
}

/** Builds the seven parts from the editor states. */
export function buildParts(states) {
  return Object.fromEntries(PART_ORDER.map((field) => [field, buildPart(field, states[field])]))
}
