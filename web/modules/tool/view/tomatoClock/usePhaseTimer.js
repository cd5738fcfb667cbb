// The phase timer of the Pomodoro page: work or rest, its length from the stored settings, the
// count down from the phase's start (read from the clock, so a busy page never drifts) and the
// notice when it reaches zero.
import { computed, ref } from 'vue'
import { TOMATO_CLOCK_SETTINGS_KEY, readRaw, writeRaw } from '@/core/cache'
import { clampMinutes, DEFAULT_TOMATO_SETTINGS, parseSettings } from '../../tomatoClockUtils.js'

// The two phases' lengths: the setting, its label, its limits and which mode it times.
export const PHASE_LENGTHS = [
  { field: 'workMinutes', label: '工作时长', limitKey: 'WORK', workMode: true, testId: 'work-minutes' },
  { field: 'breakMinutes', label: '休息时长', limitKey: 'BREAK', workMode: false, testId: 'break-minutes' },
]
const phaseLength = (field) => PHASE_LENGTHS.find((phase) => phase.field === field)
const PHASE_TICK_MS = 100

/** `onPhaseEnd(isWorkMode)` runs once when a phase reaches zero. */
export function usePhaseTimer({ onPhaseEnd }) {
  const isWorkMode = ref(true)
  const isRunning = ref(false)
  const isCompleted = ref(false)
  const timeLeft = ref(DEFAULT_TOMATO_SETTINGS.workMinutes * 60)
  const totalDuration = ref(DEFAULT_TOMATO_SETTINGS.workMinutes * 60)
  const startTime = ref(null)
  const settings = ref({ ...DEFAULT_TOMATO_SETTINGS })
  const busy = computed(() => isRunning.value || isCompleted.value)
  let phaseTimer = null

  const modeSeconds = () => (isWorkMode.value ? settings.value.workMinutes : settings.value.breakMinutes) * 60

  function saveSettings() {
    writeRaw(TOMATO_CLOCK_SETTINGS_KEY, JSON.stringify(settings.value))
  }

  function loadSettings() {
    try {
      const parsed = parseSettings(readRaw(TOMATO_CLOCK_SETTINGS_KEY))
      if (!parsed) return
      settings.value = parsed
      changeLength('workMinutes', parsed.workMinutes)
    } catch (error) {
      console.error('Failed to load settings', error)
    }
  }

  function changeLength(field, value) {
    const phase = phaseLength(field)
    const minutes = clampMinutes(value, phase.limitKey)
    settings.value = { ...settings.value, [field]: minutes }
    if (!busy.value && phase.workMode === isWorkMode.value) {
      totalDuration.value = minutes * 60
      timeLeft.value = minutes * 60
    }
    saveSettings()
  }

  function restoreDefaults() {
    settings.value = { ...settings.value, ...DEFAULT_TOMATO_SETTINGS }
    if (!busy.value) {
      totalDuration.value = modeSeconds()
      timeLeft.value = modeSeconds()
    }
    saveSettings()
  }

  function stopPhaseTimer() {
    clearInterval(phaseTimer)
    phaseTimer = null
  }

  function runPhaseTimer(anchor, base) {
    stopPhaseTimer()
    phaseTimer = setInterval(() => {
      if (isCompleted.value) return
      const elapsed = Math.floor((Date.now() - anchor) / 1000)
      const remaining = base - elapsed
      if (remaining > 0) {
        timeLeft.value = remaining
        return
      }
      timeLeft.value = 0
      isCompleted.value = true
      onPhaseEnd(isWorkMode.value)
    }, PHASE_TICK_MS)
  }

  function beginPhase() {
    totalDuration.value = modeSeconds()
    const now = Date.now()
    startTime.value = new Date(now)
    isRunning.value = true
    runPhaseTimer(now, timeLeft.value)
  }

  return {
    isWorkMode,
    isRunning,
    isCompleted,
    timeLeft,
    totalDuration,
    startTime,
    settings,
    busy,
    modeSeconds,
    loadSettings,
    changeLength,
    restoreDefaults,
    stopPhaseTimer,
    runPhaseTimer,
    beginPhase,
  }
}
