// The stand-in's usage figures from a small, hand-made history: who was active when, who came
// back, how long sessions lasted, and the daily-note use over every user's notes.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import * as f from '../service/routes/analytics-figures.mjs'
import { deviceOf, paramsText } from '../service/routes/analytics.mjs'
import { startService } from '../service/server.mjs'

process.env.TZ = 'Asia/Shanghai'

const NOW = new Date('2025-06-15T10:00:00+08:00')
const users = [
  { id: 'a', createTime: '2025-06-13 09:00:00' },
  { id: 'b', createTime: '2025-06-13 12:00:00' },
  { id: 'c', createTime: '2025-06-14 08:00:00', wxOpenId: 'wx' },
  { id: 'old' }, // from before creation times were kept
]
const use = (userId, time, module, extra = {}) => ({
  userId,
  time,
  module,
  platform: 'DESKTOP',
  action: 'QUERY',
  session: `${userId}-${time.slice(0, 10)}`,
  ...extra,
})
const events = [
  use('a', '2025-06-13 09:00:00', 'system', { action: 'LOGIN' }),
  use('a', '2025-06-13 09:30:00', 'habit'),
  use('b', '2025-06-13 12:00:00', 'tasklog', { platform: 'WEB' }),
  use('a', '2025-06-14 20:00:00', 'habit'),
  use('a', '2025-06-14 20:10:00', 'personaltask'),
  use('c', '2025-06-14 08:00:00', 'habit', { platform: '' }),
  use('c', '2025-06-15 09:00:00', 'review', { platform: '' }),
]
const ix = () => f.usageIndex(users, events, NOW)

test('summary: users, new users, active users and next-day retention', () => {
  assert.deepEqual(f.dashboardSummary(ix()), {
    totalUsers: 4,
    todayNewUsers: 0,
    yesterdayNewUsers: 1,
    todayDau: 1,
    yesterdayDau: 2,
    currentMonthMau: 3,
    lastMonthMau: 0,
    dauMauRatio: 33.33,
    // cohorts: 06-13 (a back on 06-14, b not: 50%), 06-14 (c back on 06-15: 100%)
    retentionDay1: 75,
  })
})

test('trends by day and by dimension', () => {
  assert.deepEqual(f.dauTrend(ix(), 3), [
    { date: '2025-06-13', dau: 2 },
    { date: '2025-06-14', dau: 2 },
    { date: '2025-06-15', dau: 1 },
  ])
  const months = f.dashboardTrend(ix(), 'month', 2)
  assert.deepEqual(months.dauTrend, [
    { date: '2025-05', dau: 0 },
    { date: '2025-06', dau: 3 },
  ])
  assert.deepEqual(
    f.periods('2025-06-15', 'week', 2).map((p) => [p.from, p.to]),
    [
      ['2025-06-02', '2025-06-08'],
      ['2025-06-09', '2025-06-15'],
    ],
  )
  assert.deepEqual(f.periods('2025-06-15', 'year', 1), [{ label: '2025', from: '2025-01-01', to: '2025-12-31' }])
  assert.deepEqual(months.platformDistribution, [
    { platform: 'DESKTOP', userCount: 1 },
    { platform: 'WEB', userCount: 1 },
    { platform: '', userCount: 1 },
  ])
  assert.deepEqual(
    months.moduleUsage.find((m) => m.module === 'habit'),
    { module: 'habit', userCount: 2 },
  )
  assert.equal(
    months.moduleUsage.some((m) => m.module === 'system'),
    false,
  )
})

test('growth counts every account once; an account without a creation day starts the total', () => {
  assert.deepEqual(f.growthTrend(ix(), 3), [
    { date: '2025-06-13', newUsers: 2, cumulativeUsers: 3, growthRate: 0 },
    { date: '2025-06-14', newUsers: 1, cumulativeUsers: 4, growthRate: -50 },
    { date: '2025-06-15', newUsers: 0, cumulativeUsers: 4, growthRate: -100 },
  ])
  assert.deepEqual(Object.fromEntries(f.growthChannels(ix()).map((c) => [c.channel, c.count])), {
    桌面客户端: 1,
    网页: 1,
    微信: 1,
    未知: 1,
  })
})

test('retention per cohort and per platform; a day without registrations or not reached yet has no figure', () => {
  assert.deepEqual(f.retentionTrend(ix(), 3), [
    { date: '2025-06-12', day1: null, day7: null, day30: null },
    { date: '2025-06-13', day1: 50, day7: null, day30: null },
    { date: '2025-06-14', day1: 100, day7: null, day30: null },
  ])
  // The dashboard's card and the funnel are the mean of the figures the trend shows.
  const shown = f
    .retentionTrend(ix(), 30)
    .map((r) => r.day1)
    .filter((v) => v !== null)
  assert.deepEqual(shown, [50, 100])
  assert.equal(f.dashboardSummary(ix()).retentionDay1, 75)
  // no cohort is 7 or 30 days old yet: no figure, not 0
  assert.deepEqual(f.retentionFunnel(ix()), { day1: 75, day7: null, day30: null })
  // per module: users due n days after their first use; none due yet is no figure
  assert.deepEqual(
    f.moduleRetention(ix()).find((r) => r.module === 'habit'),
    { module: 'habit', retentionDay1: 100, retentionDay7: null, retentionDay30: null },
  )
  const byPlatform = f.retentionByPlatform(ix(), 2)
  assert.deepEqual(
    byPlatform.map((r) => [r.date, r.platform, r.day1]),
    [
      ['2025-06-13', 'DESKTOP', 100],
      ['2025-06-13', 'WEB', 0],
      ['2025-06-14', '', 100],
    ],
  )
})

test('sessions, durations and the most active users', () => {
  const sessions = f.userSessions(ix(), 'a', 10)
  assert.deepEqual(
    sessions.map((s) => [s.sessionDate, s.duration, s.modulesUsed]),
    [
      ['2025-06-14', 600, 'habit, personaltask'],
      ['2025-06-13', 1800, 'habit'],
    ],
  )
  assert.deepEqual(
    f.topUsers(ix(), '', 2).map((u) => [u.userId, u.activeDays, u.totalDuration]),
    [
      ['a', 2, 2400],
      ['c', 2, 0],
    ],
  )
  assert.deepEqual(f.userDetail(ix(), 'a'), {
    userId: 'a',
    platform: 'DESKTOP',
    registerTime: '2025-06-13 09:00:00',
    totalActiveDays: 2,
  })
  assert.equal(f.userDetail(ix(), 'nobody'), null)
  assert.deepEqual(
    f.loginRecords(ix(), 'a', 5).map((r) => r.loginTime),
    ['2025-06-13 09:00:00'],
  )
  assert.deepEqual(
    f.functionUsage(ix(), 'a', 1).map((r) => [r.time, r.module]),
    [['2025-06-14 20:10:00', 'personaltask']],
  )
  assert.deepEqual(
    f.activeHoursByWeekday(ix(), '2025-06-01').find((c) => c.hour === 20),
    { hour: 20, dayOfWeek: 6, count: 1 },
  )
})

test('the daily export and the daily-note use', () => {
  assert.equal(
    f.dailyStatsCsv(ix(), '2025-06-14', '2025-06-15'),
    '日期,DAU,新增用户,累计用户,平均会话时长(秒)\r\n2025-06-14,2,1,4,300\r\n2025-06-15,1,0,4,0\r\n',
  )
  const notes = [
    { ownerId: 'a', noteDate: '2025-06-14', content: '短' },
    { ownerId: 'a', noteDate: '2025-06-15', content: '长'.repeat(600) },
    { ownerId: 'b', noteDate: '2025-06-15', content: '   ' },
    { ownerId: 'c', noteDate: '2025-06-01', content: '区间外' },
  ]
  assert.deepEqual(f.dailyNoteUsage(notes, '2025-06-09', '2025-06-15'), {
    writerCount: 1,
    writtenDays: 2,
    avgDaysPerWriter: 2,
    lengthBuckets: [
      { key: 'short', label: '100字以内', days: 1 },
      { key: 'medium', label: '100-500字', days: 0 },
      { key: 'long', label: '500字以上', days: 1 },
    ],
  })
})

test('what a usage record keeps of a request', () => {
  assert.equal(
    paramsText({ pageNum: '1', password: 'x', token: 't', fileName: 'a.wav' }),
    '{"pageNum":"1","fileName":"a.wav"}',
  )
  assert.equal(paramsText({}), '')
  assert.deepEqual(
    deviceOf(
      'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0 Safari/537.36',
    ),
    { os: 'Windows', browser: 'Chrome', device: '桌面设备' },
  )
  assert.deepEqual(
    deviceOf('Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148 Safari/604.1'),
    { os: 'iOS', browser: 'Safari', device: '移动设备' },
  )
})

// Every figure of the pages over one index, by name.
const FIGURES = {
  dashboardSummary: (x) => f.dashboardSummary(x),
  dashboardTrendDays: (x) => f.dashboardTrend(x, 'day', 7),
  dashboardTrendWeeks: (x) => f.dashboardTrend(x, 'week', 2),
  dauTrend: (x) => f.dauTrend(x, 7),
  mauTrend: (x) => f.mauTrend(x, 2),
  ratioTrend: (x) => f.ratioTrend(x, 7),
  sessionDurationTrend: (x) => f.sessionDurationTrend(x, 7),
  growthTrend: (x) => f.growthTrend(x, 7),
  growthChannels: (x) => f.growthChannels(x),
  retentionTrend: (x) => f.retentionTrend(x, 7),
  retentionFunnel: (x) => f.retentionFunnel(x),
  retentionByPlatform: (x) => f.retentionByPlatform(x, 7),
  platformDistribution: (x) => f.platformDistribution(x, '2025-06-14', '2025-06-15'),
  moduleDistribution: (x) => f.moduleDistribution(x, '2025-06-01', '2025-06-14'),
  moduleWeekComparison: (x) => f.moduleWeekComparison(x),
  moduleRetention: (x) => f.moduleRetention(x, ''),
  activeHours: (x) => f.activeHours(x, '2025-06-14'),
  activeHoursByWeekday: (x) => f.activeHoursByWeekday(x, '2025-06-01'),
  regions: (x) => f.regions(x),
  durationBuckets: (x) => f.durationBuckets(x),
  frequencyBuckets: (x) => f.frequencyBuckets(x, ''),
  topUsers: (x) => f.topUsers(x, '2025-06', 10),
  userDetail: (x) => f.userDetail(x, 'a'),
  loginRecords: (x) => f.loginRecords(x, 'a', 10),
  functionUsage: (x) => f.functionUsage(x, 'a', 10),
  moduleStatsByDate: (x) => f.moduleStatsByDate(x, 'a', '2025-06-13', '2025-06-15'),
  userSessions: (x) => f.userSessions(x, 'a', 10),
  dailyStatsCsv: (x) => f.dailyStatsCsv(x, '2025-06-12', '2025-06-15'),
}

// the figures the later uses below leave as they were
const UNCHANGED = new Set(['growthChannels', 'userDetail'])

test('a usage log kept up to date use by use gives the figures of one built from every use at once', async (t) => {
  // recorded out of time order: a use of a session earlier than the one before it, a province
  // named late, and a user seen first by a later use
  const later = [
    use('a', '2025-06-14 19:55:00', 'tasklog', { province: '广东' }),
    use('b', '2025-06-15 07:00:00', 'review', { platform: 'WEB', session: 'b-late' }),
    use('d', '2025-06-12 23:59:59', 'goal', { platform: 'WEB', province: '上海' }),
    use('a', '2025-06-13 09:10:00', 'learning', { action: 'LOGIN' }),
  ]
  const all = [...events, ...later]
  const fresh = f.usageIndex(users, all, NOW)
  const log = f.usageLog(events)
  f.usageIndex(users, log, NOW) // figures read before the later uses keep nothing stale
  for (const e of later) f.addUse(log, e)
  const kept = f.usageIndex(users, log, NOW)
  for (const [name, figure] of Object.entries(FIGURES)) {
    await t.test(name, () => {
      const before = figure(f.usageIndex(users, events, NOW))
      const now = figure(fresh)
      assert.deepEqual(figure(kept), now)
      if (!UNCHANGED.has(name)) assert.notDeepEqual(now, before, 'the later uses change the figure')
    })
  }
})

test('the service keeps the use it records and answers the figures of its stored records', async () => {
  const service = await startService()
  try {
    service.clock.set('2025-06-15 10:00:00')
    service.store.seed('/system/user/', users)
    service.store.seed(
      '/__usage/',
      events.map((e, i) => ({ id: `u${i}`, ...e })),
    )
    const { token, id: demo } = service.signIn('demo')
    const ask = async (p) => (await fetch(`${service.url}/pro${p}`, { headers: { 'X-Token': token } })).json()
    const summary = () => ask('/ops/dashboard/summary')
    await summary() // the records are indexed
    // use recorded after that, one request at a time, and the figures asked between them
    for (const p of ['/habit/habit/list', '/tasklog/taskLog/list', '/review/review/list']) {
      await ask(p)
      await summary()
    }
    const stored = f.usageIndex(service.store.all('/system/user/'), service.store.all('/__usage/'), service.clock.now())
    assert.equal(service.store.all('/__usage/').length, events.length + 3)
    assert.deepEqual((await summary()).data, f.dashboardSummary(stored))
    assert.deepEqual((await ask('/ops/dashboard/trend?dimension=day&days=7')).data, f.dashboardTrend(stored, 'day', 7))
    // as the answer carries it: a field without a value is left out
    const sent = (value) => JSON.parse(JSON.stringify(value))
    assert.deepEqual(
      (await ask(`/ops/user/functionUsage?userId=${demo}&limit=10`)).data,
      sent(f.functionUsage(stored, demo, 10)),
    )
    assert.equal((await ask(`/ops/user/functionUsage?userId=${demo}&limit=10`)).data.length, 3)
    assert.deepEqual((await ask('/ops/user/sessions?userId=a&limit=10')).data, f.userSessions(stored, 'a', 10))
  } finally {
    await service.close()
  }
})
