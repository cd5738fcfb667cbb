// Every key that the page application keeps in web storage, with the shape of its value.
// "cache" entries go through useCache (JSON inside the cache wrapper), "raw" entries are written
// as plain text or JSON text straight into the storage. A value of the wrong shape reads as
// nothing stored.

export const TOKEN_KEY = 'CorvinbaseToken'
export const USER_KEY = 'CorvinbaseUser'
export const LANG_KEY = 'lang'
export const LAYOUT_KEY = 'layout'
export const IS_DARK_KEY = 'isDark'
export const THEME_KEY = 'theme'
export const FIXED_MENU_KEY = 'fixedMenu'
export const CURRENT_SIZE_KEY = 'currentSize'
export const TAVIK_CONFIG_KEY = 'TAVIK_CONFIG'
export const TAVIK_FEATURE_CONFIG_KEY = 'TAVIK_FEATURE_CONFIG'
// {v: 1, u, p}: u is the Base64 of the percent-encoded account name. The password field p is
// always written empty: a password never goes into local storage.
export const REMEMBERED_CREDENTIALS_KEY = 'TAVIK_REMEMBERED_CREDENTIALS_V1'
export const ONBOARDING_KEY = 'TAVIK_ONBOARDING_V1'
export const ONBOARDING_ELIGIBLE_KEY = 'TAVIK_ONBOARDING_ELIGIBLE_V1'
export const TOMATO_CLOCK_SETTINGS_KEY = 'tomatoClockSettings'
export const ACTIVE_TIMER_STATE_KEY = 'active_timer_state'
export const TASK_BEHAVIOR_METRICS_KEY = 'task_behavior_metrics'
export const TASK_DETAIL_PANE_WIDTH_KEY = 'taskDetailPaneWidth'
export const TASK_CALENDAR_LEFT_PANEL_WIDTH_KEY = 'taskCalendarLeftPanelWidth'

export const DAILY_NOTE_DRAFT_PREFIX = 'dn_draft:'
export const DAILY_NOTE_PREVIOUS_PREFIX = 'dn_prev:'
export const TABLE_COLUMNS_SUFFIX = '/table'
export const REVIEW_CELEBRATION_PREFIX = 'reviewCelebrationShown_'
export const CRAM_SESSION_PREFIX = 'cramSession_'

/** Staleness limit of the running-timer record, in milliseconds. */
export const ACTIVE_TIMER_STALE_MS = 300000
/** How many behaviour metrics are kept. */
export const TASK_BEHAVIOR_METRICS_LIMIT = 200
/** Limits of the daily-note draft entries. */
export const DAILY_NOTE_DRAFT_MAX_CHARS = 100000
export const DAILY_NOTE_DRAFTS_PER_ACCOUNT = 60

/** Keys that survive clearAppCache. */
export const PRESERVED_CACHE_KEYS = Object.freeze([ONBOARDING_KEY, ONBOARDING_ELIGIBLE_KEY, REMEMBERED_CREDENTIALS_KEY])

/** Daily-note draft key of an account and a day ("YYYY-MM-DD"). */
export function dailyNoteDraftKey(account, date) {
  return `${DAILY_NOTE_DRAFT_PREFIX}${account}:${date}`
}

/** Key of the last non-empty text of a note that a save emptied. */
export function dailyNotePreviousKey(account, date) {
  return `${DAILY_NOTE_PREVIOUS_PREFIX}${account}:${date}`
}

/** Key of the visible columns of a list page. */
export function tableColumnsKey(routePath) {
  return `${routePath}${TABLE_COLUMNS_SUFFIX}`
}

/** Session-storage key of the finished-queue celebration of a day (the browser's date text). */
export function reviewCelebrationKey(date = new Date()) {
  return `${REVIEW_CELEBRATION_PREFIX}${date.toDateString()}`
}

/** Session-storage key of a cram session over a number of days. */
export function cramSessionKey(days) {
  return `${CRAM_SESSION_PREFIX}${days}`
}

const isText = (v) => typeof v === 'string'
const isBoolean = (v) => typeof v === 'boolean'
const isPlainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v)
const isVersioned = (version) => (v) => isPlainObject(v) && v.v === version && isPlainObject(v.accounts)
const isNumericText = (v) => isText(v) && v.trim() !== '' && Number.isFinite(Number(v))
const isNoteEntry = (v) => isPlainObject(v) && isText(v.content)

/**
 * The table of storage keys. `kind` is "cache", "raw" (text), "rawJson" or "session" / "sessionJson"
 * (session storage); `valid` decides whether a stored value has a usable shape.
 */
export const STORAGE_KEYS = Object.freeze({
  [TOKEN_KEY]: { kind: 'cache', valid: isText, value: 'session token' },
  [USER_KEY]: { kind: 'cache', valid: isPlainObject, value: 'login payload (user record)' },
  [LANG_KEY]: { kind: 'cache', valid: isText, value: '"zh-CN" or "en"' },
  [LAYOUT_KEY]: { kind: 'cache', valid: isText, value: 'layout name' },
  [IS_DARK_KEY]: { kind: 'cache', valid: isBoolean, value: 'boolean' },
  [THEME_KEY]: { kind: 'cache', valid: isPlainObject, value: 'theme colour object' },
  [FIXED_MENU_KEY]: { kind: 'cache', valid: isBoolean, value: 'boolean' },
  [CURRENT_SIZE_KEY]: {
    kind: 'cache',
    valid: (v) => v === 'default' || v === 'large' || v === 'small',
    value: '"default", "large" or "small"',
  },
  [TAVIK_CONFIG_KEY]: { kind: 'cache', valid: isPlainObject, value: 'personal settings record' },
  [TAVIK_FEATURE_CONFIG_KEY]: { kind: 'cache', valid: isPlainObject, value: 'feature switch map' },
  [REMEMBERED_CREDENTIALS_KEY]: {
    kind: 'rawJson',
    valid: (v) => isPlainObject(v) && v.v === 1 && isText(v.u) && isText(v.p),
    value: '{v: 1, u, p}: account (percent-encoded, then Base64); p is always empty',
  },
  [ONBOARDING_KEY]: { kind: 'rawJson', valid: isVersioned(1), value: '{v: 1, accounts: {account: record}}' },
  [ONBOARDING_ELIGIBLE_KEY]: {
    kind: 'rawJson',
    valid: isVersioned(2),
    value: '{v: 2, accounts: {account: {guide, completed}}}',
  },
  [TOMATO_CLOCK_SETTINGS_KEY]: { kind: 'rawJson', valid: isPlainObject, value: 'Pomodoro settings' },
  [ACTIVE_TIMER_STATE_KEY]: {
    kind: 'rawJson',
    valid: (v) => isPlainObject(v) && (v.kind === 'timer' || v.kind === 'tomato'),
    value: '{kind, startTime, taskId, category, progress, updatedAt}',
  },
  [TASK_BEHAVIOR_METRICS_KEY]: { kind: 'rawJson', valid: Array.isArray, value: 'list of {event, payload, at}' },
  [TASK_DETAIL_PANE_WIDTH_KEY]: { kind: 'raw', valid: isNumericText, value: 'width in pixels' },
  [TASK_CALENDAR_LEFT_PANEL_WIDTH_KEY]: { kind: 'raw', valid: isNumericText, value: 'width in pixels' },
})

/** Keys built from a prefix or suffix, with the shape of their values. */
export const STORAGE_KEY_PATTERNS = Object.freeze([
  { prefix: DAILY_NOTE_DRAFT_PREFIX, kind: 'rawJson', valid: isNoteEntry, value: '{content, savedAt}' },
  { prefix: DAILY_NOTE_PREVIOUS_PREFIX, kind: 'rawJson', valid: isNoteEntry, value: '{content, savedAt}' },
  {
    suffix: TABLE_COLUMNS_SUFFIX,
    kind: 'rawJson',
    valid: (v) => Array.isArray(v) && v.every(isText),
    value: 'visible column props',
  },
  { prefix: REVIEW_CELEBRATION_PREFIX, kind: 'session', valid: isText, value: 'flag' },
  {
    prefix: CRAM_SESSION_PREFIX,
    kind: 'sessionJson',
    valid: isPlainObject,
    value: '{qualities, graduatedCount}',
  },
])

/** The description of a key (fixed or built), or null for a key the application does not own. */
export function describeStorageKey(key) {
  if (typeof key !== 'string') return null
  if (Object.hasOwn(STORAGE_KEYS, key)) return STORAGE_KEYS[key]
  return (
    STORAGE_KEY_PATTERNS.find(
      (p) =>
        (p.prefix && key.startsWith(p.prefix)) || (p.suffix && key.length > p.suffix.length && key.endsWith(p.suffix)),
    ) || null
  )
}
