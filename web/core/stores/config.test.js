import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useConfigStore } from './config.js'
import { setStoreApi } from './services.js'
import { useCache } from '../cache/index.js'

const { wsCache } = useCache()

function fakeApi({ config = { entryStyle: 'light' }, features = [], failConfig, failFeatures } = {}) {
  const api = {
    mconfig: {
      tavikConfig: {
        getMyConfig: vi.fn(async () => {
          if (failConfig) throw new Error('down')
          return { data: config, message: '' }
        }),
      },
      featureConfig: {
        getMyConfig: vi.fn(async () => {
          if (failFeatures) throw new Error('down')
          return { data: features, message: '' }
        }),
      },
    },
  }
  setStoreApi(api)
  return api
}

let config
beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  config = useConfigStore()
  vi.spyOn(console, 'error').mockImplementation(() => {})
  vi.spyOn(console, 'warn').mockImplementation(() => {})
})
afterEach(() => {
  setStoreApi(null)
  vi.restoreAllMocks()
})

describe('config store before loading', () => {
  it('has no record and every feature on', () => {
    expect(config.getTavikConfig).toBeNull()
    expect(config.getFeatureMap).toEqual({})
    expect(config.isFeatureEnabled('task.calendar')).toBe(true)
    expect(config.isGoalEnabled).toBe(true)
    expect(config.getEntryStyle).toBe('FULL')
    expect(config.getReflectionTemplate).toBe('GENERAL')
    expect(config.getDailyTargetMinutes).toBe(0)
  })
})

describe('config store getters', () => {
  it('derives the flags of the record from the feature switches', () => {
    config.setTavikConfig({ entryStyle: ' light ', other: 1 })
    config.setFeatureMap({ task: true, 'task.subTask': false, taskLog: false, goal: false })
    expect(config.getTavikConfig).toEqual({
      entryStyle: 'LIGHT',
      other: 1,
      subTaskFlag: 'NO',
      recurringTaskFlag: 'YES',
      longTermTaskFlag: 'YES',
      taskAttachmentFlag: 'YES',
      taskLogAttachmentFlag: 'NO',
      anniversaryFlag: 'YES',
      goalFlag: 'NO',
    })
    expect(config.isLiteEntry).toBe(true)
    expect([config.isSubTaskEnabled, config.isGoalEnabled, config.isAnniversaryEnabled]).toEqual([false, false, true])
    expect(config.getFeatureMap['taskLog.attachment']).toBe(false)
  })

  it.each([
    [{ dailyTargetMinutes: 480 }, [480, 480, 480, 0]],
    [{ dailyTargetMinutes: 480, workdayDailyTargetMinutes: 600, holidayDailyTargetMinutes: null }, [480, 600, 480, 0]],
    [{ dailyTargetMinutes: 20, holidayDailyTargetMinutes: 120, weeklyTargetMinutes: 2400 }, [0, 0, 120, 2400]],
    [{ dailyTargetMinutes: '90', weeklyTargetMinutes: 20000 }, [90, 90, 90, 0]],
  ])('targets of %j are daily/workday/holiday/weekly %j', (record, expected) => {
    config.setTavikConfig(record)
    expect([
      config.getDailyTargetMinutes,
      config.getWorkdayDailyTargetMinutes,
      config.getHolidayDailyTargetMinutes,
      config.getWeeklyTargetMinutes,
    ]).toEqual(expected)
  })

  it('reads the reflection template and the learning pause', () => {
    config.setTavikConfig({ reflectionTemplate: ' kpt', learningReviewPausedFlag: 'YES' })
    expect(config.getReflectionTemplate).toBe('KPT')
    expect(config.isLearningPaused).toBe(true)
  })
})

describe('config store actions and storage', () => {
  it('stores the record and the map, and reads them back from the cache', () => {
    config.setTavikConfig({ entryStyle: 'FULL' })
    config.setFeatureMap({ habit: false })
    expect(wsCache.get('TAVIK_CONFIG')).toEqual({ entryStyle: 'FULL' })
    expect(wsCache.get('TAVIK_FEATURE_CONFIG')).toEqual({ habit: false })
    setActivePinia(createPinia())
    const reloaded = useConfigStore()
    reloaded.loadConfigFromCache()
    reloaded.loadFeatureConfigFromCache()
    expect(reloaded.isFeatureEnabled('habit')).toBe(false)
  })

  it('setEntryStyle normalises, merges, stores and answers', () => {
    expect(config.setEntryStyle('light')).toBe('LIGHT')
    expect(wsCache.get('TAVIK_CONFIG')).toEqual({ entryStyle: 'LIGHT' })
    config.setTavikConfig({ entryStyle: 'LIGHT', dailyTargetMinutes: 60 })
    expect(config.setEntryStyle('whatever')).toBe('FULL')
    expect(wsCache.get('TAVIK_CONFIG')).toEqual({ entryStyle: 'FULL', dailyTargetMinutes: 60 })
  })

  it('loads both from the service and stores them', async () => {
    fakeApi({ config: { entryStyle: 'LIGHT' }, features: [{ featureCode: 'goal', enabled: 'NO' }] })
    const record = await config.refreshConfig()
    expect(record.goalFlag).toBe('NO')
    expect(wsCache.get('TAVIK_CONFIG')).toEqual({ entryStyle: 'LIGHT' })
    expect(wsCache.get('TAVIK_FEATURE_CONFIG').goal).toBe(false)
    expect(wsCache.get('TAVIK_FEATURE_CONFIG').task).toBe(true)
  })

  it('loadConfigFromServer keeps the record when the answer has none', async () => {
    config.setTavikConfig({ entryStyle: 'LIGHT' })
    fakeApi({ config: null })
    expect((await config.loadConfigFromServer()).entryStyle).toBe('LIGHT')
  })

  it.each([
    ['loadConfigFromServer', { failConfig: true }, '加载配置失败:'],
    ['loadFeatureConfigFromServer', { failFeatures: true }, '加载功能开关失败:'],
  ])('%s logs and passes a failure on', async (action, options, line) => {
    fakeApi(options)
    await expect(config[action]()).rejects.toThrow('down')
    expect(console.error).toHaveBeenCalledWith(line, expect.any(Error))
  })

  it('refreshConfig falls back to the stored copies when the service fails', async () => {
    wsCache.set('TAVIK_CONFIG', { entryStyle: 'LIGHT' })
    wsCache.set('TAVIK_FEATURE_CONFIG', { habit: false })
    fakeApi({ failFeatures: true })
    const record = await config.refreshConfig()
    expect(record.entryStyle).toBe('LIGHT')
    expect(config.isFeatureEnabled('habit')).toBe(false)
  })

  it('ensureConfigLoaded asks the service only while no feature map is present', async () => {
    const api = fakeApi()
    await config.ensureConfigLoaded()
    await config.ensureConfigLoaded()
    expect(api.mconfig.featureConfig.getMyConfig).toHaveBeenCalledTimes(1)
  })

  it('with nothing stored and the service down, every feature stays on', async () => {
    fakeApi({ failConfig: true, failFeatures: true })
    expect(await config.ensureConfigLoaded()).toBeNull()
    expect(config.isFeatureEnabled('task')).toBe(true)
  })

  it('refreshCache answers the record, or warns and answers null after a failure', async () => {
    fakeApi({ config: { entryStyle: 'FULL' } })
    expect((await config.refreshCache()).entryStyle).toBe('FULL')
    fakeApi({ failConfig: true })
    expect(await config.refreshCache()).toBeNull()
    expect(console.warn).toHaveBeenCalledWith('无法从服务器获取最新配置，已回退本地缓存')
    expect(config.getTavikConfig.entryStyle).toBe('FULL')
  })

  it('without an installed API a load fails like an unreachable service', async () => {
    await expect(config.loadConfigFromServer()).rejects.toThrow()
  })
})
