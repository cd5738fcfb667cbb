// Boot of the page application: `setupAll` runs one named step after the other, in the order the
// application relies on.
import { createApp, defineAsyncComponent } from 'vue'
import 'element-plus/dist/index.css'
import './tokens.css'
import './windowFit.css'
import './loadingMask.css'
import './textClamp.css'
import iconNames from 'virtual:element-icon-names'
import { Base64 } from 'js-base64'
import App from '@/App.vue'
import { setupStore, setStoreApi } from '@/core/stores'
import { cachedUserPart, getCachedUser } from '@/core/cache'
import { setupI18n, t } from '@/core/i18n'
import { isInShell } from '@/core/native'
import { getGlobalSSE, getWebSocket } from '@/core/push'
import { dateFormatter, StringUtil } from '@/core/utils'
import { router, setupRouter, whiteList } from '@/core/router'
import {
  createPermissionCheck,
  createPermissionDirective,
  enterNumber,
  focus,
  PERMISSION_CHECK,
} from '@/core/directives'
import { setTitleTranslator } from './title.js'
import { watchStartupMarks } from './startupMarks.js'

function createApplication() {
  return createApp(App)
}

/** The translator; a promise only while another language than the default one still loads. */
function setupLocale(app) {
  const installed = setupI18n(app)
  if (typeof installed.then === 'function') return installed.then(() => setTitleTranslator(t))
  setTitleTranslator(t)
  return null
}

// The whole endpoint table ($api and the stores' calls) loads after the sign-in form: the sign-in
// pages build their few objects themselves (core/api/account.js).
const loadApi = () => import('@/core/api')

function setupStores(app) {
  setupStore(app)
  setStoreApi(() => loadApi().then(({ api }) => ({ ...api, getOnboardingEligibility: api.getOnboardingEligibility })))
}

function registerIcon(app) {
  // The icon library, the sprite and the icon collections come with the first icon drawn.
  app.component(
    'Icon',
    defineAsyncComponent(() => import('@/core/components/Icon.vue')),
  )
}

function registerPermission(app) {
  const granted = cachedUserPart((user) => user?.buttonPermission)
  app.directive('permission', createPermissionDirective(granted, t))
  app.provide(PERMISSION_CHECK, createPermissionCheck(granted))
}

function registerLibraryIcons(app) {
  // Every icon by its name; each comes alone with its first drawing, not the whole set. The table
  // of the icons' loaders (one per icon, some 20 KB) comes with the first of them too.
  const loaders = () => import('virtual:element-icon-loaders').then((m) => m.default)
  for (const name of iconNames) {
    app.component(
      name,
      defineAsyncComponent(() => loaders().then((table) => table[name]())),
    )
  }
  app.config.globalProperties.$icons = iconNames
}

function setGlobalProperties(app) {
  // $webSocket and $sse join here with the server-push clients; $constant and $api join before the
  // first page past sign-in (registerLateGlobals).
  Object.assign(app.config.globalProperties, {
    $dateFormatter: dateFormatter,
    $StringUtil: StringUtil,
    $base64Util: Base64,
    $sse: getGlobalSSE(),
    $webSocket: getWebSocket(),
  })
}

/**
 * Runs `load` once, before the first page past the sign-in pages (which never need what it brings,
 * so the sign-in screen does not carry it); answers the once-only starter.
 */
function beforeFirstSignedInPage(load) {
  let loaded = null
  const once = () => (loaded ??= load())
  router.beforeEach((to) => (whiteList.includes(to.path) ? true : once().then(() => true)))
  return once
}

function registerFormWidgets(app) {
  // Designed and generated forms name the shared widgets (dictionary widgets, pickers, icon
  // picker, editor, attachments, cron editor); registered under their names they resolve anywhere.
  beforeFirstSignedInPage(() => import('@/core/components').then((widgets) => widgets.installWidgets(app)))
}

function registerLateGlobals(app) {
  // The constants ($constant) and the endpoints ($api). A start that is signed in already goes
  // past the sign-in pages at once, so it fetches them right away, beside the rest of the boot.
  const install = beforeFirstSignedInPage(() =>
    Promise.all([import('@/core/constants'), loadApi()]).then(([{ constant }, { api }]) => {
      app.config.globalProperties.$constant = constant
      app.config.globalProperties.$api = api
    }),
  )
  if (getCachedUser()) install()
}

function registerWidgets(app) {
  // The chunked-upload view components, the grid layout and the Markdown preview; each library
  // loads with the first page that draws it.
  for (const name of [
    'Uploader',
    'UploaderBtn',
    'UploaderDrop',
    'UploaderUnsupport',
    'UploaderList',
    'UploaderFiles',
    'UploaderFile',
  ]) {
    app.component(
      name,
      defineAsyncComponent(() => import('vue-simple-uploader').then((m) => m.default[name])),
    )
  }
  app.component(
    'GridLayout',
    defineAsyncComponent(() => import('grid-layout-plus').then((m) => m.GridLayout)),
  )
  app.component(
    'GridItem',
    defineAsyncComponent(() => import('grid-layout-plus').then((m) => m.GridItem)),
  )
  app.component(
    'MarkdownPreview',
    defineAsyncComponent(() => import('@/core/components/markdown/MarkdownPreview.vue')),
  )
}

function registerLateDirectives(app) {
  app.directive('focus', focus)
  app.directive('enterNumber', enterNumber)
}

function markClient(app) {
  const client = isInShell()
  app.config.globalProperties.$isClient = client
  window.isClient = client
}

/** Boots the application. Not guarded: a locale that fails to load leaves the loading screen. */
export async function setupAll() {
  watchStartupMarks()
  const app = createApplication()
  // the usual start (the default language) runs to the mount without yielding
  const locale = setupLocale(app)
  if (locale) await locale
  setupStores(app)
  registerIcon(app)
  registerFormWidgets(app)
  registerLateGlobals(app)
  setupRouter(app)
  registerPermission(app)
  registerLibraryIcons(app)
  setGlobalProperties(app)
  registerWidgets(app)
  app.mount('#app')
  registerLateDirectives(app)
  markClient(app)
  return app
}

/** A shallow copy of the global properties, for setup-style components. */
export { useGetGlobalProperties } from './globals.js'
export { useTitle, useNProgress } from './title.js'
export { usePageLoading } from './pageLoading.js'
