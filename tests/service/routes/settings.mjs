// Dictionaries, personal settings, feature switches, onboarding and the unread-message count.
import { DICTIONARIES } from '../data/dictionaries.mjs'

const FEATURE_CODES = [
  'task', 'task.calendar', 'task.taskList', 'task.attachment', 'task.reminder', 'task.subTask',
  'task.recurringTask', 'task.longTermTask', 'taskLog', 'taskLog.attachment', 'tomato', 'review',
  'dailyNote', 'habit', 'learning', 'anniversary', 'goal', 'statistic',
]

function defaultSettings() {
  return {
    entryStyle: 'FULL',
    dailyTargetMinutes: 240,
    weeklyTargetMinutes: 1200,
    startTime: '07:00:00',
    endTime: '23:00:00',
    slotDuration: '00:30:00',
    learningReviewPausedFlag: 'NO',
  }
}

const SETTINGS = '/mconfig/tavikConfig/'
const FEATURES = '/mconfig/featureConfig/'

export default function register(service) {
  const { records } = service
  // Personal settings and feature switches are records of their user, so they persist and a
  // second account has its own.
  const settingsType = records.define(SETTINGS, {})
  const featureType = records.define(FEATURES, {})
  let onboarding
  service.onReset(() => {
    // The demo account has finished its first-run onboarding, so pages open directly.
    onboarding = { guide: false, completed: true }
  })
  /** Lets a test change what the service says about the first-run onboarding. */
  service.setOnboarding = (value) => {
    onboarding = { ...onboarding, ...value }
  }
  const settingsOf = (user) => settingsType.all(user)[0] || null
  /** The user's personal settings as the page reads them (the defaults until first saved). */
  service.personalSettings = (user) => settingsOf(user) || defaultSettings()
  const featuresOf = (user) => {
    const stored = Object.fromEntries(featureType.all(user).map((r) => [r.featureCode, r.enabled !== false]))
    return FEATURE_CODES.map((featureCode) => ({ featureCode, enabled: stored[featureCode] ?? true }))
  }

  service.route('GET', '/pro/system/dictionaryType/getItem', ({ query }) => ({ data: DICTIONARIES[query.code] || [] }))
  service.route('GET', `/pro${SETTINGS}getMyConfig`, ({ user }) => ({ data: settingsOf(user) || defaultSettings() }))
  service.route('PUT', `/pro${SETTINGS}`, ({ body, user }) => {
    const current = settingsOf(user)
    const { id, ...changes } = body && typeof body === 'object' && !Array.isArray(body) ? body : {}
    const saved = current ? settingsType.update(current.id, changes, user) : settingsType.insert({ ...defaultSettings(), ...changes }, user)
    return { data: saved, message: '保存成功' }
  })
  service.route('GET', `/pro${FEATURES}getMyConfig`, ({ user }) => ({ data: featuresOf(user) }))
  service.route('POST', `/pro${FEATURES}saveUserConfig`, ({ body, user }) => {
    for (const item of Array.isArray(body) ? body : []) {
      if (!FEATURE_CODES.includes(item?.featureCode)) continue
      const enabled = item.enabled !== false
      const stored = featureType.all(user).find((r) => r.featureCode === item.featureCode)
      if (stored) featureType.update(stored.id, { enabled }, user)
      else featureType.insert({ featureCode: item.featureCode, enabled }, user)
    }
    return { message: '保存成功' }
  })
  service.route('GET', '/pro/mconfig/userConfig/getOrInit', ({ user }) => ({
    data: { id: `uc-${user.id}`, userId: user.id, account: user.account },
  }))
  service.route('GET', '/pro/onboarding/eligibility', () => ({ data: onboarding }))
  service.route('POST', '/pro/onboarding/complete', () => {
    onboarding = { guide: false, completed: true }
    return { message: '' }
  })
}
