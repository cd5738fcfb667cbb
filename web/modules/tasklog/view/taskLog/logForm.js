// What the add and the edit form of a time log share: interval and duration arithmetic, the link
// to a task, validation, the overlap precheck before saving and the last-progress lookup. Built
// over the generic add and modify dialog logic.
import { computed, nextTick, onMounted, unref } from 'vue'
import { addMixin, modifyMixin, requiredRule } from '@/core/mixins'
import { apiOf } from '@/core/api'
import { appendDictationText } from '@/core/helpers/dictationText.js'
import { useRecentTaskStoreWithOut } from '@/core/stores/recentTask.js'
import { YES_NO } from '@/core/constants/task.js'
import { checkTimeOverlap } from '../../components/TimeOverlapConfirmDialog/overlap.js'
import { loadLogFeatureConfig } from '../../featureConfig.js'
import {
  bringForwardTime,
  defaultInterval,
  delayTime,
  durationBetween,
  startBefore,
  steppedDuration,
  validateLog,
} from '../../logTime.js'
import { buildLastProgressQuery, createLastProgressLookup, describeLastProgress } from '../../lastProgress.js'
import { showToast } from '@/core/request/toast.js'

export const MODULE_CODE = 'tasklog'
export const ENTITY_TYPE = 'taskLog'
export const PROGRESS_MAX_LENGTH = 500
export const ATTACHMENT_MAX_FILES = 5
export const ATTACHMENT_MAX_MB = 20

export const LOG_RULES = {
  startTime: [requiredRule('开始时间')],
  endTime: [requiredRule('结束时间')],
  duration: [requiredRule('用时')],
}

const given = (value) => value !== undefined && value !== null && value !== ''

/**
 * The form state and operations of one log dialog. `kind` is "add" or "modify"; `refs` holds the
 * form (`form`) and the start picker (`startPicker`); `overlapPrefill` is the edit form's ref of
 * times laid over the loaded record.
 */
export function useLogForm(kind, { emit, refs, overlapPrefill, now = () => Date.now() }) {
  const isAdd = kind === 'add'
  const taskApi = apiOf('personaltask', 'task')
  let dlg

  const page = {
    moduleCode: MODULE_CODE,
    entityType: ENTITY_TYPE,
    afterInit(arg) {
      if (isAdd) {
        if (arg && typeof arg === 'object') applyPrefill(arg)
        setDefaultValue()
      } else {
        const times = unref(overlapPrefill)
        if (times) {
          dlg.entityData.startTime = times.startTime
          dlg.entityData.endTime = times.endTime
          timeChange()
          overlapPrefill.value = null
        }
        clearTaskLinkFlagsIfDisabled()
      }
      prefetchLastProgress()
    },
    validateData() {
      const problem = validateLog(dlg.entityData)
      if (problem) showToast('error', problem)
      return !problem
    },
    beforeSaveData: () => precheckOverlap(),
    afterSave() {
      useRecentTaskStoreWithOut().invalidate()
    },
  }
  dlg = (isAdd ? addMixin : modifyMixin)(page, { emit, refs })

  Object.assign(dlg, {
    rules: LOG_RULES,
    saving: false,
    featureConfig: { enableAttachment: null, enableTask: null },
    autoCompleteRecurringTask: isAdd,
    lastProgress: null,
    lastProgressResolved: false,
    lastProgressPending: false,
    lastProgressKey: '',
    lastProgressVisible: false,
    overlapDialogVisible: false,
    overlapLogs: [],
    overlapDecision: null,
    overlapPrechecking: false,
  })

  // ---- prefill and defaults

  function applyPrefill(prefill) {
    const record = dlg.entityData
    if (given(prefill.taskId)) {
      record.taskId = prefill.taskId
      const taskId = prefill.taskId
      taskApi
        .get(taskId)
        .then((res) => {
          const task = res?.data
          if (!task) return
          if (!given(prefill.category)) dlg.entityData.category = task.category
          syncSetTaskCompleteByRecurring(taskId, task)
        })
        .catch(() => {})
    }
    for (const field of ['startTime', 'endTime', 'category', 'progress', 'sourceType']) {
      if (given(prefill[field])) record[field] = prefill[field]
    }
  }

  function setDefaultValue() {
    Object.assign(dlg.entityData, defaultInterval(dlg.entityData, now()))
  }

  function clearTaskLinkFlagsIfDisabled() {
    if (dlg.featureConfig.enableTask !== false) return
    dlg.entityData.setTaskCompleteFlag = false
    dlg.entityData.createTaskFlag = false
    dlg.entityData.taskName = ''
  }

  async function loadFeatureConfig() {
    dlg.featureConfig = await loadLogFeatureConfig()
    clearTaskLinkFlagsIfDisabled()
  }

  // ---- interval and duration

  function timeChange() {
    const hours = durationBetween(dlg.entityData.startTime, dlg.entityData.endTime)
    if (hours !== null) dlg.entityData.duration = hours
  }

  function durationChange() {
    const start = startBefore(dlg.entityData.endTime, dlg.entityData.duration)
    if (start) dlg.entityData.startTime = start
  }

  function adjustDuration(step = 0.5) {
    dlg.entityData.duration = steppedDuration(dlg.entityData.duration, step)
    durationChange()
  }

  const field = (which) => (which === 'end' ? 'endTime' : 'startTime')
  function shift(which, move) {
    const key = field(which)
    if (!given(dlg.entityData[key])) return
    dlg.entityData[key] = move(dlg.entityData[key])
    timeChange()
  }
  const bringForward = (which) => shift(which, bringForwardTime)
  const delay = (which) => shift(which, delayTime)

  // ---- task link

  function applyRecurringTaskCompleteFlag(task) {
    dlg.entityData.setTaskCompleteFlag = task?.recurringFlag === YES_NO.YES
  }

  function syncSetTaskCompleteByRecurring(id, record) {
    if (!dlg.autoCompleteRecurringTask || dlg.featureConfig.enableTask === false || !given(id)) return
    if (given(record?.recurringFlag)) {
      applyRecurringTaskCompleteFlag(record)
      return
    }
    taskApi
      .get(id)
      .then((res) => {
        if (dlg.entityData.taskId === id && res?.data) applyRecurringTaskCompleteFlag(res.data)
      })
      .catch(() => {})
  }

  function taskChange(id, record) {
    if (record) dlg.entityData.category = record.category
    if (given(id)) syncSetTaskCompleteByRecurring(id, record)
  }

  // ---- overlap precheck

  function takeDecision() {
    const decision = dlg.overlapDecision
    dlg.overlapDecision = null
    dlg.overlapDialogVisible = false
    return decision
  }
  function onOverlapCancel() {
    takeDecision()?.reject('cancel')
  }
  function onOverlapModify() {
    const decision = takeDecision()
    nextTick(() => unref(refs.startPicker)?.focus?.())
    decision?.reject('modify')
  }
  function onOverlapIgnore() {
    takeDecision()?.resolve()
  }
  function onOverlapDialogClosed() {
    const decision = dlg.overlapDecision
    if (!decision) return
    takeDecision()
    decision.reject('cancel')
  }

  async function precheckOverlap() {
    if (dlg.overlapPrechecking) throw 'duplicate'
    dlg.overlapPrechecking = true
    if (dlg.overlapDecision) onOverlapDialogClosed()
    try {
      const logs = await checkTimeOverlap(dlg.entityData, dlg.api)
      if (!logs.length) return
      dlg.overlapLogs = logs
      dlg.overlapDialogVisible = true
      await new Promise((resolve, reject) => {
        dlg.overlapDecision = { resolve, reject }
      })
    } finally {
      dlg.overlapPrechecking = false
    }
  }

  /** "保存": held busy until its request has ended, so that a log is never posted twice. */
  async function submit() {
    if (dlg.saving) return false
    dlg.saving = true
    try {
      return await dlg.save()
    } finally {
      dlg.saving = false
    }
  }

  // ---- last progress

  const lastProgressParams = () => buildLastProgressQuery(dlg.entityData)
  const lookup = createLastProgressLookup(dlg, (q) => dlg.api.lastProgress(q.taskId, q.beforeTime, q.excludeId))
  const loadLastProgress = () => lookup.load(lastProgressParams())

  function prefetchLastProgress() {
    if (given(dlg.entityData.id)) loadLastProgress()
  }

  async function ensureLastProgress() {
    const record = await loadLastProgress()
    if (record) return record
    if (dlg.lastProgressResolved)
      showToast('info', given(dlg.entityData.taskId) ? '该任务暂无历史进展' : '暂无历史进展')
    else showToast('warning', '上次进展查询失败，请稍后重试')
    return null
  }

  function appendProgress(text, { announce }) {
    const { text: next, truncated } = appendDictationText(dlg.entityData.progress, text, PROGRESS_MAX_LENGTH)
    dlg.entityData.progress = next
    if (truncated) showToast('warning', '内容超出长度上限，已截断')
    else if (announce) showToast('success', announce)
  }

  async function fillLastProgress() {
    const record = await ensureLastProgress()
    if (record) appendProgress(record.progress, { announce: '已填充上次进展' })
  }

  async function viewLastProgress() {
    if (await ensureLastProgress()) dlg.lastProgressVisible = true
  }

  function fillFromLastProgressDialog() {
    dlg.lastProgressVisible = false
    return fillLastProgress()
  }

  const onDictationResult = (text) => appendProgress(text, { announce: '' })
  const onDictationError = (text) => showToast('warning', text)

  Object.assign(dlg, {
    timeChange,
    durationChange,
    adjustDuration,
    bringForward,
    delay,
    taskChange,
    syncSetTaskCompleteByRecurring,
    applyRecurringTaskCompleteFlag,
    clearTaskLinkFlagsIfDisabled,
    loadFeatureConfig,
    onOverlapCancel,
    onOverlapModify,
    onOverlapIgnore,
    onOverlapDialogClosed,
    submit,
    loadLastProgress,
    prefetchLastProgress,
    ensureLastProgress,
    fillLastProgress,
    viewLastProgress,
    fillFromLastProgressDialog,
    onDictationResult,
    onDictationError,
    // reactive objects unwrap these: read as plain values
    lastProgressDisabled: computed(() => lookup.isDisabled(lastProgressParams())),
    lastProgressMeta: computed(() => describeLastProgress(dlg.lastProgress)),
  })

  onMounted(loadFeatureConfig)
  return dlg
}
