export { store, setupStore } from './pinia.js'
export { setStoreApi } from './services.js'
export { useAppStore, useAppStoreWithOut, DEFAULT_THEME, DEFAULT_LAYOUT } from './app.js'
export { useConfigStore, useConfigStoreWithOut } from './config.js'
export { usePermissionStore, usePermissionStoreWithOut, setRouteBuilder } from './permission.js'
export { useTagsViewStore, useTagsViewStoreWithOut, LIVE_PAGE_LIMIT } from './tagsView.js'
export { useLocaleStore, useLocaleStoreWithOut } from './locales.js'
export { useNotificationStore, useNotificationStoreWithOut } from './notification.js'
export { useUserStore, useUserStoreWithOut } from './user.js'
export {
  useVoiceTaskPrefillStore,
  useVoiceTaskPrefillStoreWithOut,
  VOICE_STAGE,
  isVoiceStageBusy,
  isVoiceStageDone,
} from './voiceTaskPrefill.js'
export { useRecentTaskStore, useRecentTaskStoreWithOut, RECENT_TASK_TTL } from './recentTask.js'
export { clearAppCache, CLEAR_REASON } from './clear-app-cache.js'
export * from './onboarding.js'
