// A heavy user's year on top of the demo: every kind of record a user makes, and every
// administration table, grown to `count` rows (1,500 by default), plus a year of check-ins for the
// first habits. Built by copying the demo's own records (so every field has a shape the service
// and the pages already take): copy k gets ids of its own, its names and codes marked with k, its
// dates moved back so that the copies spread over the year before `today`, and its references to
// records of another grown family pointed at that family's copy of the same generation (a copied
// subtask under a copied task, a copied dictionary item under a copied type), never at the demo's.
// Deterministic: the same heavy year every run.
//
// Use: `service.seedDemo(); seedHeavyYear(service)` (the demo first: its records are the patterns).

/**
 * Every family grown, and how: `daily` names a date field that holds one record per day; `copied`,
 * fields every copy takes (a heavy user repeats a few tasks, not hundreds: the copies do not repeat).
 */
export const HEAVY_FAMILIES = {
  // what a user makes
  '/personaltask/task/': { copied: { recurringFlag: 'NO' } },
  '/tasklog/taskLog/': {},
  '/habit/habit/': {},
  '/learning/learningSeries/': {},
  '/learning/learningItem/': {},
  '/learning/learningItemNote/': {},
  '/learning/learningFavorite/': {},
  '/__learningReviewLog/': {},
  '/anniversary/anniversary/': {},
  '/goal/goal/': {},
  '/review/review/': {},
  '/dailyNote/note/': { daily: 'noteDate' },
  '/notification/systemMessage/': {},
  '/support/notice/': {},
  '/contentextraction/shortVedioContentExtraction/': {},
  // administration tables
  '/system/user/': {},
  '/system/userGroup/': {},
  '/system/organization/': {},
  '/system/permissionItem/': {},
  '/system/dictionaryType/': {},
  '/system/dictionaryItem/': {},
  '/system/param/': {},
  '/system/module/': {},
  '/system/queryPlan/': {},
  '/system/log/': {},
  '/system/holiday/': { daily: 'holidayDate' },
  '/support/portlet/': {},
  '/support/portletParam/': {},
  '/support/desktopTemplate/': {},
  '/support/contentTemplate/': {},
  '/support/serialNo/': {},
  '/habit/template/': {},
  '/entityconfig/entity/': {},
  '/entityconfig/viewButtonTemplate/': {},
  '/entityconfig/template/': {},
  '/scheduler/job/': {},
  '/scheduler/jobParam/': {},
  '/scheduler/schedulerJob/': {},
  '/scheduler/schedulerJobParam/': {},
}

const HABITS = '/habit/habit/'
const CHECKINS = '/habit/habitCheckin/'
/** How many habits (the demo's first, then copies) get a check-in history of a year. */
export const HABITS_WITH_A_YEAR = 40
const YEAR_DAYS = 365

// Fields whose value is shown as the record's name: marked with the copy's number so rows differ.
const NAMED = ['name', 'title']
// Fields a table keeps unique (codes, accounts, keys): a copy's own.
const UNIQUE = ['code', 'account', 'paramKey', 'permissionCode', 'email']
// References to the signed-in user stay: the copies are the demo account's own records.
const OWNER_FIELDS = new Set(['ownerId', 'userId'])
const DATE = /^(\d{4})-(\d{2})-(\d{2})(?=$|[ T])/

const two = (n) => String(n).padStart(2, '0')
/** "YYYY-MM-DD…" moved by `days` (negative: earlier), the rest of the text kept. */
export function shiftDate(text, days) {
  const m = DATE.exec(text)
  if (!m) return text
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]) + days))
  return `${d.getUTCFullYear()}-${two(d.getUTCMonth() + 1)}-${two(d.getUTCDate())}${text.slice(m[0].length)}`
}

const copyId = (id, k) => (/^\d+$/.test(String(id)) ? String(BigInt(id) + BigInt(k) * 1000n) : `${id}-h${k}`)

/**
 * Seeds the heavy year into `service` (demo seeded first). `count`: rows per family; `today`
 * ("YYYY-MM-DD", default the service's clock). Answers {family: rows} of what it holds afterwards.
 */
export function seedHeavyYear(service, { count = 1500, today = service.clock.today() } = {}) {
  const { store } = service
  const patterns = Object.fromEntries(Object.keys(HEAVY_FAMILIES).map((url) => [url, store.all(url)]))
  // generations per family: copy 1..n-1 (0 is the demo's own records)
  const generations = {}
  const familyOf = new Map() // id → family, for the grown families only
  for (const [url, rows] of Object.entries(patterns)) {
    if (!rows.length) continue
    generations[url] = Math.ceil(count / rows.length)
    for (const row of rows) if (!/^\d+$/.test(String(row.id))) familyOf.set(String(row.id), url)
  }
  const pointAt = (value, k) => {
    const url = familyOf.get(value)
    if (!url) return value
    const copies = generations[url] - 1
    return copies > 0 ? copyId(value, ((k - 1) % copies) + 1) : value
  }
  const summary = {}
  for (const [url, rows] of Object.entries(patterns)) {
    if (!rows.length) continue
    const { daily, copied = {} } = HEAVY_FAMILIES[url]
    const copies = []
    const total = generations[url]
    for (let k = 1; k < total && rows.length + copies.length < count; k++) {
      // the copies spread evenly over the year before today
      const back = -Math.round((k * YEAR_DAYS) / total)
      for (const row of rows) {
        if (rows.length + copies.length >= count) break
        const copy = { ...row, id: copyId(row.id, k) }
        for (const [field, value] of Object.entries(row)) {
          if (field === 'id' || typeof value !== 'string' || !value) continue
          if (NAMED.includes(field)) copy[field] = `${value} ${k}`
          else if (UNIQUE.includes(field)) copy[field] = `${value}_${k}`
          else if (!OWNER_FIELDS.has(field) && familyOf.has(value)) copy[field] = pointAt(value, k)
          else if (DATE.test(value)) copy[field] = shiftDate(value, back)
        }
        copies.push(Object.assign(copy, copied))
      }
    }
    if (daily) {
      // one record per day: the demo's days are left alone, the copies take the days before them
      const taken = new Set(rows.map((r) => String(r[daily]).slice(0, 10)))
      let day = [...taken].sort()[0] || today
      for (const copy of copies) {
        do day = shiftDate(day, -1)
        while (taken.has(day))
        copy[daily] = `${day}${String(copy[daily]).slice(10)}`
      }
    }
    store.seed(url, copies)
    summary[url] = rows.length + copies.length
  }
  summary[CHECKINS] = seedCheckinYear(store, today)
  return summary
}

// A year of check-ins for the first habits: most days, a day a week missed, a habit to quit
// checked in only now and then (days it slipped).
function seedCheckinYear(store, today) {
  const habits = store
    .all(HABITS)
    .sort((a, b) => String(a.orderNo).localeCompare(String(b.orderNo)) || String(a.id).localeCompare(String(b.id)))
    .slice(0, HABITS_WITH_A_YEAR)
  const have = new Set(store.all(CHECKINS).map((c) => `${c.habitId}|${c.checkinDate}`))
  const rows = []
  habits.forEach((habit, i) => {
    const quit = habit.habitDirection === 'NEGATIVE'
    for (let back = 0; back < YEAR_DAYS; back++) {
      if ((back + i) % 7 === 3 || (quit && back % 5)) continue
      const day = shiftDate(today, -back)
      if (have.has(`${habit.id}|${day}`)) continue
      rows.push({
        id: `hy-${habit.id}-${back}`,
        habitId: habit.id,
        checkinDate: day,
        amount: habit.goalPerCheckin || 1,
        reflection: '',
        createTime: `${day} 21:00:00`,
      })
    }
  })
  store.seed(CHECKINS, rows)
  return have.size + rows.length
}
