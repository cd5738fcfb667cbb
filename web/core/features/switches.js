// Personal feature switches: the vocabulary shown on the settings page and the path tables that
// tie menus, routes and desktop cards to a switch. A group code is the parent of its children.
import { TOMATO_ROUTE } from '@/core/constants/routes.js'

const HIDE_ENTRY_TIP = '关闭后隐藏{name}菜单与入口（含首页九宫格、一级导航项），数据保留；重新开启后按原样恢复'

export const FEATURE_GROUPS = Object.freeze([
  {
    code: 'task',
    name: '任务',
    children: [
      { code: 'task.calendar', name: '任务日历', tip: HIDE_ENTRY_TIP.replace('{name}', '任务日历') },
      { code: 'task.taskList', name: '任务清单', tip: HIDE_ENTRY_TIP.replace('{name}', '任务清单') },
      { code: 'task.attachment', name: '任务附件', tip: '关闭后隐藏任务详情的附件区域，已上传附件不会被删除' },
      {
        code: 'task.reminder',
        name: '任务提醒',
        tip: '关闭后隐藏任务表单与详情页的提醒区域、列表提醒列与日历的设置提醒入口，且不再推送提醒通知，已设置的提醒不会被删除',
      },
      { code: 'task.subTask', name: '子任务', tip: '关闭后不再提供新建入口，已创建的子任务仍照常展示' },
      { code: 'task.recurringTask', name: '重复任务', tip: '关闭后不再提供重复规则配置，已有的重复任务照常执行' },
      { code: 'task.longTermTask', name: '长期任务', tip: '关闭后隐藏专属入口，已有的长期任务照常展示' },
    ],
  },
  {
    code: 'taskLog',
    name: '时间日志',
    children: [
      {
        code: 'taskLog.attachment',
        name: '日志附件',
        tip: '关闭后隐藏日志详情的附件区域与列表附件标识，已上传附件不会被删除',
      },
    ],
  },
  { code: 'tomato', name: '番茄钟', children: [] },
  { code: 'review', name: '复盘', children: [] },
  { code: 'dailyNote', name: '日悟', children: [] },
  { code: 'habit', name: '习惯', children: [] },
  { code: 'learning', name: '学习', children: [] },
  { code: 'anniversary', name: '纪念日', children: [] },
  { code: 'goal', name: '目标', children: [] },
  { code: 'statistic', name: '统计', children: [] },
])

/** Every feature code, each group followed by its children. */
export const ALL_FEATURE_CODES = Object.freeze(
  FEATURE_GROUPS.flatMap((group) => [group.code, ...group.children.map((child) => child.code)]),
)

/** Name of a feature code, or the code itself when it is unknown. */
export function featureName(code) {
  for (const group of FEATURE_GROUPS) {
    if (group.code === code) return group.name
    const child = group.children.find((c) => c.code === code)
    if (child) return child.name
  }
  return code
}

/**
 * The switch of a page follows from its module path ("personaltask/view/taskList/taskList"): a page
 * of its own switch first, else its module folder (compared in lower case). A menu group of a new
 * path therefore cannot escape the switch of the pages it holds.
 */
export const FEATURE_PAGES = Object.freeze({
  'personaltask/view/taskList/listByCalendar': 'task.calendar',
  'personaltask/view/taskList/taskList': 'task.taskList',
  'personaltask/view/taskList/longTermTaskList': 'task.longTermTask',
  'tool/view/tomatoClock/index': 'tomato',
})

export const FEATURE_MODULES = Object.freeze({
  personaltask: 'task',
  tasklog: 'taskLog',
  review: 'review',
  dailynote: 'dailyNote',
  habit: 'habit',
  learning: 'learning',
  anniversary: 'anniversary',
  goal: 'goal',
  statistic: 'statistic',
})

/** Menu path prefixes, first match wins: for menu nodes and routes that name no module path. */
export const FEATURE_MENU_PATH_PREFIXES = Object.freeze([
  { prefix: '/assistive/task', feature: 'task' },
  { prefix: '/assistive/taskLog', feature: 'taskLog' },
  { prefix: '/assistive/habitTemplate', feature: 'habit' },
  { prefix: '/personaltask/listByCalendar', feature: 'task.calendar' },
  { prefix: '/personaltask', feature: 'task' },
  { prefix: '/weekPlan', feature: 'task' },
  { prefix: '/taskList', feature: 'task.taskList' },
  { prefix: '/tasklog', feature: 'taskLog' },
  { prefix: TOMATO_ROUTE, feature: 'tomato' },
  { prefix: '/review', feature: 'review' },
  { prefix: '/dailyNote', feature: 'dailyNote' },
  { prefix: '/habit', feature: 'habit' },
  { prefix: '/learning', feature: 'learning' },
  { prefix: '/anniversary', feature: 'anniversary' },
  { prefix: '/goal', feature: 'goal' },
  { prefix: '/statistic', feature: 'statistic' },
])

/** Route prefixes: the long-term list first, then the menu prefixes. */
export const FEATURE_ROUTE_PREFIXES = Object.freeze([
  { prefix: '/personaltask/longTermTaskList', feature: 'task.longTermTask' },
  ...FEATURE_MENU_PATH_PREFIXES,
])

/** A menu whose last path segment is one of these belongs to a sub-feature. */
export const SUB_FEATURE_MENU_TAILS = Object.freeze({ longTermTaskList: 'task.longTermTask' })

/** Features a desktop card needs, by normalised card code. */
export const PORTLET_FEATURE_DEPS = Object.freeze({
  todayhabit: ['habit'],
  todayreview: ['learning'],
  todayfocus: ['taskLog', 'tomato'],
  logstatisticday: ['taskLog'],
  logstatisticweek: ['taskLog'],
  logstatisticmonth: ['taskLog'],
  logstatisticweekdaily: ['taskLog'],
})

/** Features the first-run guide bar needs, by guide kind. */
export const GUIDE_KIND_FEATURES = Object.freeze({
  task: ['task', 'taskLog'],
  goal: ['goal'],
  habit: ['habit'],
  learning: ['learning'],
})
