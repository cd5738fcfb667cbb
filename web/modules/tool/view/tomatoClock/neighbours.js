// Widgets of other modules that the Pomodoro page embeds: the task picker, the category select,
// the dictation button and the add-log form. Each is looked up by its module path at build time;
// a page built without one of them still works (a plain field instead of a picker, no dictation,
// and "the log form is not available" at the end of a work phase).
import { defineAsyncComponent } from 'vue'

const found = import.meta.glob([
  '../../../personaltask/view/task/reference.vue',
  '../../../mconfig/view/taskCategory/select.vue',
  '../../../voicetask/view/voiceDictationButton.vue',
  '../../../voicetask/view/voiceDictationButton/index.vue',
  '../../../tasklog/view/taskLog/add.vue',
])

function lookup(...paths) {
  for (const path of paths) {
    const loader = found[`../../../${path}`]
    if (loader) return defineAsyncComponent(loader)
  }
  return null
}

export const TaskReference = lookup('personaltask/view/task/reference.vue')
export const TaskCategorySelect = lookup('mconfig/view/taskCategory/select.vue')
export const VoiceDictationButton = lookup(
  'voicetask/view/voiceDictationButton.vue',
  'voicetask/view/voiceDictationButton/index.vue',
)
export const TaskLogAdd = lookup('tasklog/view/taskLog/add.vue')

const lastProgressModule = Object.values(import.meta.glob('../../../tasklog/lastProgress.js', { eager: true }))[0]

const trimmed = (value) => (value === null || value === undefined ? '' : String(value).trim())

// The last-progress helpers of the time-log forms; the same rules when that module is absent.
export const buildLastProgressQuery =
  lastProgressModule?.buildLastProgressQuery ??
  (({ taskId, startTime, id } = {}) => ({ taskId: trimmed(taskId), beforeTime: trimmed(startTime), excludeId: trimmed(id) }))
export const lastProgressCacheKey =
  lastProgressModule?.lastProgressCacheKey ?? ((query) => `${query.taskId}|${query.beforeTime}|${query.excludeId}`)
export const hasProgressText = lastProgressModule?.hasProgressText ?? ((record) => !!record && trimmed(record.progress) !== '')
export const describeLastProgress =
  lastProgressModule?.describeLastProgress ??
  ((record) => {
    if (!record) return ''
    const parts = []
    const start = trimmed(record.startTime).replace('T', ' ').slice(0, 19)
    if (start) parts.push(start)
    if (record.taskIdName) parts.push(`关联任务：${record.taskIdName}`)
    return parts.join(' · ')
  })
