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
  // Each account has its own settings, switches and first-run state.
  let settings
  let features
  let onboarding
  service.onReset(() => {
    settings = new Map()
    features = new Map()
    onboarding = new Map()
  })
  const settingsOf = (user) => {
    if (!settings.has(user.id)) settings.set(user.id, defaultSettings())
    return settings.get(user.id)
  }
  const featuresOf = (user) => {
    if (!features.has(user.id)) features.set(user.id, Object.fromEntries(FEATURE_CODES.map((code) => [code, true])))
    return features.get(user.id)
  }
  // The demo account has finished its first-run onboarding, so pages open directly; a new
  // account is to be guided.
  const onboardingOf = (user) =>
    onboarding.get(user.id) || (user.account === 'demo' ? { guide: false, completed: true } : { guide: true, completed: false })

  /** Lets a test change what the service says about the first-run onboarding (demo by default). */
  service.setOnboarding = (value, userId = 'u-demo') => {
    const user = service.store.get('/system/user/', userId) || { id: userId, account: userId === 'u-demo' ? 'demo' : '' }
    onboarding.set(userId, { ...onboardingOf(user), ...value })
  }
  /** The personal settings and switches of a user, as the statistics and desktop read them. */
  service.personalSettings = (user) => settingsOf(user)
  service.featureSwitches = (user) => ({ ...featuresOf(user) })

  service.route('GET', '/pro/system/dictionaryType/getItem', ({ query }) => ({ data: DICTIONARIES[query.code] || [] }))
  service.route('GET', '/pro/mconfig/tavikConfig/getMyConfig', ({ user }) => ({ data: settingsOf(user) }))
  service.route('PUT', '/pro/mconfig/tavikConfig/', ({ body, user }) => {
    settings.set(user.id, { ...settingsOf(user), ...(body || {}) })
    return { data: settingsOf(user), message: '保存成功' }
  })
  service.route('GET', '/pro/mconfig/featureConfig/getMyConfig', ({ user }) => ({
    data: Object.entries(featuresOf(user)).map(([featureCode, enabled]) => ({ featureCode, enabled: enabled ? 'YES' : 'NO' })),
  }))
  service.route('POST', '/pro/mconfig/featureConfig/saveUserConfig', ({ body, user }) => {
    const map = featuresOf(user)
    for (const item of Array.isArray(body) ? body : []) {
      if (FEATURE_CODES.includes(item?.featureCode)) map[item.featureCode] = item.enabled !== 'NO' && item.enabled !== false
    }
    return { message: '保存成功' }
  })
  service.route('GET', '/pro/mconfig/userConfig/getOrInit', ({ user }) => ({
    data: { id: `uc-${user.id}`, userId: user.id, account: user.account },
  }))
  service.route('GET', '/pro/onboarding/eligibility', ({ user }) => ({ data: onboardingOf(user) }))
  service.route('POST', '/pro/onboarding/complete', ({ user }) => {
    onboarding.set(user.id, { guide: false, completed: true })
    return { message: '' }
  })
}
