// What the detail shows beside the task record: categories, the labels of priorities and
// statuses, goal names, the task's reminders and its time logs. Answers for a task the card no
// longer shows are dropped.
import { ref } from 'vue'
import { createRequestSeq } from '@/core/helpers/requestSeq.js'
import { apiOf } from '@/core/api'
import { TASK_PRIORITY_DICTIONARY_CODE } from '@/core/constants/task.js'
import { isYes } from '../../../rules/taskDates.js'
import { loadCategories, loadDictionaryLabels } from './lookups.js'
import { listOf } from '@/core/utils/answer.js'

/**
 * @param {{copy: import('vue').Ref<object>, features: import('vue').Ref<Record<string, boolean>>}} deps
 */
export function useDetailLookups({ copy, features }) {
  // API objects are looked up while the card is set up (later calls run outside its context).
  const reminderApi = apiOf('personaltask', 'taskReminder')
  const goals = apiOf('goal', 'goal')
  const logApi = apiOf('tasklog', 'taskLog')
  const taskId = () => copy.value.id

  const categories = ref([])
  const priorityLabels = ref({})
  const statusLabels = ref({})
  const goalNames = ref({})
  const reminders = ref([])
  const logs = ref([])
  const logState = ref('ready')
  const logSeq = createRequestSeq()

  loadCategories().then((list) => {
    categories.value = list
  })
  loadDictionaryLabels(TASK_PRIORITY_DICTIONARY_CODE).then((map) => {
    priorityLabels.value = map
  })
  loadDictionaryLabels('TaskStatus').then((map) => {
    statusLabels.value = map
  })

  async function loadGoalNames() {
    if (!features.value.goal) return
    try {
      const list = listOf(await goals.list())
      goalNames.value = Object.fromEntries(list.map((g) => [g.id, g.name]))
    } catch {
      goalNames.value = {}
    }
  }
  async function loadReminders() {
    const id = taskId()
    if (!features.value.reminder || !isYes(copy.value.remindFlag)) {
      reminders.value = []
      return
    }
    try {
      const list = listOf(await reminderApi.listByTask(id))
      if (id === taskId()) reminders.value = list
    } catch {
      if (id === taskId()) reminders.value = []
    }
  }
  async function loadLogs() {
    const id = taskId()
    const seq = logSeq.next()
    logState.value = 'loading'
    try {
      const list = listOf(await logApi.getListByTask(id))
      if (!logSeq.isLatest(seq) || id !== taskId()) return
      logs.value = list
      logState.value = 'ready'
    } catch {
      if (!logSeq.isLatest(seq) || id !== taskId()) return
      logs.value = []
      logState.value = 'error'
    }
  }
  /** Forgets the shown task's reminders and logs (another task is shown). */
  function forgetTask() {
    logs.value = []
    logState.value = 'ready'
    logSeq.next()
    reminders.value = []
  }

  return {
    reminderApi,
    categories,
    priorityLabels,
    statusLabels,
    goalNames,
    reminders,
    logs,
    logState,
    loadGoalNames,
    loadReminders,
    loadLogs,
    forgetTask,
  }
}
