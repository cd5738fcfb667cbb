// "上次进展": the last progress written for the task (or at all) before this phase's start,
// looked up once per task and start, shown in a dialog or appended to the progress note.
import { computed, reactive, ref, watch } from 'vue'
import { apiOf } from '@/core/api'
import { appendDictationText } from '@/core/helpers/dictationText.js'
import { buildLastProgressQuery, hasProgressText, lastProgressCacheKey } from '@/modules/tasklog/lastProgress.js'
import { showToast } from '@/core/request/toast.js'

/** `progress` is the note it fills, `limit` the note's length limit. */
export function useLastProgress({ taskId, startTime, startTimeText, progress, limit, taskLogEnabled }) {
  // a lookup per task and start: the answer once resolved, the request while it runs
  const lastProgress = reactive({ result: null, resolved: false, key: '', pending: null })
  const lastDialogVisible = ref(false)
  const lastQuery = computed(() => buildLastProgressQuery({ taskId: taskId.value, startTime: startTimeText.value }))
  const lastProgressEmpty = computed(
    () => lastProgress.resolved && !lastProgress.result && lastProgress.key === lastProgressCacheKey(lastQuery.value),
  )

  function lookupLastProgress() {
    const query = lastQuery.value
    const key = lastProgressCacheKey(query)
    if (lastProgress.key === key && lastProgress.resolved) return Promise.resolve(lastProgress.result)
    if (lastProgress.key === key && lastProgress.pending) return lastProgress.pending
    lastProgress.key = key
    lastProgress.resolved = false
    const pending = apiOf('tasklog', 'taskLog')
      .lastProgress(query.taskId, query.beforeTime)
      .then((answer) => {
        if (lastProgress.key !== key) return null
        const record = answer?.data ?? null
        lastProgress.result = hasProgressText(record) ? record : null
        lastProgress.resolved = true
        return lastProgress.result
      })
      .catch((error) => {
        if (lastProgress.key === key) {
          lastProgress.key = ''
          lastProgress.result = null
        }
        throw error
      })
      .finally(() => {
        if (lastProgress.pending === pending) lastProgress.pending = null
      })
    lastProgress.pending = pending
    return pending
  }

  async function lastProgressOrExplain() {
    try {
      const record = await lookupLastProgress()
      if (record) return record
      showToast('info', taskId.value ? '该任务暂无历史进展' : '暂无历史进展')
    } catch {
      showToast('warning', '上次进展查询失败，请稍后重试')
    }
    return null
  }

  function fillWith(record) {
    const result = appendDictationText(progress.value, record.progress, limit)
    progress.value = result.text
    if (result.truncated) showToast('warning', '内容超出长度上限，已截断')
    else showToast('success', '已填充上次进展')
  }

  async function fillLastProgress() {
    const record = await lastProgressOrExplain()
    if (record) fillWith(record)
  }

  async function viewLastProgress() {
    if (await lastProgressOrExplain()) lastDialogVisible.value = true
  }

  function fillFromDialog() {
    lastDialogVisible.value = false
    if (lastProgress.result) fillWith(lastProgress.result)
  }

  watch([taskId, startTime], () => {
    lastDialogVisible.value = false
  })

  watch(
    () => [taskLogEnabled.value, startTimeText.value, taskId.value],
    () => {
      if (taskLogEnabled.value && startTime.value) lookupLastProgress().catch(() => {})
    },
  )

  return { lastProgress, lastDialogVisible, lastProgressEmpty, fillLastProgress, viewLastProgress, fillFromDialog }
}
