// Goals and the tasks that belong to them. The service derives a goal's progress from its tasks,
// counts its remaining days, settles a goal whose span has passed as expired, and decides which
// tasks may join a goal: top-level tasks that do not repeat and belong to no other goal.
import { TASK } from './01-personal-records.mjs'
import { groupedPerUser } from '../kept.mjs'

const GOAL = '/goal/goal/'
const STATUS = ['IN_PROGRESS', 'ACHIEVED', 'EXPIRED', 'ABANDONED']
const SETTLED = new Set(['ACHIEVED', 'EXPIRED', 'ABANDONED'])
const DAY_MS = 86400000
const dayField = { type: 'string', format: 'local-date-time', minLength: 1 }

const GOAL_SCHEMA = {
  properties: {
    name: { type: 'string', minLength: 1, maxLength: 50 },
    startTime: dayField,
    endTime: dayField,
    remark: { anyOf: [{ type: 'null' }, { type: 'string', maxLength: 200 }] },
    status: { enum: STATUS },
    progress: {},
    completedTaskCount: {},
    totalTaskCount: {},
    remainingDays: {},
    taskList: {},
  },
  required: ['name', 'startTime', 'endTime', 'status'],
}

/** "YYYY-MM-DD" of the last day of the month a day "YYYY-MM-DD" lies in. */
function lastDayOfMonth(day) {
  const [year, month] = day.split('-').map(Number)
  const last = new Date(Date.UTC(year, month, 0)).getUTCDate()
  return `${day.slice(0, 7)}-${String(last).padStart(2, '0')}`
}

const dayOf = (text) => String(text ?? '').slice(0, 10)
const daysBetween = (from, to) => Math.round((Date.parse(`${to}T00:00:00Z`) - Date.parse(`${from}T00:00:00Z`)) / DAY_MS)

export default function register(service) {
  const { Refusal } = service.records
  const tasks = () => service.records.type(TASK)
  const today = () => service.clock.today()

  // A goal in progress whose last day has passed counts as expired.
  const statusOf = (goal) =>
    goal.status === 'IN_PROGRESS' && dayOf(goal.endTime) && dayOf(goal.endTime) < today() ? 'EXPIRED' : goal.status
  // a goal's tasks, grouped once per answer: a list of goals shows each one's progress
  const tasksOf = groupedPerUser(
    service,
    TASK,
    (user) => tasks()?.all(user) || [],
    (t) => t.goalId,
  )

  const goals = service.records.define(GOAL, {
    schema: GOAL_SCHEMA,
    // A new goal spans from today to the last day of this month: a whole record, so a goal made
    // from these defaults and a name alone (the first goal of the onboarding) is accepted.
    defaults: () => ({
      status: 'IN_PROGRESS',
      startTime: `${today()} 00:00:00`,
      endTime: `${lastDayOfMonth(today())} 00:00:00`,
      remark: '',
    }),
    sort: [['startTime', -1]],
    filters: { status: (goal, value) => String(value).split(',').includes(statusOf(goal)) },
    shown: (goal, ctx) => {
      const own = tasksOf(ctx.user, goal.id)
      const completed = own.filter((t) => t.status === 'COMPLETED').length
      const status = statusOf(goal)
      const end = dayOf(goal.endTime)
      return {
        status,
        completedTaskCount: completed,
        totalTaskCount: own.length,
        progress: own.length ? Math.round((completed * 100) / own.length) : 0,
        remainingDays: SETTLED.has(status) || !end ? 0 : Math.max(0, daysBetween(today(), end) + 1),
      }
    },
    beforeSave: (goal, ctx, previous) => {
      if (dayOf(goal.endTime) < dayOf(goal.startTime)) throw new Refusal('【结束时间】不能早于开始时间')
      // the figures are the service's; they are never stored from a request
      const { progress, completedTaskCount, totalTaskCount, remainingDays, taskList, ...kept } = goal
      return previous ? kept : { ...kept, status: kept.status || 'IN_PROGRESS' }
    },
    // Tasks of a removed goal stay, belonging to no goal.
    afterRemove: (id, ctx) => {
      for (const t of tasksOf(ctx.user, id)) tasks().update(t.id, { goalId: '' }, ctx.user)
    },
  })

  const taskRow = (task, user) => {
    const shown = tasks().show(task, user)
    return {
      id: shown.id,
      name: shown.name,
      code: shown.code ?? '',
      status: shown.status,
      statusName: shown.statusName ?? '',
      plannedDuration: shown.plannedDuration ?? null,
      actualDuration: shown.actualDuration || null,
    }
  }

  service.route('GET', `/pro${GOAL}:id`, ({ params, user }) => {
    const goal = goals.get(params.id, user)
    if (!goal) return { status: 400, message: '记录不存在' }
    return { data: { ...goals.show(goal, user), taskList: tasksOf(user, goal.id).map((t) => taskRow(t, user)) } }
  })

  service.route('PUT', `/pro${GOAL}:id/changeStatus`, ({ params, query, user }) => {
    const goal = goals.get(params.id, user)
    if (!goal) return { status: 400, message: '记录不存在' }
    if (!STATUS.includes(query.status)) return { status: 400, message: '【status】取值无效' }
    if (query.status === 'IN_PROGRESS' && dayOf(goal.endTime) < today()) {
      return { status: 400, message: '目标周期已结束，请先调整目标周期' }
    }
    const saved = goals.update(goal.id, { status: query.status }, user)
    return { data: goals.show(saved, user), message: '操作成功' }
  })

  service.route('GET', `/pro${GOAL}listByPeriod`, ({ query, user }) => {
    const from = dayOf(query.startTime)
    const to = dayOf(query.endTime)
    const rows = goals.all(user).filter((g) => (!to || dayOf(g.startTime) <= to) && (!from || dayOf(g.endTime) >= from))
    return { data: rows.map((g) => goals.show(g, user)) }
  })

  // Why a task may not join a goal, or '' when it may.
  function refusalOf(task, goalId) {
    if (!task) return '任务不存在'
    if (task.parentId) return '只有顶层任务可以纳入目标'
    if (task.recurringFlag === 'YES') return '重复任务不能纳入目标'
    if (task.goalId && task.goalId !== goalId) return '任务已归属其他目标'
    return ''
  }
  const openGoal = (goalId, user) => {
    const goal = goals.get(goalId, user)
    if (!goal) throw new Refusal('目标不存在')
    if (SETTLED.has(statusOf(goal))) throw new Refusal('目标已结束，不能再纳入任务')
    return goal
  }

  service.route('GET', `/pro${TASK}assignableToGoal`, ({ query, user }) => {
    const keyword = String(query.keyword ?? '').trim()
    const code = String(query.code ?? '').trim()
    const statuses = [query.status ?? []]
      .flat()
      .flatMap((s) => String(s).split(','))
      .filter(Boolean)
    const rows = (tasks()?.all(user) || [])
      .filter((t) => !t.goalId && !refusalOf(t, ''))
      .filter((t) => !keyword || String(t.name ?? '').includes(keyword))
      .filter((t) => !code || String(t.code ?? '').includes(code))
      .filter((t) => !statuses.length || statuses.includes(t.status))
      .sort((a, b) => String(b.createTime ?? '').localeCompare(String(a.createTime ?? '')))
    const size = Math.max(1, Number(query.pageSize) || 10)
    const page = Math.max(1, Number(query.pageNum) || 1)
    return {
      data: { records: rows.slice((page - 1) * size, page * size).map((t) => taskRow(t, user)), total: rows.length },
    }
  })

  // Answers the ids it refused; the others now belong to the goal.
  service.route('PUT', `/pro${TASK}batchAssignGoal`, ({ query, body, user }) => {
    openGoal(query.goalId, user)
    const ids = Array.isArray(body) ? body.map(String) : []
    if (!ids.length) throw new Refusal('请选择要纳入的任务')
    const refused = []
    for (const id of ids) {
      const task = tasks().get(id, user)
      if (refusalOf(task, query.goalId)) refused.push(id)
      else tasks().update(id, { goalId: query.goalId }, user)
    }
    return { data: refused, message: '操作成功' }
  })

  service.route('PUT', `/pro${TASK}:id/goal`, ({ params, query, user }) => {
    const task = tasks().get(params.id, user)
    if (!task) return { status: 400, message: '记录不存在' }
    const goalId = String(query.goalId ?? '')
    if (goalId) {
      openGoal(goalId, user)
      const why = refusalOf(task, goalId)
      if (why) throw new Refusal(why)
    }
    return { data: tasks().show(tasks().update(task.id, { goalId }, user), user), message: '操作成功' }
  })

  service.onDemo(() => seedDemo(service))
}

// Two goals of the demo account, each with tasks, some done and some with logged hours.
function seedDemo(service) {
  const day = (offset) => {
    const d = new Date(service.clock.now())
    d.setDate(d.getDate() + offset)
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
  }
  service.store.seed(GOAL, [
    {
      id: 'demo-goal-run',
      name: '完成第一次半程马拉松',
      startTime: `${day(-20)} 00:00:00`,
      endTime: `${day(40)} 00:00:00`,
      remark: '每周三次训练，循序渐进',
      status: 'IN_PROGRESS',
    },
    {
      id: 'demo-goal-read',
      name: '读完《时间简史》',
      startTime: `${day(-10)} 00:00:00`,
      endTime: `${day(20)} 00:00:00`,
      remark: '',
      status: 'IN_PROGRESS',
    },
    {
      id: 'demo-goal-done',
      name: '整理家庭相册',
      startTime: `${day(-60)} 00:00:00`,
      endTime: `${day(-30)} 00:00:00`,
      remark: '',
      status: 'ACHIEVED',
    },
  ])
  service.store.seed(TASK, [
    {
      id: 'demo-goal-t1',
      code: 'T-GOAL-001',
      name: '5 公里慢跑',
      status: 'COMPLETED',
      goalId: 'demo-goal-run',
      startTime: `${day(-3)} 07:00:00`,
      endTime: `${day(-3)} 07:40:00`,
      plannedDuration: 0.7,
    },
    {
      id: 'demo-goal-t2',
      code: 'T-GOAL-002',
      name: '10 公里长距离',
      status: 'TO_DO',
      goalId: 'demo-goal-run',
      startTime: `${day(2)} 07:00:00`,
      endTime: `${day(2)} 08:30:00`,
      plannedDuration: 1.5,
    },
    {
      id: 'demo-goal-t3',
      code: 'T-GOAL-003',
      name: '间歇跑训练',
      status: 'COMPLETED',
      goalId: 'demo-goal-run',
      startTime: `${day(-1)} 07:00:00`,
      endTime: `${day(-1)} 07:50:00`,
      plannedDuration: 1,
    },
    {
      id: 'demo-goal-t4',
      code: 'T-GOAL-004',
      name: '读第 1-3 章',
      status: 'COMPLETED',
      goalId: 'demo-goal-read',
      startTime: `${day(-2)} 21:00:00`,
      endTime: `${day(-2)} 22:00:00`,
      plannedDuration: 1,
    },
    { id: 'demo-goal-t5', code: 'T-GOAL-005', name: '读第 4-6 章', status: 'PENDING', goalId: 'demo-goal-read' },
    { id: 'demo-goal-t6', code: 'T-GOAL-006', name: '买一双跑鞋', status: 'PENDING' },
  ])
  service.store.seed('/tasklog/taskLog/', [
    {
      id: 'demo-goal-l1',
      taskId: 'demo-goal-t1',
      startTime: `${day(-3)} 07:00:00`,
      endTime: `${day(-3)} 07:42:00`,
      duration: 0.7,
      sourceType: 'manual',
    },
    {
      id: 'demo-goal-l2',
      taskId: 'demo-goal-t3',
      startTime: `${day(-1)} 07:00:00`,
      endTime: `${day(-1)} 07:55:00`,
      duration: 0.92,
      sourceType: 'tomato',
    },
    {
      id: 'demo-goal-l3',
      taskId: 'demo-goal-t4',
      startTime: `${day(-2)} 21:00:00`,
      endTime: `${day(-2)} 22:05:00`,
      duration: 1.08,
      sourceType: 'manual',
    },
  ])
}
