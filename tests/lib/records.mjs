// Records tests seed into the stand-in, written once: a test names only what it cares about.

/** A daily build habit of one check a day, active since 2026-12-01. */
export const dailyHabit = (id, name, over = {}) => ({
  id,
  name,
  orderNo: '01',
  status: 'ACTIVE',
  habitDirection: 'POSITIVE',
  goalPeriod: 'DAILY',
  goalUnit: '次',
  goalTotal: 1,
  goalPerCheckin: 1,
  checkinMode: 'AUTO',
  reflectionFlag: 'NO',
  startDate: '2026-12-01',
  ...over,
})
