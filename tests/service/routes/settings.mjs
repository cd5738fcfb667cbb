// Dictionaries, personal settings, feature switches and onboarding.
import { DICTIONARIES } from '../data/dictionaries.mjs'

const FEATURE_CODES = [
  'task',
  'task.calendar',
  'task.taskList',
  'task.attachment',
  'task.reminder',
  'task.subTask',
  'task.recurringTask',
  'task.longTermTask',
  'taskLog',
  'taskLog.attachment',
  'tomato',
  'review',
  'dailyNote',
  'habit',
  'learning',
  'anniversary',
  'goal',
  'statistic',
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

// The page sends and reads switches as "YES"/"NO"; a boolean is taken too.
const isOn = (enabled) => enabled !== 'NO' && enabled !== false

export default function register(service) {
  const { records } = service
  // Personal settings and feature switches are records of their user, so they persist and a
  // second account has its own.
  const settingsType = records.define(SETTINGS, {})
  const featureType = records.define(FEATURES, {})
  // Each account's onboarding state is kept with the records (a family of its own), so an
  // account registered in one run still owes its first-run wizard after a restart.
  const ONBOARDING = '/__onboarding/'
  const settingsOf = (user) => settingsType.all(user)[0] || null
  /** The user's personal settings as the page reads them (the defaults until first saved). */
  service.personalSettings = (user) => settingsOf(user) || defaultSettings()
  /** Stores changes to the user's personal settings (the defaults filled in on the first save). */
  const saveSettings = (changes, user) => {
    const current = settingsOf(user)
    return current
      ? settingsType.update(current.id, changes, user)
      : settingsType.insert({ ...defaultSettings(), ...changes }, user)
  }
  service.setPersonalSettings = (changes, user = { id: 'u-demo' }) => saveSettings(changes, user)
  const switchMap = (user) => {
    const stored = Object.fromEntries(featureType.all(user).map((r) => [r.featureCode, isOn(r.enabled)]))
    return Object.fromEntries(FEATURE_CODES.map((code) => [code, stored[code] ?? true]))
  }
  /** The user's switches as a map of code to on/off. */
  service.featureSwitches = (user) => switchMap(user)

  // Accounts have finished their first-run onboarding unless told otherwise, so pages open
  // directly; `setOnboarding` makes one (the demo account by default) owe it.
  const onboardingOf = (user) => {
    const stored = service.store.get(ONBOARDING, user.id)
    return stored ? { guide: stored.guide, completed: stored.completed } : { guide: false, completed: true }
  }
  service.setOnboarding = (value, userId = 'u-demo') => {
    service.store.put(ONBOARDING, { ...onboardingOf({ id: userId }), ...value, id: userId })
  }

  // The demo runs every morning at half past six: its calendars open early enough to show it.
  service.onDemo(() => {
    saveSettings({ startTime: '06:00:00' }, { id: 'u-demo' })
  })

  service.route(
    'GET',
    '/pro/system/dictionaryType/getItem',
    ({ query }) => ({ data: DICTIONARIES[query.code] || [] }),
    { access: 'everyone' },
  )
  service.route('GET', `/pro${SETTINGS}getMyConfig`, ({ user }) => ({ data: settingsOf(user) || defaultSettings() }))
  service.route('PUT', `/pro${SETTINGS}`, ({ body, user }) => {
    const { id, ...changes } = body ?? {} // a body that is no record is refused as it is read
    return { data: saveSettings(changes, user), message: '保存成功' }
  })
  service.route('GET', `/pro${FEATURES}getMyConfig`, ({ user }) => ({
    data: Object.entries(switchMap(user)).map(([featureCode, on]) => ({ featureCode, enabled: on ? 'YES' : 'NO' })),
  }))
  service.route('POST', `/pro${FEATURES}saveUserConfig`, ({ body, user }) => {
    for (const item of Array.isArray(body) ? body : []) {
      if (!FEATURE_CODES.includes(item?.featureCode)) continue
      const enabled = isOn(item.enabled) ? 'YES' : 'NO'
      const stored = featureType.all(user).find((r) => r.featureCode === item.featureCode)
      if (stored) featureType.update(stored.id, { enabled }, user)
      else featureType.insert({ featureCode: item.featureCode, enabled }, user)
    }
    return { message: '保存成功' }
  })
  service.route('GET', '/pro/mconfig/userConfig/getOrInit', ({ user }) => ({
    data: { id: `uc-${user.id}`, userId: user.id, account: user.account },
  }))
  service.route('GET', '/pro/onboarding/eligibility', ({ user }) => ({ data: onboardingOf(user) }))
  service.route('POST', '/pro/onboarding/complete', ({ user }) => {
    service.setOnboarding({ guide: false, completed: true }, user.id)
    return { message: '' }
  })
}
