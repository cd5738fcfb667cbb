// The habit records of the stand-in service: day status, streaks, completion rates, period sums and
// badges computed from stored check-ins on its clock, and the check-ins it refuses.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { jsonCalls } from '../lib/helpers.mjs'
import { useService } from '../lib/suite.mjs'

const HABIT = '/habit/habit/'
const CHECKIN = '/habit/habitCheckin/'
const service = useService()
let token

beforeEach(() => {
  token = service.signIn().token
  service.clock.set('2026-12-13 10:00:00') // a Sunday
})

const { call, data } = jsonCalls(
  () => service,
  () => token,
)
const habit = (id, over = {}) => ({
  id,
  name: id,
  status: 'ACTIVE',
  habitDirection: 'POSITIVE',
  goalPeriod: 'DAILY',
  goalUnit: '次',
  goalTotal: 1,
  goalPerCheckin: 1,
  startDate: '2026-12-01',
  ...over,
})
const records = (habitId, amounts) =>
  service.store.seed(
    CHECKIN,
    Object.entries(amounts).map(([date, amount], i) => ({ id: `${habitId}-${i}`, habitId, checkinDate: date, amount })),
  )

test('figures of build and quit habits from their check-ins', async () => {
  service.store.seed(HABIT, [
    habit('run', { goalTotal: 2 }),
    habit('tea', { habitDirection: 'NEGATIVE', goalTotal: 1, startDate: '2026-12-08' }),
    habit('gym', { goalPeriod: 'WEEKLY', goalTotal: 3 }),
  ])
  // run: goal met on 9, 10, 11, 12 (a run of 4 up to yesterday), partly on 8, met on 1 and 2
  records('run', {
    '2026-12-01': 2,
    '2026-12-02': 2,
    '2026-12-08': 1,
    '2026-12-09': 2,
    '2026-12-10': 3,
    '2026-12-11': 2,
    '2026-12-12': 2,
  })
  // tea: over the limit on the 10th only; 6 counted days from the 8th
  records('tea', { '2026-12-09': 1, '2026-12-10': 2 })
  // gym: 1 on Monday, 2 on Wednesday of this week reaches the week's 3
  records('gym', { '2026-12-07': 1, '2026-12-09': 2 })
  const summary = await data('GET', '/habit/statistic/summaryBatch?habitIds=run,tea,gym,nobody')
  assert.deepEqual(Object.keys(summary), ['run', 'tea', 'gym'])
  assert.deepEqual(summary.run, {
    totalCheckinDays: 7,
    goalCompletedDays: 6,
    streak: 4,
    maxStreak: 4,
    completionRate: 46.2,
  })
  assert.deepEqual(summary.tea, {
    totalCheckinDays: 2,
    goalCompletedDays: 0,
    streak: 3,
    maxStreak: 3,
    completionRate: 83.3,
    cleanStreak: 3,
    maxCleanStreak: 3,
    exceededDays: 1,
  })
  assert.equal(summary.gym.goalCompletedDays, 1)

  const status = await data('GET', `${CHECKIN}getDateStatus?habitIds=run,tea,gym&checkinDate=2026-12-10`)
  assert.deepEqual(status.run, {
    checked: true,
    goalCompleted: true,
    totalAmountToday: 3,
    periodAmountTotal: null,
    exceeded: false,
    streak: 4,
  })
  assert.equal(status.tea.exceeded, true)
  assert.deepEqual([status.gym.totalAmountToday, status.gym.periodAmountTotal, status.gym.goalCompleted], [0, 3, true])

  const history = await data(
    'GET',
    `${CHECKIN}getBatchCheckinHistory?habitIds=run,gym&startDate=2026-12-09&endDate=2026-12-10`,
  )
  assert.deepEqual(history, {
    run: [
      { checkinDate: '2026-12-09', dailyAmount: 2 },
      { checkinDate: '2026-12-10', dailyAmount: 3 },
    ],
    gym: [{ checkinDate: '2026-12-09', dailyAmount: 2 }],
  })
  const trend = await data('GET', '/habit/statistic/trend?habitId=run')
  assert.equal(trend.last7Days.length, 7)
  assert.equal(trend.last30Days.at(-1).checkinDate, '2026-12-13')
  assert.equal(trend.cumulativeLast30Days.at(-1).dailyAmount, 14)
  assert.deepEqual([trend.thisWeekAmount, trend.thisWeekDays, trend.lastWeekAmount, trend.lastWeekDays], [10, 5, 4, 2])
})

test('check-ins: refused for future days, days before the start and habits not in progress; badges when a milestone is reached', async () => {
  service.store.seed(HABIT, [habit('a', { startDate: '2026-12-10' }), habit('p', { status: 'PAUSED' })])
  records('a', { '2026-12-10': 1, '2026-12-11': 1 })
  const refusals = [
    [{ habitId: 'a', checkinDate: '2026-12-14', amount: 1 }, '不能记录未来的日期'],
    [{ habitId: 'a', checkinDate: '2026-12-09', amount: 1 }, '不能早于开始日期'],
    [{ habitId: 'a', checkinDate: '2026-12-13', amount: -1 }, '记录数量不能为负数'],
    [{ habitId: 'p', checkinDate: '2026-12-13', amount: 1 }, '习惯未在进行中'],
    [{ habitId: 'nobody', checkinDate: '2026-12-13', amount: 1 }, '习惯不存在'],
  ]
  for (const [body, message] of refusals) {
    const res = await call('POST', `${CHECKIN}checkin`, body)
    assert.deepEqual([res.status, res.body.message], [400, message], JSON.stringify(body))
  }
  assert.equal(service.store.all(CHECKIN).length, 2)

  // the 12th makes three days running
  const answer = await data('POST', `${CHECKIN}checkin`, {
    habitId: 'a',
    checkinDate: '2026-12-12',
    amount: 1,
    reflection: '',
  })
  assert.deepEqual(
    answer.newBadges.map((b) => [b.id, b.rarity, b.achievedTime]),
    [['streak3', 'COMMON', '2026-12-12 00:00:00']],
  )
  assert.equal(answer.exceeded, false)
  assert.ok(answer.motivationText)
  const again = await data('POST', `${CHECKIN}checkin`, {
    habitId: 'a',
    checkinDate: '2026-12-13',
    amount: 1,
    reflection: '',
  })
  assert.deepEqual(again.newBadges, [])
})

test('an edited record keeps its habit and day; deleting a habit deletes its check-ins', async () => {
  service.store.seed(HABIT, [habit('a'), habit('b')])
  records('a', { '2026-12-11': 1 })
  const saved = await data('PUT', CHECKIN, {
    id: 'a-0',
    habitId: 'b',
    checkinDate: '2026-12-01',
    amount: 3,
    reflection: '改',
  })
  assert.deepEqual([saved.habitId, saved.checkinDate, saved.amount, saved.reflection], ['a', '2026-12-11', 3, '改'])
  await data('DELETE', `${HABIT}a`)
  assert.deepEqual(service.store.all(CHECKIN), [])
})

test('habit records: goal checks, order keys, status changes and lists by status', async () => {
  const refused = await call('POST', HABIT, { name: '跑步', goalTotal: 3, goalPerCheckin: 5 })
  assert.deepEqual([refused.status, refused.body.message], [400, '每次记录量不能超过目标总量'])
  const quit = await data('POST', HABIT, { name: '少糖', habitDirection: 'NEGATIVE', goalTotal: 0, goalPerCheckin: 1 })
  assert.deepEqual([quit.goalTotal, quit.orderNo, quit.status], [0, '01', 'ACTIVE'])
  await data('PUT', `${HABIT}${quit.id}/changeStatus?status=PAUSED`)
  assert.deepEqual(
    (await data('GET', `${HABIT}listByStatus?status=PAUSED`)).map((h) => h.id),
    [quit.id],
  )
  assert.deepEqual(await data('GET', `${HABIT}listActive`), [])
  const bad = await call('PUT', `${HABIT}batchUpdateOrder`, [{ id: quit.id, orderNo: 1 }])
  assert.equal(bad.status, 400)
})

test('figures kept between requests follow every change: a check-in, a habit edit, a removal, a rollback, the next day', async () => {
  service.store.seed(HABIT, [habit('run'), habit('tea')])
  records('run', { '2026-12-11': 1, '2026-12-12': 1 })
  const streaks = async () => {
    const summary = await data('GET', '/habit/statistic/summaryBatch?habitIds=run,tea')
    return [summary.run.streak, summary.tea.streak]
  }
  assert.deepEqual(await streaks(), [2, 0])
  // another family changing keeps them; a check-in of the habit does not
  service.store.seed('/dailyNote/note/', [{ id: 'n1', noteDate: '2026-12-13', content: '一' }])
  assert.deepEqual(await streaks(), [2, 0])
  service.store.seed(CHECKIN, [{ id: 'run-10', habitId: 'run', checkinDate: '2026-12-10', amount: 1 }])
  assert.deepEqual(await streaks(), [3, 0])
  // a habit's goal edited: one a day no longer meets two a day
  service.store.put(HABIT, { ...service.store.get(HABIT, 'run'), goalTotal: 2, goalPerCheckin: 1 })
  assert.deepEqual(await streaks(), [0, 0])
  service.store.put(HABIT, { ...service.store.get(HABIT, 'run'), goalTotal: 1 })
  service.store.delete(CHECKIN, 'run-1')
  assert.deepEqual(await streaks(), [0, 0])
  // a request that wrote a check-in, was asked for figures, and was rolled back leaves no trace
  // (the figures request runs inside the open transaction, as a request's own reads do)
  await assert.rejects(
    service.store.inRequest(async () => {
      service.store.put(CHECKIN, { id: 'tea-12', habitId: 'tea', checkinDate: '2026-12-12', amount: 1 })
      assert.deepEqual(await streaks(), [0, 1])
      throw new Error('the request failed')
    }),
    /the request failed/,
  )
  assert.deepEqual(await streaks(), [0, 0])
  service.store.seed(CHECKIN, [{ id: 'run-13', habitId: 'run', checkinDate: '2026-12-13', amount: 1 }])
  assert.deepEqual(await streaks(), [1, 0])
  // the next day, today's check-in is yesterday's and still counts; the day after, the run is over
  service.clock.set('2026-12-14 10:00:00')
  assert.deepEqual(await streaks(), [1, 0])
  service.clock.set('2026-12-15 10:00:00')
  assert.deepEqual(await streaks(), [0, 0])
})
