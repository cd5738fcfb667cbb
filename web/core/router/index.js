// The router: hash history, strict matching, constant routes, and the guard installed at load.
import { nextTick } from 'vue'
import { createRouter, createWebHashHistory } from 'vue-router'
import * as pages from './pages.js'
import { createAfterHook, createGuard } from './guard.js'
import { createGuardDeps } from './wiring.js'
import { generateAccessRoutes, flattenRoutes } from './access.js'
import { filterFeatureMenuRouters } from '@/core/features/menus.js'
import { setRouteBuilder } from '@/core/stores'
import { HOME_PATH, ONBOARDING_PATH } from '@/core/constants/routes.js'
import { installPageDialogHiding } from './pageDialogs.js'
import { startAction } from '@/core/request/actions.js'
import { notePageOpening } from '@/core/helpers/pageShown.js'

// The permission store builds, flattens and filters routes with these (it cannot import the router).
setRouteBuilder({ buildRoutes: generateAccessRoutes, flattenRoutes, filterMenuRoutes: filterFeatureMenuRouters })

/** Routes present from the start, in this order. */
export const constantRouterMap = [
  { path: '/', component: pages.Layout, redirect: HOME_PATH, name: 'Root', meta: { hidden: true } },
  {
    path: '/notification',
    component: pages.NotificationPage,
    name: 'Notification',
    meta: { hidden: true, noTagsView: true },
  },
  {
    path: '/redirect',
    component: pages.Layout,
    // The child carries the name: a route may not share its name with an ancestor.
    meta: { hidden: true, noTagsView: true },
    children: [
      {
        path: '/redirect/:path(.*)',
        name: 'Redirect',
        component: pages.RedirectPage,
        meta: { hidden: true, noTagsView: true },
      },
    ],
  },
  {
    path: '/login',
    component: pages.LoginPage,
    name: 'Login',
    meta: { hidden: true, noTagsView: true, title: 'router.login' },
  },
  {
    path: ONBOARDING_PATH,
    component: pages.OnboardingPage,
    name: 'Onboarding',
    meta: { hidden: true, noTagsView: true, title: '欢迎' },
  },
  {
    path: '/selfResetPassword',
    component: pages.SelfResetPasswordPage,
    name: 'SelfResetPassword',
    meta: { hidden: true, noTagsView: true, title: '重设密码' },
  },
  {
    path: '/privacyPolicy',
    component: pages.PrivacyPolicyPage,
    name: 'PrivacyPolicy',
    meta: { hidden: true, noTagsView: true, title: '隐私政策' },
  },
  {
    path: '/serviceAgreement',
    component: pages.ServiceAgreementPage,
    name: 'ServiceAgreement',
    meta: { hidden: true, noTagsView: true, title: '服务协议' },
  },
  {
    path: '/404',
    component: pages.NotFoundPage,
    name: 'NoFind',
    meta: { hidden: true, noTagsView: true, title: '404' },
  },
]

export { whiteList } from './guard.js'
export { getParentLayout } from './pages.js'
export { pathResolve } from './path.js'
export { generateRoutesFn2 } from './menus.js'

export const router = createRouter({
  history: createWebHashHistory(),
  strict: true,
  routes: constantRouterMap,
  scrollBehavior: () => ({ left: 0, top: 0 }),
})

const constantNames = new Set(
  router
    .getRoutes()
    .map((r) => r.name)
    .filter(Boolean),
)
let removers = []

// A built route never takes the name of a constant route: adding it would replace that route
// (the pop-up page "/notification" is named "Notification", and so may be a menu of messages).
function withoutConstantNames(route) {
  const copy = { ...route }
  if (copy.name && constantNames.has(copy.name)) copy.name = `menu:${copy.path}`
  if (Array.isArray(copy.children)) copy.children = copy.children.map(withoutConstantNames)
  return copy
}

/** Adds one built route and remembers how to take it away again. */
export function addAccessRoute(route) {
  removers.push(router.addRoute(withoutConstantNames(route)))
}

/**
 * Takes away what the build added (home route, menu routes, catch-all), also routes that pages
 * added by name themselves, and keeps the constant routes.
 */
export function resetRouter() {
  for (const remove of removers) remove()
  removers = []
  for (const record of router.getRoutes()) {
    if (record.name && !constantNames.has(record.name) && router.hasRoute(record.name)) router.removeRoute(record.name)
  }
}

export function setupRouter(app) {
  app.use(router)
}

const deps = createGuardDeps({ addRoute: addAccessRoute })
// a navigation is a new action of the user's: the failures of the page it opens may say one thing
// (a guard's redirect, the routes added once the menus came, goes on with the same action)
router.beforeEach((to) => {
  if (!to.redirectedFrom) startAction()
})
router.beforeEach(createGuard(deps))
router.afterEach(createAfterHook(deps))
router.afterEach((to, from, failure) => {
  if (!failure) notePageOpening()
})
installPageDialogHiding(router, nextTick)
// A navigation that throws never reaches the after-hook; stop the bar here instead.
router.onError((err) => {
  console.error('路由导航失败:', err)
  deps.progress.done()
  deps.setPageLoading(false)
})

export default router
