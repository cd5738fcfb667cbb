// What a task row of the list shows besides its name: priority, parent link, status and the small
// marks for subtasks, attachments, repetition, reminders and remarks.
import { AlarmClock, Paperclip } from '@element-plus/icons-vue'
import { TASK_PRIORITY_FALLBACK_LABEL, TASK_STATUS } from '@/core/constants/task.js'
import { taskStatusLabel } from '../../../rules/taskStatusText.js'

const PRIORITY_COLOR = { HIGH: 'var(--color-error)', MEDIUM: 'var(--color-primary-600)' }

export const priorityText = (task) =>
  task.priority ? task.priorityName || TASK_PRIORITY_FALLBACK_LABEL[task.priority] || '' : ''
export const priorityColor = (task) => PRIORITY_COLOR[task.priority] ?? 'var(--color-text-secondary)'
export const hasParent = (task) =>
  task.parentId !== undefined && task.parentId !== null && task.parentId !== '' && String(task.parentId) !== '0'
export const parentName = (task) => task.parentIdName || '上级任务'
export const statusText = (task) =>
  task.status === TASK_STATUS.CANCELED ? '已取消' : taskStatusLabel(task.status, task.statusName)

export function marksOf(task) {
  const marks = []
  if (Number(task.childrenCount) > 0)
    marks.push({ key: 'children', text: `有 ${task.childrenCount} 个子任务`, icon: '⋮' })
  if (Number(task.attachmentCount) > 0) marks.push({ key: 'attachment', text: '有附件', icon: Paperclip })
  if (task.recurringFlag === 'YES' || task.recurringFlag === true)
    marks.push({ key: 'recurring', text: '重复任务', icon: '↻' })
  if (task.remindFlag === 'YES' || task.remindFlag === true)
    marks.push({ key: 'remind', text: '已设置提醒', icon: AlarmClock })
  if (task.remark) marks.push({ key: 'remark', text: '有备注', icon: '✎' })
  return marks
}
// Pictures come from the icon set where no font of every machine has the glyph.
export const markIsText = (mark) => typeof mark.icon === 'string'
