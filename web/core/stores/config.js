import { defineStore } from 'pinia'
import { store } from './pinia.js'
import { withStoreApi } from './services.js'
import { useCache, TAVIK_CONFIG_KEY, TAVIK_FEATURE_CONFIG_KEY } from '../cache/index.js'
import { isFeatureCodeEnabled, normalizeFeatureList, resolveEffectiveFeatureMap } from '@/core/features/rules.js'
import { normalizeEntryStyle } from '../rules/entry-style.js'
import { normalizeTargetMinutes } from '../rules/targets.js'
import { normalizeReflectionTemplate } from '../constants/review.js'
import { ENTRY_STYLE, YES_NO } from '../constants/task.js'

const { wsCache } = useCache()

export const CONFIG_FALLBACK_WARNING = '无法从服务器获取最新配置，已回退本地缓存'

// Flags of the settings record that follow a feature switch.
const DERIVED_FLAGS = Object.freeze({
  subTaskFlag: 'task.subTask',
  recurringTaskFlag: 'task.recurringTask',
  longTermTaskFlag: 'task.longTermTask',
  taskAttachmentFlag: 'task.attachment',
  taskLogAttachmentFlag: 'taskLog.attachment',
  anniversaryFlag: 'anniversary',
  goalFlag: 'goal',
})

const present = (record, key) => record && record[key] !== null && record[key] !== undefined

export const useConfigStore = defineStore('config', {
  state: () => ({
    tavikConfig: null,
    featureMap: null,
  }),
  getters: {
    getTavikConfig(state) {
      if (!state.tavikConfig) return null
      const record = { ...state.tavikConfig }
      for (const [flag, code] of Object.entries(DERIVED_FLAGS)) {
        record[flag] = this.isFeatureEnabled(code) ? YES_NO.YES : YES_NO.NO
      }
      record.entryStyle = normalizeEntryStyle(state.tavikConfig.entryStyle)
      return record
    },
    getEntryStyle: (state) => normalizeEntryStyle(state.tavikConfig?.entryStyle),
    isLiteEntry() {
      return this.getEntryStyle === ENTRY_STYLE.LIGHT
    },
    getReflectionTemplate: (state) => normalizeReflectionTemplate(state.tavikConfig?.reflectionTemplate),
    getDailyTargetMinutes: (state) => normalizeTargetMinutes(state.tavikConfig?.dailyTargetMinutes, 'daily'),
    getWorkdayDailyTargetMinutes(state) {
      const record = state.tavikConfig
      const key = present(record, 'workdayDailyTargetMinutes') ? 'workdayDailyTargetMinutes' : 'dailyTargetMinutes'
      return normalizeTargetMinutes(record?.[key], 'daily')
    },
    getHolidayDailyTargetMinutes(state) {
      const record = state.tavikConfig
      const key = present(record, 'holidayDailyTargetMinutes') ? 'holidayDailyTargetMinutes' : 'dailyTargetMinutes'
      return normalizeTargetMinutes(record?.[key], 'daily')
    },
    getWeeklyTargetMinutes: (state) => normalizeTargetMinutes(state.tavikConfig?.weeklyTargetMinutes, 'weekly'),
    getFeatureMap: (state) => (state.featureMap ? resolveEffectiveFeatureMap(state.featureMap) : {}),
    // Every code is on until the switches are loaded.
    isFeatureEnabled: (state) => (code) => (state.featureMap ? isFeatureCodeEnabled(state.featureMap, code) : true),
    isLongTermTaskEnabled() {
      return this.isFeatureEnabled('task.longTermTask')
    },
    isRecurringTaskEnabled() {
      return this.isFeatureEnabled('task.recurringTask')
    },
    isSubTaskEnabled() {
      return this.isFeatureEnabled('task.subTask')
    },
    isAnniversaryEnabled() {
      return this.isFeatureEnabled('anniversary')
    },
    isGoalEnabled() {
      return this.isFeatureEnabled('goal')
    },
    isLearningPaused: (state) => state.tavikConfig?.learningReviewPausedFlag === YES_NO.YES,
  },
  actions: {
    setTavikConfig(record) {
      this.tavikConfig = record
      wsCache.set(TAVIK_CONFIG_KEY, record)
    },
    setFeatureMap(map) {
      this.featureMap = map
      wsCache.set(TAVIK_FEATURE_CONFIG_KEY, map)
    },
    setEntryStyle(style) {
      const normalized = normalizeEntryStyle(style)
      this.setTavikConfig({ ...(this.tavikConfig || {}), entryStyle: normalized })
      return normalized
    },
    loadConfigFromCache() {
      const record = wsCache.get(TAVIK_CONFIG_KEY)
      if (record) this.tavikConfig = record
      return this.tavikConfig
    },
    loadFeatureConfigFromCache() {
      const map = wsCache.get(TAVIK_FEATURE_CONFIG_KEY)
      if (map) this.featureMap = map
      return this.featureMap
    },
    async loadConfigFromServer() {
      try {
        const res = await withStoreApi((api) => api.mconfig.tavikConfig.getMyConfig())
        const payload = res?.data
        if (payload && typeof payload === 'object' && !Array.isArray(payload)) this.setTavikConfig(payload)
        return this.getTavikConfig
      } catch (error) {
        console.error('加载配置失败:', error)
        throw error
      }
    },
    async loadFeatureConfigFromServer() {
      try {
        const res = await withStoreApi((api) => api.mconfig.featureConfig.getMyConfig())
        const map = normalizeFeatureList(res?.data)
        this.setFeatureMap(map)
        return map
      } catch (error) {
        console.error('加载功能开关失败:', error)
        throw error
      }
    },
    async refreshConfig() {
      if (!this.tavikConfig) this.loadConfigFromCache()
      if (!this.featureMap) this.loadFeatureConfigFromCache()
      try {
        await Promise.all([this.loadConfigFromServer(), this.loadFeatureConfigFromServer()])
      } catch {
        this.loadConfigFromCache()
        this.loadFeatureConfigFromCache()
      }
      return this.getTavikConfig
    },
    async ensureConfigLoaded() {
      if (!this.featureMap) await this.refreshConfig()
      return this.getTavikConfig
    },
    async refreshCache() {
      try {
        await Promise.all([this.loadConfigFromServer(), this.loadFeatureConfigFromServer()])
        return this.getTavikConfig
      } catch {
        console.warn(CONFIG_FALLBACK_WARNING)
        this.loadConfigFromCache()
        this.loadFeatureConfigFromCache()
        return null
      }
    },
  },
})

export function useConfigStoreWithOut() {
  return useConfigStore(store)
}
