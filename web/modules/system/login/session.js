// Starting and ending a session from the pages: what follows a password or QR sign-in, and the
// sign-out of the user menu. The push clients come from the application's globals (`$sse`,
// `$webSocket`), which the boot publishes.
import { addAccessRoute, resetRouter } from '@/core/router'
import {
  ensureEligibility,
  resolveOnboardingAccount,
  useConfigStore,
  usePermissionStore,
  useTagsViewStore,
  useUserStore,
} from '@/core/stores'
import { accountApi } from './api.js'
import { HOME_PATH } from '@/layout/rules.js'

function callPush(client, method) {
  try {
    if (client && typeof client[method] === 'function') client[method]()
  } catch (error) {
    console.error('推送连接处理失败:', error)
  }
}

/**
 * After the service accepted a sign-in: store the record, cache the onboarding eligibility, start
 * the push channel, build the menu routes and open the desktop. `channel` is "sse" after a
 * password sign-in (which also refreshes the settings) and "webSocket" after a QR sign-in.
 */
export async function completeSignIn(record, { router, globals = {}, channel = 'sse' }) {
  const userStore = useUserStore()
  userStore.setUserAction(record)
  try {
    await ensureEligibility(resolveOnboardingAccount(record))
  } catch {
    // The guard asks again when the answer is missing.
  }
  if (channel === 'sse') {
    try {
      await useConfigStore().refreshConfig()
    } catch {
      // Settings fall back to their cached copy.
    }
    callPush(globals.$sse, 'connect')
  } else {
    callPush(globals.$webSocket, 'init')
  }
  const permission = usePermissionStore()
  try {
    await permission.generateRoutes(record.menuPermission)
    for (const route of permission.getAddRouters) addAccessRoute(route)
  } catch (error) {
    console.error('生成路由失败:', error)
  }
  permission.setIsAddRouters(true)
  await router.push(HOME_PATH)
}

/**
 * Signs out once the service agreed: clears the session keys, the tabs and the menu routes, closes
 * the push channels and goes to the sign-in page. A failed request leaves the user signed in.
 */
export async function signOut({ router, globals = {} }) {
  try {
    await accountApi.logout()
  } catch {
    return false
  }
  useUserStore().clear()
  useTagsViewStore().delAllViews()
  const permission = usePermissionStore()
  resetRouter()
  permission.setIsAddRouters(false)
  callPush(globals.$sse, 'close')
  callPush(globals.$webSocket, 'close')
  await router.replace('/login')
  return true
}
