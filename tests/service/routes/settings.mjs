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

export default function register(service) {
  let settings
  let features
  let onboarding
  service.onReset(() => {
    settings = defaultSettings()
    features = Object.fromEntries(FEATURE_CODES.map((code) => [code, true]))
    // The demo account has finished its first-run onboarding, so pages open directly.
    onboarding = { guide: false, completed: true }
  })
  /** Lets a test change what the service says about the first-run onboarding. */
  service.setOnboarding = (value) => {
    onboarding = { ...onboarding, ...value }
  }

  service.route('GET', '/pro/system/dictionaryType/getItem', ({ query }) => ({ data: DICTIONARIES[query.code] || [] }))
  service.route('GET', '/pro/mconfig/tavikConfig/getMyConfig', () => ({ data: settings }))
  service.route('PUT', '/pro/mconfig/tavikConfig/', ({ body }) => {
    settings = { ...settings, ...(body || {}) }
    return { data: settings, message: '保存成功' }
  })
  service.route('GET', '/pro/mconfig/featureConfig/getMyConfig', () => ({
    data: Object.entries(features).map(([featureCode, enabled]) => ({ featureCode, enabled })),
  }))
  service.route('POST', '/pro/mconfig/featureConfig/saveUserConfig', ({ body }) => {
    for (const item of Array.isArray(body) ? body : []) {
      if (FEATURE_CODES.includes(item.featureCode)) features[item.featureCode] = item.enabled !== false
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
