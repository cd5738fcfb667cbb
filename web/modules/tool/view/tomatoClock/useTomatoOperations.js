// The Pomodoro page's operations, from its buttons and from the tray: start (taking over a free
// timer after asking), reset, switch mode, end (handing a work phase to the add-log form), the
// start-time correction, and the active-timer record they keep while a phase runs.
import { computed, ref, watch } from 'vue'
import { showToast } from '@/core/request/toast.js'
import { confirmed, OK_CANCEL } from '@/core/mixins/feedback.js'
import { dateFormatter } from '@/core/utils/date.js'
import {
  clearActiveTimer,
  readActiveTimer,
  startActiveTimer,
  takeOverActiveTimer,
  TIMER_KIND,
  updateActiveTimer,
} from '@/modules/tasklog/activeTimer.js'
import { BEHAVIOR_EVENT, recordBehaviorEvent } from '@/modules/tasklog/taskBehaviorMetrics.js'
import { correctStartTime, statusOf } from '../../tomatoClockUtils.js'

const logTime = (value) => dateFormatter.formatUTCTime(value)

/**
 * `timer` is the phase timer (usePhaseTimer); `fields` the task, category and progress the phase
 * records; `addLogForm` the add-log form, made on demand (`init(...)` makes it and opens it, and
 * rejects when it cannot be made); `onLogged` runs after each saved log.
 */
const FORM_UNAVAILABLE = '日志表单不可用，请稍后重试'

export function useTomatoOperations({ timer, fields, taskLogEnabled, addLogForm, onLogged }) {
  const { isWorkMode, isRunning, isCompleted, timeLeft, totalDuration, startTime, busy, modeSeconds } = timer
  const { taskId, category, progress } = fields
  const endTime = ref(null)
  const submitting = ref(false)
  const handoverPending = ref(false)
  const status = computed(() => statusOf({ isRunning: isRunning.value, isCompleted: isCompleted.value }))

  const ownsRecord = () => readActiveTimer()?.kind === TIMER_KIND.TOMATO
  const recordFields = () => ({ taskId: taskId.value, category: category.value, progress: progress.value })

  // Keep the record current while this page's phase runs and the record is still the Pomodoro's.
  watch([taskId, category, progress], () => {
    if (isRunning.value && ownsRecord()) updateActiveTimer(recordFields())
  })

  function resetState() {
    if (ownsRecord()) clearActiveTimer()
    submitting.value = false
    timer.stopPhaseTimer()
    isRunning.value = false
    isCompleted.value = false
    startTime.value = null
    endTime.value = null
    totalDuration.value = modeSeconds()
    timeLeft.value = modeSeconds()
  }

  // The free timer of the log page hands over its unlogged stretch to the add-log form.
  function openHandover(handover) {
    showToast('info', `上一段 ${handover.minutes} 分钟未记录，可补录`)
    if (!taskLogEnabled.value) return
    handoverPending.value = true
    addLogForm
      .init({
        taskId: handover.taskId,
        category: handover.category,
        startTime: logTime(handover.startTime),
        endTime: logTime(handover.endTime),
        progress: handover.progress,
        sourceType: 'manual',
      })
      .catch(() => {
        handoverPending.value = false
        showToast('error', FORM_UNAVAILABLE)
      })
  }

  async function start() {
    if (busy.value) return
    const record = readActiveTimer()
    if (record && !record.stale && record.kind === TIMER_KIND.TIMER) {
      const agreed = await confirmed(
        '日志页已有一段自由计时正在进行。继续将结束上一段并开始本次专注，上一段的起止时间与已填内容会带入日志表单，保存即可完成记录。',
        { title: '日志页有一段自由计时', confirmButtonText: '结束上一个并开始', cancelButtonText: '取消新计时' },
      )
      if (!agreed || busy.value) return
      const { handover } = takeOverActiveTimer(TIMER_KIND.TOMATO, recordFields())
      recordBehaviorEvent(BEHAVIOR_EVENT.TIMER_HANDOVER, { source: 'tomato' })
      if (handover) openHandover(handover)
      timer.beginPhase()
      return
    }
    startActiveTimer(TIMER_KIND.TOMATO, recordFields())
    timer.beginPhase()
  }

  async function reset() {
    if (isRunning.value) {
      const agreed = await confirmed('番茄钟正在运行，确定要重置吗？', { title: '确认重置', ...OK_CANCEL })
      if (!agreed) return false
    }
    resetState()
    return true
  }

  async function toggle() {
    if (!(await reset())) return
    isWorkMode.value = !isWorkMode.value
    totalDuration.value = modeSeconds()
    timeLeft.value = modeSeconds()
  }

  async function end() {
    if (submitting.value || status.value === 'idle') return
    if (isWorkMode.value && !isCompleted.value) {
      const agreed = await confirmed('确定要结束当前番茄钟吗？', { title: '确认结束', ...OK_CANCEL })
      if (!agreed) {
        showToast('info', '已取消结束操作')
        return
      }
    }
    finish()
  }

  function finish() {
    if (submitting.value) return
    if (isWorkMode.value && startTime.value) {
      if (!taskLogEnabled.value) {
        if (ownsRecord()) clearActiveTimer()
        isWorkMode.value = false
        progress.value = ''
        resetState()
        return
      }
      submitting.value = true
      endTime.value = new Date()
      addLogForm
        .init({
          taskId: taskId.value,
          category: category.value,
          startTime: logTime(startTime.value),
          endTime: logTime(endTime.value),
          progress: progress.value,
          sourceType: 'tomato',
        })
        .catch(() => {
          submitting.value = false
          endTime.value = null
          showToast('error', FORM_UNAVAILABLE)
        })
      return
    }
    isWorkMode.value = true
    resetState()
  }

  function onLogSaved() {
    onLogged()
    if (handoverPending.value) {
      handoverPending.value = false
      submitting.value = false
      return
    }
    recordBehaviorEvent(BEHAVIOR_EVENT.LOG_CREATED, { source: 'tomato' })
    submitting.value = false
    progress.value = ''
    startTime.value = null
    // One toast at a time: this one takes the place of the service's "saved", and says more.
    if (taskId.value) showToast('success', `已记录专注 ${Math.round(totalDuration.value / 60)} 分钟，任务工时已更新`)
    isWorkMode.value = false
    resetState()
  }

  function onLogClosed() {
    handoverPending.value = false
    submitting.value = false
    endTime.value = null
  }

  // The free timer bar took over: give way at once, without asking.
  function yieldToFreeTimer() {
    if (isRunning.value && readActiveTimer()?.kind === TIMER_KIND.TIMER) resetState()
  }

  function applyStartTime(value) {
    const now = Date.now()
    const corrected = correctStartTime(value, totalDuration.value, now)
    if (!corrected) return
    if (corrected.refused) {
      showToast('warning', '开始时间不能晚于当前')
      return
    }
    const wasCompleted = isCompleted.value
    startTime.value = new Date(corrected.startTime)
    if (isRunning.value && ownsRecord()) updateActiveTimer({ startTime: corrected.startTime })
    timeLeft.value = corrected.timeLeft
    isCompleted.value = corrected.isCompleted
    // A correction that completes the phase sends no notice; one that leaves time restarts the count.
    if (wasCompleted && corrected.isCompleted) return
    if (corrected.isCompleted) {
      timer.stopPhaseTimer()
      return
    }
    timer.runPhaseTimer(corrected.startTime, totalDuration.value)
  }

  return {
    submitting,
    ownsRecord,
    start,
    reset,
    toggle,
    end,
    onLogSaved,
    onLogClosed,
    yieldToFreeTimer,
    applyStartTime,
  }
}
