// What the detail shows beside the task record: categories, the labels of priorities and
// statuses, goal names, the task's reminders and its time logs. Goal names, reminders and logs
// are parts of the card's page load: a failed part says so where it is shown (never that the
// task has none) and is read again when the card is shown again or the service is back. Answers
// for a task the card no longer shows are dropped.
import { ref } from 'vue'
import { apiOf } from '@/core/api'
import { usePageLoad } from '@/core/composables/usePageLoad.js'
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

  const parts = usePageLoad({ reload: () => loadShown() })
  /** True while the part named `key` (goals, reminders, logs) failed and is not being read again. */
  const partFailed = (key) => Boolean(parts.failed[key]) && !parts.loading[key]

  loadCategories().then((list) => {
    categories.value = list
  })
  loadDictionaryLabels(TASK_PRIORITY_DICTIONARY_CODE).then((map) => {
    priorityLabels.value = map
  })
  loadDictionaryLabels('TaskStatus').then((map) => {
    statusLabels.value = map
  })

  /** Reads the part `key` of the shown task; `apply(answer)` runs only while that task is shown. */
  function loadPart(key, read, apply) {
    const id = taskId()
    return parts.load(key, async (current) => {
      const answer = await read(id)
      if (current() && id === taskId()) apply(answer)
    })
  }
  /** Puts a known value in place of the part `key`: reads still running for it are dropped. */
  const settle = (key, apply) => parts.load(key, async () => apply())

  function loadGoalNames() {
    if (!features.value.goal) return settle('goals', () => {})
    return loadPart(
      'goals',
      () => goals.list(),
      (answer) => {
        goalNames.value = Object.fromEntries(listOf(answer).map((g) => [g.id, g.name]))
      },
    )
  }
  function loadReminders() {
    if (!features.value.reminder || !isYes(copy.value.remindFlag)) return setReminders([])
    return loadPart(
      'reminders',
      (id) => reminderApi.listByTask(id),
      (answer) => {
        reminders.value = listOf(answer)
      },
    )
  }
  /** The task's reminders as saved from the card. */
  const setReminders = (list) =>
    settle('reminders', () => {
      reminders.value = list
    })
  function loadLogs() {
    return loadPart(
      'logs',
      (id) => logApi.getListByTask(id),
      (answer) => {
        logs.value = listOf(answer)
      },
    )
  }
  /** Reads what the shown task's rows show (the card opened on it, or shown again). */
  function loadShown() {
    if (copy.value.goalId) loadGoalNames()
    // a task without a goal shows no goal name: a failed read of the names is not asked again
    else if (parts.failed.goals) settle('goals', () => {})
    loadReminders()
    if (features.value.taskLog && Number(copy.value.actualDuration) > 0) loadLogs()
  }
  /** Forgets the shown task's reminders and logs (another task is shown). */
  function forgetTask() {
    settle('logs', () => {
      logs.value = []
    })
    setReminders([])
  }

  return {
    reminderApi,
    categories,
    priorityLabels,
    statusLabels,
    goalNames,
    reminders,
    logs,
    loading: parts.loading,
    partFailed,
    loadGoalNames,
    loadReminders,
    setReminders,
    loadLogs,
    loadShown,
    forgetTask,
  }
}
