// The demo account's calendar data: a few anniversaries (solar and lunar) and the 2026 public
// holidays with their make-up workdays, as the State Council's arrangement for 2026 gives them.
import { lunarToSolar } from '../lunar.mjs'

const OWNER = 'u-demo'
const pad2 = (n) => String(n).padStart(2, '0')

/** A lunar yearly record: its target date is the solar day of the lunar date in its base year. */
function lunar(year, month, day) {
  const solar = lunarToSolar(year, month, day, false)
  return {
    dateType: 'LUNAR',
    lunarYear: String(year),
    lunarMonth: month,
    lunarDay: day,
    lunarLeap: 'NO',
    targetDate: `${solar.year}-${pad2(solar.month)}-${pad2(solar.day)}`,
  }
}
const solar = (targetDate) => ({ dateType: 'SOLAR', targetDate, lunarMonth: null, lunarDay: null, lunarLeap: 'NO' })

export function demoAnniversaries() {
  const base = {
    repeatType: 'YEARLY',
    status: 'ACTIVE',
    icon: '',
    color: '',
    remark: '',
    remindFlag: 'NO',
    remindLeadDays: '',
    ownerId: OWNER,
  }
  return [
    {
      ...base,
      id: 'demo-a-father',
      name: '爸爸生日',
      category: 'BIRTHDAY',
      ...lunar(1962, 1, 8),
      remindFlag: 'YES',
      remindLeadDays: '3,1',
    },
    {
      ...base,
      id: 'demo-a-mother',
      name: '妈妈生日',
      category: 'BIRTHDAY',
      ...lunar(1965, 10, 12),
      remindFlag: 'YES',
      remindLeadDays: '7',
    },
    {
      ...base,
      id: 'demo-a-wedding',
      name: '结婚纪念日',
      category: 'WEDDING',
      ...solar('2018-05-20'),
      remindFlag: 'YES',
      remindLeadDays: '7,1',
      color: '#e6a23c',
    },
    { ...base, id: 'demo-a-daughter', name: '女儿生日', category: 'BIRTHDAY', ...solar('2020-12-24') },
    {
      ...base,
      id: 'demo-a-licence',
      name: '驾照换证',
      category: 'OTHER',
      ...solar('2027-03-15'),
      repeatType: 'ONCE',
      remark: '带身份证和体检表',
    },
  ]
}

// [first day, last day, name] of each rest period; [day, name] of each make-up workday.
const REST_2026 = [
  ['2026-01-01', '2026-01-03', '元旦'],
  ['2026-02-15', '2026-02-23', '春节'],
  ['2026-04-04', '2026-04-06', '清明节'],
  ['2026-05-01', '2026-05-05', '劳动节'],
  ['2026-06-19', '2026-06-21', '端午节'],
  ['2026-09-25', '2026-09-27', '中秋节'],
  ['2026-10-01', '2026-10-07', '国庆节'],
]
const WORK_2026 = [
  ['2026-01-04', '元旦调休'],
  ['2026-02-14', '春节调休'],
  ['2026-02-28', '春节调休'],
  ['2026-05-09', '劳动节调休'],
  ['2026-09-20', '国庆节调休'],
  ['2026-10-10', '国庆节调休'],
]

export function demoHolidays() {
  const rows = []
  for (const [first, last, name] of REST_2026) {
    for (
      let day = new Date(`${first}T00:00:00Z`);
      day <= new Date(`${last}T00:00:00Z`);
      day = new Date(day.getTime() + 86400000)
    ) {
      const date = day.toISOString().slice(0, 10)
      rows.push({ id: `demo-h-${date}`, holidayDate: date, dayType: 'HOLIDAY', name, remark: '' })
    }
  }
  for (const [date, name] of WORK_2026)
    rows.push({ id: `demo-h-${date}`, holidayDate: date, dayType: 'WORKDAY', name, remark: '' })
  return rows
}
