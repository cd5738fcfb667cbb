// What the add and modify forms share: the personal settings' switches and entry style, the
// light/full mode, status following time, and the watchers of parent, goal and rule.
import { computed, nextTick, reactive, ref, watch } from 'vue'
import { ENTRY_STYLE, TASK_FORM_DIALOG_WIDTH } from '@/core/constants/task.js'
import { normalizeEntryStyle } from '@/core/rules/entry-style.js'
import { isFeatureEnabled } from '@/core/features/gate.js'
import { useConfigStore } from '@/core/stores/config.js'
import { loadTaskSettings } from '../settings.js'
import { taskApi } from '../api.js'
import { featureConfigOf } from '../rules/taskForm.js'
import { statusAfterTimeChange } from '../rules/taskStatus.js'
import { needsWeekdays, normalizeWeekdaysForRule } from '../rules/recurrence.js'
import { showToast } from '@/core/request/toast.js'

/**
 * `dlg`: the dialog state of the add or modify mixin (its `entityData` is the record);
 * `formRef`: the form component; `modify`: switches of the modify form too.
 */
export function useTaskForm(dlg, formRef, { modify = false } = {}) {
  const api = taskApi()
  const config = useConfigStore()
  const entryStyle = ref(ENTRY_STYLE.FULL)
  const fullEntryExpanded = ref(false)
  const featureConfig = reactive({
    enableLongTermTask: true,
    enableRecurringTask: true,
    enableSubTask: true,
    enableAttachment: undefined,
    ...(modify ? { enableTaskLog: undefined, enableTomato: true } : {}),
  })
  const lightMode = computed(() => entryStyle.value === ENTRY_STYLE.LIGHT && !fullEntryExpanded.value)
  const width = computed(() => (lightMode.value ? TASK_FORM_DIALOG_WIDTH.LIGHT : TASK_FORM_DIALOG_WIDTH.FULL))
  const reminderEnabled = computed(() => isFeatureEnabled('task.reminder'))
  const goalEnabled = computed(() => config.isGoalEnabled)

  function applySettings(settings) {
    Object.assign(featureConfig, featureConfigOf(settings))
    if (modify) {
      featureConfig.enableTaskLog = config.isFeatureEnabled('taskLog')
      featureConfig.enableTomato = config.isFeatureEnabled('tomato')
    }
    entryStyle.value = normalizeEntryStyle(settings?.entryStyle)
  }

  // Settings saved meanwhile (on their page, which reloads the store) reach a form already made:
  // it opens in the entry style saved, not the one it read when it was first made.
  watch(
    () => config.tavikConfig && config.getEntryStyle,
    (style) => {
      if (style) entryStyle.value = style
    },
  )

  async function loadFeatures() {
    try {
      const settings = await loadTaskSettings({
        onRefreshed: (fresh) => {
          entryStyle.value = normalizeEntryStyle(fresh?.entryStyle)
        },
      })
      applySettings(settings)
    } catch (error) {
      console.error('加载功能配置失败:', error)
      entryStyle.value = ENTRY_STYLE.FULL
      featureConfig.enableAttachment = true
      if (modify) {
        featureConfig.enableTaskLog = true
        featureConfig.enableTomato = true
      }
    }
  }

  /** Status follows the times unless the task is finished; an end before its start is refused. */
  function setStatusByTime() {
    const outcome = statusAfterTimeChange(dlg.entityData)
    if (outcome.error) showToast('error', outcome.error)
    else if (outcome.status) dlg.entityData.status = outcome.status
  }

  // A chosen parent hands its category down; a failed load leaves the category as it was.
  watch(
    () => dlg.entityData?.parentId,
    async (parentId, old) => {
      if (!parentId || parentId === old) return
      try {
        const res = await api.get(parentId)
        if (dlg.entityData.parentId === parentId && res?.data?.category) dlg.entityData.category = res.data.category
      } catch {
        /* the request layer has said why */
      }
    },
  )
  watch(
    () => dlg.entityData?.goalId,
    () => nextTick(() => formRef.value?.validateField?.('parentId').catch(() => {})),
  )
  watch(
    () => dlg.entityData?.recurrenceRule,
    (rule, old) => {
      if (rule === old || !dlg.entityData) return
      dlg.entityData.recurrenceWeekdays = normalizeWeekdaysForRule(rule, dlg.entityData.recurrenceWeekdays)
      if (!needsWeekdays(rule)) dlg.entityData.recurrenceMonthWeek = null
    },
  )

  return {
    entryStyle,
    fullEntryExpanded,
    featureConfig,
    lightMode,
    width,
    reminderEnabled,
    goalEnabled,
    loadFeatures,
    setStatusByTime,
  }
}
