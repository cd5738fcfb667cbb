// The navigation guard, one concern per function. Each takes the route(s) and its dependencies
// and returns a decision, so the rules are tested without a router or stores.
import { ONBOARDING_PATH } from '@/core/constants/routes.js'

/** Paths that open without a session; pop-up windows load "/notification" whether or not anyone is signed in. */
export const whiteList = ['/login', '/selfResetPassword', '/privacyPolicy', '/serviceAgreement', '/notification']

export const LOGIN_PATH = '/login'
export { ONBOARDING_PATH }

/**
 * Percent-decodes what can be decoded: a malformed escape ("%E0%A4%A", "%zz") stays as it is
 * instead of throwing, so a hand-edited address never stops the guard.
 */
export function tolerantDecode(text) {
  const value = String(text ?? '')
  try {
    return decodeURIComponent(value)
  } catch {
    return value.replace(/(?:%[0-9a-f]{2})+/gi, (run) => {
      try {
        return decodeURIComponent(run)
      } catch {
        return run
      }
    })
  }
}

/** An in-app path: starts with one "/", no scheme-relative "//", no backslash tricks. */
export function isInAppPath(path) {
  if (typeof path !== 'string' || !/^\/(?![/\\])/.test(path)) return false
  return ![...path].some((ch) => ch.charCodeAt(0) < 0x20)
}

/**
 * Where to go once the routes exist: the `redirect` query of the route being left, else the
 * entered path, decoded; anything that is not an in-app path falls back to the entered path.
 */
export function resolveBuildTarget(to, from) {
  const raw = from?.query?.redirect
  const redirect = Array.isArray(raw) ? raw.find((v) => typeof v === 'string') : raw
  const decodedRedirect = typeof redirect === 'string' && redirect !== '' ? tolerantDecode(redirect) : ''
  if (decodedRedirect && isInAppPath(decodedRedirect)) return decodedRedirect
  return tolerantDecode(to.path)
}

/** Session concern: without a cached user only the white list opens; the rest goes to sign-in. */
export function sessionDecision(to, user) {
  if (user) return undefined
  if (whiteList.includes(to.path)) return true
  // The query object form keeps a path with "&" or "#" intact in the redirect value.
  return { path: LOGIN_PATH, query: { redirect: to.path } }
}

/**
 * Onboarding concern, for a signed-in user on any path but the onboarding and the white list.
 * An account is asked at most once per page load, also when the answer was unusable.
 */
export async function onboardingDecision(to, user, deps) {
  if (to.path === ONBOARDING_PATH || whiteList.includes(to.path)) return undefined
  const account = deps.resolveOnboardingAccount(user)
  let answer = deps.readEligibility(account)
  if (!answer && account && !deps.askedAccounts.has(account)) {
    deps.askedAccounts.add(account)
    try {
      answer = await deps.ensureEligibility(account)
    } catch {
      answer = null
    }
  }
  const guide = answer && typeof answer.guide === 'boolean' ? answer.guide : undefined
  const completed = answer?.completed === true
  return deps.needsOnboarding(account, guide, completed) ? ONBOARDING_PATH : undefined
}

/**
 * Access concern: builds the menu routes once per page load, then sends the navigation to its
 * target. A build that fails still lets the user in (with whatever routes were added) instead of
 * retrying on every navigation.
 */
export async function accessDecision(to, from, deps) {
  if (to.path === LOGIN_PATH) return true
  if (deps.permission.getIsAddRouters) return true
  try {
    await deps.ensureConfigLoaded()
  } catch (err) {
    deps.log('加载配置失败:', err)
  }
  try {
    await deps.permission.generateRoutes(deps.getUser()?.menuPermission ?? [])
    for (const route of deps.permission.getAddRouters || []) {
      try {
        deps.addRoute(route)
      } catch (err) {
        deps.log('添加路由失败:', route?.path, err)
      }
    }
  } catch (err) {
    deps.log('生成路由失败:', err)
  }
  deps.permission.setIsAddRouters(true)
  const target = resolveBuildTarget(to, from)
  if (target === to.path || target === tolerantDecode(to.path))
    return { path: to.path, query: to.query, hash: to.hash, replace: true }
  return target
}

/**
 * The `beforeEach` hook over the three concerns.
 * @param {object} deps  getUser, progress {start, done}, setPageLoading, permission store,
 *                       ensureConfigLoaded, addRoute, readEligibility, ensureEligibility,
 *                       needsOnboarding, resolveOnboardingAccount, askedAccounts, log
 */
export function createGuard(deps) {
  return async function guard(to, from) {
    deps.progress.start()
    deps.setPageLoading(true)
    const user = deps.getUser()
    const session = sessionDecision(to, user)
    if (session !== undefined) return session
    const onboarding = await onboardingDecision(to, user, deps)
    if (onboarding) return onboarding
    return accessDecision(to, from, deps)
  }
}

/** The `afterEach` hook: title, progress bar and loading flag. */
export function createAfterHook(deps) {
  return function afterEach(to) {
    deps.setTitle(to?.meta?.title)
    deps.progress.done()
    deps.setPageLoading(false)
  }
}
