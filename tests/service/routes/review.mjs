// Periodic reviews. The service computes a window's figures from the user's stored tasks, time
// logs, habit check-ins and goals on its own clock; a review keeps the snapshot the page saved,
// its reflection and up to three action items, and records the verdicts on the previous review's
// items of the same period type.
import { numberField, textField, timeField } from '../records.mjs'
import { formatDate, parseDateTime } from '../clock.mjs'
import { DICTIONARIES } from '../data/dictionaries.mjs'
import { byCategory, hoursWithin, round2, taskRanking } from '../stats.mjs'
import { TASK, TASK_CATEGORY, TASK_LOG } from './01-personal-records.mjs'
import { ITEM as LEARNING_ITEM, REVIEW_LOG as LEARNING_REVIEW_LOG } from './learning-days.mjs'

const REVIEW = '/review/review/'
const BASE = `/pro${REVIEW}`
const HABIT = '/habit/habit/'
const CHECKIN = '/habit/habitCheckin/'
const GOAL = '/goal/goal/'
const DAY_MS = 86400000
const EXPORT_LIMIT = 200

const PERIODS = [
  ['DAILY', '日'],
  ['WEEKLY', '周'],
  ['MONTHLY', '月'],
  ['QUARTERLY', '季'],
  ['YEARLY', '年'],
  ['CUSTOM', '自定义'],
]
const ACTION_TYPES = [
  ['INCREASE', '增加'],
  ['DECREASE', '减少'],
  ['START', '开始'],
  ['STOP', '停止'],
  ['KEEP', '保持'],
]
const ACTION_STATUSES = [
  ['IMPROVED', '已改善'],
  ['NOT_IMPROVED', '未改善'],
  ['UNVERIFIED', '未验证'],
]
const dictionary = (pairs) => pairs.map(([code, label]) => ({ code, label }))
const nameIn = (pairs, code) => pairs.find(([c]) => c === code)?.[1] || ''
Object.assign(DICTIONARIES, {
  ReviewPeriodType: dictionary(PERIODS),
  ReviewActionType: dictionary(ACTION_TYPES),
  ReviewActionStatus: dictionary(ACTION_STATUSES),
  ReviewReflectionTemplate: dictionary([
    ['GENERAL', '通用模板'],
    ['KPT', 'KPT'],
    ['SSC', 'Start-Stop-Continue'],
    ['4LS', '4Ls'],
  ]),
})

const METRIC_NOTES = {
  taskCount: '任务总数：开始或结束时间落在复盘窗口内（或跨越窗口）的任务',
  completionRate: '完成率：已完成任务数 ÷ 任务总数',
  logCount: '日志条数：与复盘窗口有重叠的时间日志',
  plannedDuration: '计划时长：任务计划时长按与窗口重叠的天数占比分摊',
  actualDuration: '实际时长：窗口内全部时间日志的时长（跨窗口的日志按重叠比例计）',
}

const ACTION_ITEM = {
  type: 'object',
  properties: {
    id: textField,
    content: { type: 'string', minLength: 1, maxLength: 200 },
    actionType: { enum: ACTION_TYPES.map(([c]) => c) },
    actionTypeName: textField,
    linkType: { anyOf: [{ type: 'null' }, { enum: ['', 'TASK', 'HABIT'] }] },
    linkId: textField,
    linkName: textField,
    linkInvalid: {},
    closeStatus: { enum: ACTION_STATUSES.map(([c]) => c) },
    closeStatusName: textField,
    closeRemark: { anyOf: [{ type: 'null' }, { type: 'string', maxLength: 500 }] },
    verifyReviewId: textField,
    sortOrder: numberField,
  },
  required: ['content'],
  additionalProperties: false,
}
const VERDICT = {
  type: 'object',
  properties: {
    id: { type: 'string' },
    closeStatus: { enum: ACTION_STATUSES.map(([c]) => c) },
    closeRemark: textField,
  },
  required: ['id'],
  additionalProperties: false,
}
const figure = numberField
const list = { anyOf: [{ type: 'null' }, { type: 'array', items: { type: 'object' } }] }
const reflection = { anyOf: [{ type: 'null' }, { type: 'string', maxLength: 5000 }] }

const REVIEW_SCHEMA = {
  properties: {
    title: { type: 'string', minLength: 1, maxLength: 100 },
    periodType: { enum: PERIODS.map(([c]) => c) },
    startTime: { type: 'string', format: 'local-date-time', minLength: 1 },
    endTime: { type: 'string', format: 'local-date-time', minLength: 1 },
    ...Object.fromEntries(
      [
        'totalTaskCount',
        'completedTaskCount',
        'uncompletedTaskCount',
        'completionRate',
        'logCount',
        'plannedDuration',
        'actualDuration',
        'habitCount',
        'habitCheckinCount',
        'habitCompletionRate',
        'learningReviewCount',
        'learningMasteredCount',
        'learningUniqueItemCount',
      ].map((key) => [key, figure]),
    ),
    reviewCategoryDurationList: list,
    reviewTopTaskList: list,
    goalInvestments: list,
    summaryCalculatedAt: timeField,
    reflectionTemplate: { anyOf: [{ type: 'null' }, { enum: ['', 'GENERAL', 'KPT', 'SSC', '4LS'] }] },
    wellDone: reflection,
    needImprove: reflection,
    lessonsLearned: reflection,
    reflection,
    actionItemList: { type: 'array', items: ACTION_ITEM, maxItems: 3 },
    previousActionItemList: { type: 'array', items: VERDICT },
  },
  required: ['title', 'periodType', 'startTime', 'endTime'],
}

const within = (text, from, to) => {
  const t = parseDateTime(text)
  return t && t >= from && t < to
}

export default function register(service) {
  const { records, route, clock } = service
  const { Refusal } = records
  const type = (url) => records.type(url)
  const allOf = (url, user) => type(url)?.all(user) || []

  /** The window [from, to) of a start and end text (the end second included); null when unreadable. */
  function windowOf(startTime, endTime) {
    const from = parseDateTime(startTime)
    const end = parseDateTime(endTime)
    if (!from || !end || end < from) return null
    return { from, to: new Date(end.getTime() + 1000) }
  }

  // A task counts when its own span overlaps the window (a task with one time: that time lies in it).
  function taskReason(task, win) {
    const s = parseDateTime(task.startTime)
    const e = parseDateTime(task.endTime)
    if (!s && !e) return ''
    if (s && e) {
      if (s < win.to && e >= win.from)
        return s >= win.from ? '开始于时间窗内' : e < win.to ? '结束于时间窗内' : '跨越整个时间窗'
      return ''
    }
    const t = s || e
    return t >= win.from && t < win.to ? (s ? '开始于时间窗内' : '结束于时间窗内') : ''
  }

  function plannedShare(task, win) {
    const hours = Number(task.plannedDuration)
    if (!Number.isFinite(hours) || hours <= 0) return 0
    const s = parseDateTime(String(task.startTime || task.endTime).slice(0, 10))
    const e = parseDateTime(String(task.endTime || task.startTime).slice(0, 10))
    if (!s || !e) return 0
    const days = Math.round((e - s) / DAY_MS) + 1
    let inside = 0
    for (let d = 0; d < days; d += 1) {
      const day = new Date(s.getFullYear(), s.getMonth(), s.getDate() + d)
      if (day >= win.from && day < win.to) inside += 1
    }
    return days > 0 ? (hours * inside) / days : 0
  }

  function derive(user, win) {
    const tasks = allOf(TASK, user)
    const counted = tasks.map((task) => ({ task, reason: taskReason(task, win) })).filter((t) => t.reason)
    const logs = allOf(TASK_LOG, user).filter(
      (log) => hoursWithin(log, win.from, win.to) > 0 || within(log.startTime, win.from, win.to),
    )
    return { tasks, counted, logs }
  }

  // Spaced reviews done in the window, the items they touched, and the items mastered in it: graduated
  // by one of those reviews or marked mastered by hand (an item restarted since is no longer mastered).
  function learningFigures(user, win) {
    const inWindow = (text) => within(text, win.from, win.to)
    const reviews = service.store
      .all(LEARNING_REVIEW_LOG)
      .filter((l) => (l.ownerId || 'u-demo') === user?.id && inWindow(l.reviewedAt))
    const mastered = new Set(reviews.filter((l) => l.graduated === 'YES').map((l) => l.itemId))
    for (const item of allOf(LEARNING_ITEM, user))
      if (item.status === 'MASTERED' && inWindow(item.masteredAt)) mastered.add(item.id)
    return {
      learningReviewCount: reviews.length,
      learningMasteredCount: mastered.size,
      learningUniqueItemCount: new Set(reviews.map((l) => l.itemId)).size,
    }
  }

  function summary(user, startTime, endTime) {
    const win = windowOf(startTime, endTime)
    if (!win) throw new Refusal('请先选择周期类型和起止时间')
    const { tasks, counted, logs } = derive(user, win)
    const byId = new Map(tasks.map((t) => [t.id, t]))
    const categoryName = (id) => (id ? (type(TASK_CATEGORY)?.get(id, user)?.name ?? id) : '')
    const completed = counted.filter(({ task }) => task.status === 'COMPLETED').length
    const actual = logs.reduce((sum, log) => sum + hoursWithin(log, win.from, win.to), 0)

    const days = []
    for (
      let d = new Date(win.from);
      d < win.to && formatDate(d) <= clock.today();
      d = new Date(d.getFullYear(), d.getMonth(), d.getDate() + 1)
    )
      days.push(formatDate(d))
    const habits = allOf(HABIT, user).filter((h) => h.status === 'ACTIVE')
    const checkins = allOf(CHECKIN, user).filter((c) => days.includes(c.checkinDate))
    const checkedDays = new Set(
      checkins.filter((c) => habits.some((h) => h.id === c.habitId)).map((c) => `${c.habitId}|${c.checkinDate}`),
    ).size
    const possible = habits.length * days.length

    const ranking = taskRanking(logs, win.from, win.to, { categoryName })
    const goals = allOf(GOAL, user)
    const goalHours = new Map()
    for (const log of logs) {
      const goalId = byId.get(log.taskId)?.goalId
      if (goalId) goalHours.set(goalId, (goalHours.get(goalId) || 0) + hoursWithin(log, win.from, win.to))
    }
    return {
      totalTaskCount: counted.length,
      completedTaskCount: completed,
      uncompletedTaskCount: counted.length - completed,
      completionRate: counted.length ? round2((completed * 100) / counted.length) : null,
      logCount: logs.length,
      plannedDuration: round2(counted.reduce((sum, { task }) => sum + plannedShare(task, win), 0)),
      actualDuration: round2(actual),
      habitCount: habits.length,
      habitCheckinCount: checkins.length,
      habitCompletionRate: possible ? round2(Math.min(100, (checkedDays * 100) / possible)) : null,
      ...learningFigures(user, win),
      reviewCategoryDurationList: byCategory(logs, win.from, win.to, categoryName).list.map((r) => ({
        categoryName: r.categoryName,
        duration: r.sumDuration,
      })),
      reviewTopTaskList: ranking
        .filter((r) => r.taskId)
        .slice(0, 5)
        .map((r) => {
          const task = byId.get(r.taskId)
          return {
            taskId: r.taskId,
            taskName: task?.name ?? '',
            taskCode: task?.code ?? '',
            actualDuration: r.sumDuration,
            taskStatus: task?.status ?? '',
            taskInvalid: !task,
          }
        }),
      goalInvestments: goals
        .map((g) => ({ goalId: g.id, goalName: g.name, investedHours: round2(goalHours.get(g.id) || 0) }))
        .filter((g) => g.investedHours > 0),
      serverTime: clock.text(),
      metricNotes: METRIC_NOTES,
    }
  }

  const linkExists = (item, user) =>
    !item.linkType || !item.linkId
      ? true
      : Boolean(type(item.linkType === 'HABIT' ? HABIT : TASK)?.get(item.linkId, user))
  const linkName = (item, user) => {
    if (!item.linkType || !item.linkId) return item.linkName || ''
    return type(item.linkType === 'HABIT' ? HABIT : TASK)?.get(item.linkId, user)?.name ?? item.linkName ?? ''
  }
  const shownItem = (item, user) => ({
    ...item,
    actionTypeName: nameIn(ACTION_TYPES, item.actionType),
    closeStatusName: nameIn(ACTION_STATUSES, item.closeStatus),
    linkName: linkName(item, user),
    linkInvalid: !linkExists(item, user),
  })

  const reflectionText = (r) =>
    [r.title, r.wellDone, r.needImprove, r.lessonsLearned, r.reflection].filter(Boolean).join('\n')
  const reviews = records.define(REVIEW, {
    schema: REVIEW_SCHEMA,
    joined: ['serverTime', 'metricNotes'], // the editor's answers carry them beside the review
    defaults: () => ({
      periodType: 'WEEKLY',
      reflectionTemplate: 'GENERAL',
      actionItemList: [],
      summaryCalculatedAt: null,
    }),
    sort: [['createTime', -1]],
    filters: {
      keyword: (r, value) => reflectionText(r).toLowerCase().includes(String(value).trim().toLowerCase()),
      startTimeBeginForQuery: (r, value) => !value || String(r.startTime) >= String(value),
      startTimeEndForQuery: (r, value) => !value || String(r.startTime) <= String(value),
    },
    shown: (r, ctx) => ({
      periodTypeName: nameIn(PERIODS, r.periodType),
      actionItemList: (r.actionItemList || []).map((item) => shownItem(item, ctx.user)),
    }),
    beforeSave: (r, ctx, previous) => {
      if (String(r.endTime) < String(r.startTime)) throw new Refusal('【结束时间】不能早于开始时间')
      const { previousActionItemList, ...kept } = r
      const old = new Map((previous?.actionItemList || []).map((item) => [item.id, item]))
      kept.actionItemList = (r.actionItemList || []).map((item, i) => {
        const { actionTypeName, closeStatusName, linkInvalid, ...own } = item
        const id = own.id && old.has(own.id) ? own.id : `ai-${Math.random().toString(36).slice(2, 10)}`
        return {
          ...own,
          id,
          actionType: own.actionType || 'START',
          closeStatus: own.closeStatus || 'UNVERIFIED',
          sortOrder: i + 1,
        }
      })
      if (Array.isArray(previousActionItemList) && previousActionItemList.length)
        pendingVerdicts.set(ctx.user?.id ?? '', previousActionItemList)
      return kept
    },
  })

  // The verdicts ride on the review's own save; they land on the previous review once it is stored.
  const pendingVerdicts = new Map()
  function applyVerdicts(saved, user) {
    const verdicts = pendingVerdicts.get(user?.id ?? '')
    pendingVerdicts.delete(user?.id ?? '')
    if (!verdicts || !saved) return
    const previous = previousOf(saved.periodType, saved.startTime, user)
    if (!previous) return
    const byId = new Map(verdicts.map((v) => [v.id, v]))
    const items = (previous.actionItemList || []).map((item) => {
      const v = byId.get(item.id)
      return v
        ? {
            ...item,
            closeStatus: v.closeStatus || 'UNVERIFIED',
            closeRemark: v.closeRemark || '',
            verifyReviewId: saved.id,
          }
        : item
    })
    service.store.put(REVIEW, { ...previous, actionItemList: items })
  }

  function previousOf(periodType, startTime, user) {
    return reviews
      .all(user)
      .filter((r) => r.periodType === periodType && String(r.startTime) < String(startTime))
      .sort((a, b) => String(b.startTime).localeCompare(String(a.startTime)))[0]
  }

  const window = (query) => [String(query.startTime ?? ''), String(query.endTime ?? '')]
  route('GET', `${BASE}summaryByTimeRange`, ({ query, user }) => ({ data: summary(user, ...window(query)) }))

  route('GET', `${BASE}breakdown`, ({ query, user }) => {
    const win = windowOf(...window(query))
    if (!win) throw new Refusal('请先选择周期类型和起止时间')
    const { counted, logs } = derive(user, win)
    const top = new Set(
      taskRanking(logs, win.from, win.to)
        .filter((r) => r.taskId)
        .slice(0, 5)
        .map((r) => r.taskId),
    )
    const others = logs.filter((log) => !log.taskId || !top.has(log.taskId))
    return {
      data: {
        taskItems: counted.map(({ task, reason }) => ({
          taskId: task.id,
          taskName: task.name,
          status: task.status,
          reason,
          plannedHours: Number(task.plannedDuration) > 0 ? round2(plannedShare(task, win)) : null,
        })),
        otherLogs: {
          count: others.length,
          duration: round2(others.reduce((sum, log) => sum + hoursWithin(log, win.from, win.to), 0)),
        },
        serverTime: clock.text(),
      },
    }
  })

  route('GET', `${BASE}previousActionItems`, ({ query, user }) => {
    const previous = previousOf(String(query.periodType ?? ''), String(query.startTime ?? ''), user)
    return {
      data: {
        previousReviewTitle: previous?.title ?? '',
        actionItemList: (previous?.actionItemList || []).map((item) => shownItem(item, user)),
      },
    }
  })

  const TREND_FIELDS = [
    'periodType',
    'title',
    'completionRate',
    'plannedDuration',
    'actualDuration',
    'totalTaskCount',
    'completedTaskCount',
    'habitCompletionRate',
    'learningReviewCount',
  ]
  route('GET', `${BASE}trend`, ({ query, user }) => {
    const limit = Math.min(100, Math.max(1, Number.parseInt(query.limit, 10) || 12))
    const rows = reviews
      .all(user)
      .filter((r) => !query.periodType || r.periodType === query.periodType)
      .sort(
        (a, b) =>
          String(a.startTime).localeCompare(String(b.startTime)) ||
          String(a.createTime).localeCompare(String(b.createTime)),
      )
      .slice(-limit)
    return {
      data: rows.map((r) => ({
        ...Object.fromEntries(TREND_FIELDS.map((k) => [k, r[k] ?? null])),
        id: r.id,
        periodTypeName: nameIn(PERIODS, r.periodType),
      })),
    }
  })

  route('GET', `${BASE}export`, ({ query, user }) => {
    const { pageNum, pageSize, ...filter } = query
    const rows = reviews
      .query({ ...filter, sort_field: 'createTime', sort_sortType: 'descending' }, user)
      .slice(0, EXPORT_LIMIT)
    return { data: rows.map((r) => reviews.show(r, user)) }
  })

  // The review's own add and modify: the generic ones, then the verdicts on the previous review.
  const save = (stored, user) => {
    applyVerdicts(stored, user)
    return {
      data: { ...reviews.show(stored, user), serverTime: clock.text(), metricNotes: METRIC_NOTES },
      message: '保存成功',
    }
  }
  route('POST', BASE, ({ body, user }) => save(reviews.insert(body, user), user))
  route('PUT', BASE, ({ body, user }) => {
    const stored = reviews.update(body?.id, body, user)
    if (!stored) throw new Refusal('记录不存在')
    return save(stored, user)
  })
  route('GET', `${BASE}:id`, ({ params, user }) => {
    const r = reviews.get(params.id, user)
    if (!r) throw new Refusal('记录不存在')
    return { data: { ...reviews.show(r, user), serverTime: clock.text(), metricNotes: METRIC_NOTES } }
  })

  service.onDemo(() => seedDemo(service))
}

// Last week's review (with one action item linked to a demo task) over the demo clock's week.
function seedDemo(service) {
  const today = parseDateTime(`${service.clock.today()} 00:00:00`)
  const monday = new Date(today.getFullYear(), today.getMonth(), today.getDate() - ((today.getDay() + 6) % 7) - 7)
  const sunday = new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + 6)
  const thursday = new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + 3)
  const yearStart = new Date(thursday.getFullYear(), 0, 1)
  const week = Math.floor(Math.round((thursday - yearStart) / DAY_MS) / 7) + 1
  const task = service.records.type(TASK)?.all()?.[0]
  service.store.seed(REVIEW, [
    {
      id: 'demo-review-1',
      ownerId: 'u-demo',
      title: `${thursday.getFullYear()}${String(week).padStart(2, '0')}周复盘`,
      periodType: 'WEEKLY',
      startTime: `${formatDate(monday)} 00:00:00`,
      endTime: `${formatDate(sunday)} 23:59:59`,
      totalTaskCount: 6,
      completedTaskCount: 4,
      uncompletedTaskCount: 2,
      completionRate: 66.67,
      logCount: 9,
      plannedDuration: 14,
      actualDuration: 12.5,
      habitCount: 2,
      habitCheckinCount: 9,
      habitCompletionRate: 64.29,
      reviewCategoryDurationList: [
        { categoryName: '工作', duration: 8 },
        { categoryName: '学习', duration: 4.5 },
      ],
      reviewTopTaskList: [],
      goalInvestments: [],
      summaryCalculatedAt: `${formatDate(sunday)} 21:00:00`,
      reflectionTemplate: 'KPT',
      wellDone: '每天早上先做最重要的一件事',
      needImprove: '周三下午会议太多，专注时间被切碎',
      lessonsLearned: '把会议集中到周四下午',
      reflection: '',
      actionItemList: [
        {
          id: 'demo-ai-1',
          content: '周会前先发议程，控制在 30 分钟',
          actionType: 'START',
          closeStatus: 'UNVERIFIED',
          closeRemark: '',
          linkType: task ? 'TASK' : '',
          linkId: task?.id ?? '',
          linkName: task?.name ?? '',
          verifyReviewId: '',
          sortOrder: 1,
        },
        {
          id: 'demo-ai-2',
          content: '下午三点后不看社交软件',
          actionType: 'DECREASE',
          closeStatus: 'UNVERIFIED',
          closeRemark: '',
          linkType: '',
          linkId: '',
          linkName: '',
          verifyReviewId: '',
          sortOrder: 2,
        },
      ],
      createTime: `${formatDate(sunday)} 21:05:00`,
    },
  ])
}
