// "上次进展": the last progress written for the task (or at all) before this phase's start,
// looked up once per task and start, shown in a dialog or appended to the progress note.
import { computed, reactive, ref, watch } from 'vue'
import { apiOf } from '@/core/api'
import { usePageLoad } from '@/core/composables/usePageLoad.js'
import { appendDictationText } from '@/core/helpers/dictationText.js'
import { buildLastProgressQuery, hasProgressText, lastProgressCacheKey } from '@/modules/tasklog/lastProgress.js'
import { showToast } from '@/core/request/toast.js'

/** `progress` is the note it fills, `limit` the note's length limit. */
export function useLastProgress({ taskId, startTime, startTimeText, progress, limit, taskLogEnabled }) {
  // the answer of the last lookup and the lookup (task and start) it answers
  const lastProgress = reactive({ result: null, key: '' })
  // the lookup out now: asked again for the same task and start, it is the same request
  let asking = { key: '', promise: null }
  const lastDialogVisible = ref(false)
  const lastQuery = computed(() => buildLastProgressQuery({ taskId: taskId.value, startTime: startTimeText.value }))
  const lastProgressEmpty = computed(
    () => lastProgress.key === lastProgressCacheKey(lastQuery.value) && !lastProgress.result,
  )
  const wanted = () => Boolean(taskLogEnabled.value && startTime.value)
  // a failed lookup is made again when the page is shown again or the service is back
  const { load } = usePageLoad({ reload: () => wanted() && lookupLastProgress() })

  /** The last progress of the shown task and start: a record, null when there is none, undefined when it failed. */
  function lookupLastProgress() {
    const query = lastQuery.value
    const key = lastProgressCacheKey(query)
    if (lastProgress.key === key) return Promise.resolve(lastProgress.result)
    if (asking.key === key) return asking.promise
    const promise = load('last', async (current) => {
      const record = (await apiOf('tasklog', 'taskLog').lastProgress(query.taskId, query.beforeTime))?.data ?? null
      if (!current()) return null
      lastProgress.result = hasProgressText(record) ? record : null
      lastProgress.key = key
      return lastProgress.result
    }).finally(() => {
      if (asking.promise === promise) asking = { key: '', promise: null }
    })
    asking = { key, promise }
    return promise
  }

  async function lastProgressOrExplain() {
    const record = await lookupLastProgress()
    if (record) return record
    if (record === undefined) showToast('warning', '上次进展查询失败，请稍后重试')
    else showToast('info', taskId.value ? '该任务暂无历史进展' : '暂无历史进展')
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
      if (wanted()) lookupLastProgress()
    },
  )

  return { lastProgress, lastDialogVisible, lastProgressEmpty, fillLastProgress, viewLastProgress, fillFromDialog }
}
