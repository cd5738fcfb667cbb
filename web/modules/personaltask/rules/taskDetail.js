// The rows of the read-only task detail.
import { resolveRecurrenceRuleLabel } from './recurrence.js'

const shown = (value) => (value === null || value === undefined || value === '' ? '-' : String(value))
const hours = (value) => {
  if (value === null || value === undefined || value === '') return '-'
  const n = Number(value)
  return Number.isFinite(n) ? `${n.toFixed(2)} 小时` : '-'
}
const yesNo = (value) => (value === 'YES' ? '是' : value === 'NO' ? '否' : '-')
const END_TYPE_TEXT = { COUNT: '重复次数', DATE: '日期', NEVER: '永不结束' }

function endCondition(task) {
  if (task.recurrenceEndType === 'COUNT') return `重复 ${shown(task.recurrenceEndCount)} 次`
  if (task.recurrenceEndType === 'DATE') return `至 ${shown(task.recurrenceEndDate)}`
  return '永不结束'
}

/** [label, text] rows; the goal row only with goals on, the repeat rows only for repeating tasks. */
export function buildDetailRows(task, { goalEnabled = true, goalName = '' } = {}) {
  const rows = [
    ['任务编码', shown(task.code)],
    ['状态', shown(task.statusName)],
    ['类别', shown(task.categoryName)],
  ]
  if (goalEnabled) rows.push(['归属目标', shown(goalName)])
  rows.push(
    ['长期任务', yesNo(task.longTermFlag)],
    ['开始时间', shown(task.startTime)],
    ['结束时间', shown(task.endTime)],
    ['计划时长', hours(task.plannedDuration)],
    ['实际时长', hours(task.actualDuration)],
  )
  if (task.recurringFlag === 'YES') {
    rows.push(
      ['重复任务', '是'],
      ['重复规则', resolveRecurrenceRuleLabel(task.recurrenceRule, task.recurrenceRuleName)],
      ['重复终止类型', shown(task.recurrenceEndTypeName || END_TYPE_TEXT[task.recurrenceEndType])],
      ['结束条件', endCondition(task)],
    )
  }
  return rows
}
