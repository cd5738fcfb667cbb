// Components the router needs by itself, and how to reach the module map of every feature page.
import { defineComponent, h } from 'vue'
import { RouterView } from 'vue-router'

export const Layout = () => import('@/modules/system/view/layout/index.vue')
export const RedirectPage = () => import('@/modules/system/view/layout/redirect.vue')
export const NotFoundPage = () => import('@/modules/system/view/layout/404.vue')
export const ExternalLinkPage = () => import('@/modules/system/view/layout/externalLink.vue')
export const LoginPage = () => import('@/modules/system/view/login/index.vue')
export const SelfResetPasswordPage = () => import('@/modules/system/view/login/selfResetPassword.vue')
export const PrivacyPolicyPage = () => import('@/modules/system/view/login/privacyPolicy.vue')
export const ServiceAgreementPage = () => import('@/modules/system/view/login/serviceAgreement.vue')
export const OnboardingPage = () => import('@/modules/onboarding/view/onboarding/index.vue')
export const DesktopPage = () => import('@/modules/support/view/desktopTemplate/desktop.vue')
export const NotificationPage = () => import('@/modules/tool/view/notification/notification.vue')

const ParentLayout = defineComponent({ name: 'ParentLayout', render: () => h(RouterView) })

/** Empty holder for intermediate menu levels. */
export function getParentLayout() {
  return ParentLayout
}

/** The page map (every page of the feature modules, each loaded on first use), fetched once. */
export const loadPageMap = () => import('./pageMap.js').then((m) => m.pageMap)

/** What menu components resolve to in this application, besides the page map. */
export const frameComponents = {
  layout: Layout,
  parentLayout: ParentLayout,
  externalLink: ExternalLinkPage,
  desktop: DesktopPage,
}
