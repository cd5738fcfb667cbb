// A busy habit account: a hundred habits (daily and weekly to build, some to quit) with a year of
// check-ins before `today`, seeded into the stand-in for the demo account's habit pages.
export const HABIT_COUNT = 100
const DAYS = 365

const pad = (n) => String(n).padStart(3, '0')
const dateText = (d) =>
  `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`

/** Seeds the habits and their check-ins (`today`: "YYYY-MM-DD", default the local date); answers the check-ins' count. */
export function seedHabitYear(service, today = dateText(new Date())) {
  const dayBefore = (days) => {
    const d = new Date(`${today}T12:00:00`)
    d.setDate(d.getDate() - days)
    return dateText(d)
  }
  const habits = []
  const rows = []
  for (let i = 0; i < HABIT_COUNT; i++) {
    const quit = i % 10 === 9
    const weekly = i % 10 === 8
    habits.push({
      id: `b${pad(i)}`,
      name: `习惯 ${i + 1}`,
      orderNo: pad(i + 1),
      status: 'ACTIVE',
      habitDirection: quit ? 'NEGATIVE' : 'POSITIVE',
      goalPeriod: weekly ? 'WEEKLY' : 'DAILY',
      goalUnit: '次',
      goalTotal: weekly ? 3 : 1,
      goalPerCheckin: 1,
      checkinMode: 'AUTO',
      reflectionFlag: 'NO',
      startDate: dayBefore(DAYS),
      createTime: `${dayBefore(DAYS)} 08:00:00`,
    })
    for (let back = 1; back <= DAYS; back++) {
      if ((back + i) % 7 === 3) continue
      if (quit && back % 5) continue
      rows.push({
        id: `c${pad(i)}-${back}`,
        habitId: `b${pad(i)}`,
        checkinDate: dayBefore(back),
        amount: 1,
        reflection: '',
        createTime: `${dayBefore(back)} 21:00:00`,
      })
    }
  }
  service.store.seed('/habit/habit/', habits)
  service.store.seed('/habit/habitCheckin/', rows)
  return rows.length
}
