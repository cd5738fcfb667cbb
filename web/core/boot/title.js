// Document title and the route progress bar.
import NProgress from 'nprogress'
import 'nprogress/nprogress.css'
import './progress.css'
import { useAppStoreWithOut } from '@/core/stores'
import { APP_TITLE } from '@/core/constants/appTitle.js'

/**
 * "<app title> - <route title>", or the app title alone. A route title with a dot is a
 * translation key; one without is shown as it is.
 */
export function formatDocumentTitle(appTitle, routeTitle, translate = (key) => key) {
  const app = appTitle || APP_TITLE
  if (!routeTitle) return app
  const text = String(routeTitle)
  return `${app} - ${text.includes('.') ? translate(text) : text}`
}

// The translator arrives with the locale set-up; until then keys show as they are.
let translate = (key) => key
export function setTitleTranslator(fn) {
  translate = typeof fn === 'function' ? fn : (key) => key
}

/** Sets the document title for a route title. */
export function setDocumentTitle(appTitle, routeTitle) {
  const title = formatDocumentTitle(appTitle, routeTitle, translate)
  if (typeof document !== 'undefined') document.title = title
  return title
}

/** Sets the document title from a route title with the app store's title in front. */
export function useTitle(routeTitle) {
  return setDocumentTitle(useAppStoreWithOut().getTitle, routeTitle)
}

NProgress.configure({ showSpinner: false })

export function useNProgress() {
  return {
    start: () => NProgress.start(),
    done: () => NProgress.done(),
  }
}
