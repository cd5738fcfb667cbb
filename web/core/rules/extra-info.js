import { NON_PENDING_STATUS, YES_NO } from '../constants/task.js'

// 0, null and "" all mean "not set": a duration of 0 hours or a goal id 0 holds nothing to show.
const isSet = (value) => value !== null && value !== undefined && value !== '' && value !== 0 && value !== '0'

// Fields the light task form hides, in the order the summary names them.
const EXTRA_INFO = Object.freeze([
  ['备注', (task) => isSet(task.remark)],
  ['计划时长', (task) => isSet(task.plannedDuration)],
  ['实际时长', (task) => isSet(task.actualDuration)],
  ['重复规则', (task) => task.recurringFlag === YES_NO.YES],
  ['提醒', (task) => task.remindFlag === YES_NO.YES],
  ['附件', (task) => typeof task.attachmentCount === 'number' && task.attachmentCount > 0],
  ['归属目标', (task) => isSet(task.goalId)],
  ['上级任务', (task) => isSet(task.parentId)],
  ['任务状态', (task) => NON_PENDING_STATUS.includes(task.status)],
])

/** Labels of what a task holds beyond the light form's fields. */
export function collectExtraInfoLabels(task) {
  if (!task || typeof task !== 'object') return []
  return EXTRA_INFO.filter(([, test]) => test(task)).map(([label]) => label)
}

/** The light form's line that says more is stored, or "". */
export function buildExtraInfoSummary(task) {
  const labels = collectExtraInfoLabels(task)
  return labels.length ? `这条任务还有${labels.join('、')}等信息，展开后可查看与修改` : ''
}
