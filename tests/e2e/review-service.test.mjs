// The review records of the stand-in service: figures of a window computed from stored tasks,
// time logs, check-ins and goals on its clock; the previous review's items and the verdicts a
// new review records on them; trend rows and the export; what it refuses.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { jsonCalls } from '../lib/helpers.mjs'
import { useService } from '../lib/suite.mjs'

const WEEK = { startTime: '2025-06-09 00:00:00', endTime: '2025-06-15 23:59:59' }
const service = useService()
let token
let userId

beforeEach(() => {
  const signedIn = service.signIn()
  token = signedIn.token
  userId = signedIn.id
  service.clock.set('2025-06-15 20:00:00')
})

const { call, data } = jsonCalls(
  () => service,
  () => token,
)
const qs = (o) => new URLSearchParams(o).toString()
const review = (over = {}) => ({
  title: '202524周复盘',
  periodType: 'WEEKLY',
  ...WEEK,
  reflectionTemplate: 'KPT',
  actionItemList: [],
  ...over,
})

function seedWindow() {
  service.store.seed('/mconfig/taskCategory/', [
    { id: 'c-work', name: '工作' },
    { id: 'c-study', name: '学习' },
  ])
  service.store.seed('/goal/goal/', [
    {
      id: 'g1',
      name: '读完十本书',
      status: 'IN_PROGRESS',
      startTime: '2025-06-01 00:00:00',
      endTime: '2025-12-31 00:00:00',
    },
  ])
  service.store.seed('/personaltask/task/', [
    {
      id: 't1',
      name: '写周报',
      status: 'COMPLETED',
      startTime: '2025-06-10 09:00:00',
      endTime: '2025-06-10 18:00:00',
      plannedDuration: 2,
    },
    {
      id: 't2',
      name: '读书',
      status: 'COMPLETED',
      startTime: '2025-06-01 09:00:00',
      endTime: '2025-06-30 18:00:00',
      plannedDuration: 30,
      goalId: 'g1',
    },
    { id: 't3', name: '整理', status: 'TO_DO', startTime: '2025-06-14 09:00:00', endTime: '2025-06-14 10:00:00' },
    { id: 't4', name: '上周的事', status: 'TO_DO', startTime: '2025-06-02 09:00:00', endTime: '2025-06-03 10:00:00' },
  ])
  service.store.seed('/tasklog/taskLog/', [
    {
      id: 'l1',
      taskId: 't1',
      category: 'c-work',
      startTime: '2025-06-10 09:00:00',
      endTime: '2025-06-10 17:00:00',
      duration: 8,
    },
    {
      id: 'l2',
      taskId: 't2',
      category: 'c-study',
      startTime: '2025-06-11 20:00:00',
      endTime: '2025-06-12 00:30:00',
      duration: 4.5,
    },
    { id: 'l3', category: 'c-work', startTime: '2025-06-08 22:00:00', endTime: '2025-06-09 02:00:00', duration: 4 },
    { id: 'l4', taskId: 't1', startTime: '2025-06-16 09:00:00', endTime: '2025-06-16 10:00:00', duration: 1 },
  ])
  service.store.seed('/habit/habit/', [{ id: 'h1', name: '喝水', status: 'ACTIVE' }])
  service.store.seed('/habit/habitCheckin/', [
    { id: 'k1', habitId: 'h1', checkinDate: '2025-06-09', amount: 1 },
    { id: 'k2', habitId: 'h1', checkinDate: '2025-06-10', amount: 1 },
    { id: 'k3', habitId: 'h1', checkinDate: '2025-06-08', amount: 1 },
  ])
}

test('the figures of a window come from the stored records on the service clock', async () => {
  seedWindow()
  const s = await data('GET', `/review/review/summaryByTimeRange?${qs(WEEK)}`)
  assert.deepEqual(
    [s.totalTaskCount, s.completedTaskCount, s.uncompletedTaskCount, s.completionRate, s.logCount, s.actualDuration],
    [3, 2, 1, 66.67, 3, 14.5], // half of the log over Sunday night falls in the window
  )
  assert.equal(s.plannedDuration, 9) // 2 + 30 × 7/30
  assert.deepEqual([s.habitCount, s.habitCheckinCount, s.habitCompletionRate], [1, 2, 28.57])
  assert.deepEqual(s.reviewCategoryDurationList, [
    { categoryName: '工作', duration: 10 },
    { categoryName: '学习', duration: 4.5 },
  ])
  assert.deepEqual(
    s.reviewTopTaskList.map((t) => [t.taskName, t.actualDuration, t.taskInvalid]),
    [
      ['写周报', 8, false],
      ['读书', 4.5, false],
    ],
  )
  assert.deepEqual(s.goalInvestments, [{ goalId: 'g1', goalName: '读完十本书', investedHours: 4.5 }])
  assert.equal(s.serverTime, '2025-06-15 20:00:00')
  assert.equal(typeof s.metricNotes.taskCount, 'string')

  const b = await data('GET', `/review/review/breakdown?${qs(WEEK)}`)
  assert.deepEqual(
    b.taskItems.map((t) => [t.taskName, t.reason]),
    [
      ['写周报', '开始于时间窗内'],
      ['读书', '跨越整个时间窗'],
      ['整理', '开始于时间窗内'],
    ],
  )
  assert.deepEqual(b.otherLogs, { count: 1, duration: 2 })
})

test('learning figures: reviews done in the window, the items they touched, the items mastered in it', async () => {
  const empty = await data('GET', `/review/review/summaryByTimeRange?${qs(WEEK)}`)
  assert.deepEqual([empty.learningReviewCount, empty.learningMasteredCount, empty.learningUniqueItemCount], [0, 0, 0])

  service.store.seed('/learning/learningItem/', [
    { id: 'i1', title: '定语从句', status: 'REVIEWING' },
    { id: 'i2', title: '介词', status: 'MASTERED', masteredAt: '2025-06-12 20:00:00' }, // graduated by a review this week
    { id: 'i3', title: '虚拟语气', status: 'MASTERED', masteredAt: '2025-06-14 10:00:00' }, // marked by hand this week
    { id: 'i4', title: '时态', status: 'MASTERED', masteredAt: '2025-06-01 10:00:00' }, // mastered before the window
  ])
  const log = (id, itemId, reviewedAt, graduated = 'NO') => ({
    id,
    ownerId: userId,
    itemId,
    reviewedAt,
    quality: 4,
    graduated,
  })
  service.store.seed('/__learningReviewLog/', [
    log('r1', 'i1', '2025-06-09 08:00:00'),
    log('r2', 'i1', '2025-06-11 08:00:00'),
    log('r3', 'i2', '2025-06-12 20:00:00', 'YES'),
    log('r4', 'i1', '2025-06-08 23:59:59'), // the Sunday before
    log('r5', 'i4', '2025-06-16 00:00:00'), // the Monday after
    { ...log('r6', 'i1', '2025-06-10 08:00:00'), ownerId: 'someone-else' },
  ])
  const s = await data('GET', `/review/review/summaryByTimeRange?${qs(WEEK)}`)
  assert.deepEqual([s.learningReviewCount, s.learningMasteredCount, s.learningUniqueItemCount], [3, 2, 2])
})

test('a window that cannot be read is refused', async () => {
  for (const query of [
    { startTime: '', endTime: '' },
    { startTime: '2025-06-15 00:00:00', endTime: '2025-06-01 00:00:00' },
  ]) {
    const res = await call('GET', `/review/review/summaryByTimeRange?${qs(query)}`)
    assert.equal(res.status, 400)
    assert.equal(res.body.message, '请先选择周期类型和起止时间')
  }
})

test('a new review records its verdicts on the previous review of the same type', async () => {
  service.store.seed('/personaltask/task/', [{ id: 't1', name: '周会议程', status: 'TO_DO' }])
  const first = await data(
    'POST',
    '/review/review/',
    review({
      title: '202523周复盘',
      startTime: '2025-06-02 00:00:00',
      endTime: '2025-06-08 23:59:59',
      actionItemList: [
        { content: '周会前先发议程', actionType: 'START', linkType: 'TASK', linkId: 't1', linkName: '周会议程' },
        { content: '少刷手机', actionType: 'DECREASE', linkType: 'HABIT', linkId: 'gone', linkName: '旧习惯' },
      ],
    }),
  )
  assert.deepEqual(
    first.actionItemList.map((i) => [i.sortOrder, i.actionTypeName, i.closeStatus, i.linkInvalid]),
    [
      [1, '开始', 'UNVERIFIED', false],
      [2, '减少', 'UNVERIFIED', true],
    ],
  )

  const previous = await data(
    'GET',
    `/review/review/previousActionItems?${qs({ periodType: 'WEEKLY', startTime: WEEK.startTime })}`,
  )
  assert.equal(previous.previousReviewTitle, '202523周复盘')
  const [a, b] = previous.actionItemList
  const none = await data(
    'GET',
    `/review/review/previousActionItems?${qs({ periodType: 'MONTHLY', startTime: WEEK.startTime })}`,
  )
  assert.deepEqual(none, { previousReviewTitle: '', actionItemList: [] })

  const second = await data(
    'POST',
    '/review/review/',
    review({
      previousActionItemList: [
        { id: a.id, closeStatus: 'IMPROVED', closeRemark: '' },
        { id: b.id, closeStatus: 'NOT_IMPROVED', closeRemark: '太忙' },
      ],
    }),
  )
  const updated = await data('GET', `/review/review/${first.id}`)
  assert.deepEqual(
    updated.actionItemList.map((i) => [i.closeStatus, i.closeRemark, i.verifyReviewId]),
    [
      ['IMPROVED', '', second.id],
      ['NOT_IMPROVED', '太忙', second.id],
    ],
  )
  assert.equal(updated.serverTime, '2025-06-15 20:00:00')
  assert.equal('previousActionItemList' in (await data('GET', `/review/review/${second.id}`)), false)
})

test('refusals: missing fields, a fourth item, unknown fields, an end before the start', async () => {
  const cases = [
    [review({ title: '' }), /【标题】不能为空/],
    [review({ actionItemList: [1, 2, 3, 4].map((n) => ({ content: `动作${n}` })) }), /【行动项】不能超过 3 项/],
    [review({ mood: 'ok' }), /不支持的字段：【mood】/],
    [review({ actionItemList: [{ content: 'x', extra: 1 }] }), /【行动项】取值无效/],
    [review({ startTime: '2025-06-15 00:00:00', endTime: '2025-06-01 00:00:00' }), /不能早于/],
  ]
  for (const [body, message] of cases) {
    const res = await call('POST', '/review/review/', body)
    assert.equal(res.status, 400, JSON.stringify(body))
    assert.match(res.body.message, message)
  }
})

test('trend rows run oldest first within the limit, the export newest first with its filter', async () => {
  const weeks = ['2025-05-19', '2025-05-26', '2025-06-02', '2025-06-09']
  for (const [i, day] of weeks.entries()) {
    service.clock.set(`${day} 21:00:00`)
    await data(
      'POST',
      '/review/review/',
      review({
        title: `W${i}`,
        startTime: `${day} 00:00:00`,
        endTime: `${day} 23:59:59`,
        completionRate: i * 10,
        wellDone: i === 2 ? '周会很顺' : '',
      }),
    )
  }
  await data(
    'POST',
    '/review/review/',
    review({ title: 'D', periodType: 'DAILY', startTime: '2025-06-01 00:00:00', endTime: '2025-06-01 23:59:59' }),
  )
  const trend = await data('GET', `/review/review/trend?${qs({ limit: 3, periodType: 'WEEKLY' })}`)
  assert.deepEqual(
    trend.map((r) => [r.title, r.completionRate, r.periodTypeName]),
    [
      ['W1', 10, '周'],
      ['W2', 20, '周'],
      ['W3', 30, '周'],
    ],
  )
  assert.equal((await data('GET', '/review/review/trend?limit=12&periodType=')).length, 5)

  assert.deepEqual(
    (await data('GET', '/review/review/export?periodType=WEEKLY')).map((r) => r.title),
    ['W3', 'W2', 'W1', 'W0'],
  )
  assert.deepEqual(
    (await data('GET', `/review/review/export?${qs({ keyword: '周会' })}`)).map((r) => r.title),
    ['W2'],
  )
  const ranged = await data(
    'GET',
    `/review/review/export?${qs({ startTimeBeginForQuery: '2025-05-26 00:00:00', startTimeEndForQuery: '2025-06-02 23:59:59' })}`,
  )
  assert.deepEqual(
    ranged.map((r) => r.title),
    ['D', 'W2', 'W1'],
  )
})
