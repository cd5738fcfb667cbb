// Document title and the route progress bar.
import NProgress from 'nprogress'
import 'nprogress/nprogress.css'
import './progress.css'

export const DEFAULT_APP_TITLE = 'Orvela——珍惜此刻，慢慢变好'

/**
 * "<app title> - <route title>", or the app title alone. A route title with a dot is a
 * translation key; one without is shown as it is.
 */
export function formatDocumentTitle(appTitle, routeTitle, translate = (key) => key) {
  const app = appTitle || DEFAULT_APP_TITLE
  if (!routeTitle) return app
  const text = String(routeTitle)
  return `${app} - ${text.includes('.') ? translate(text) : text}`
}

NProgress.configure({ showSpinner: false })

export function useNProgress() {
  return {
    start: () => NProgress.start(),
    done: () => NProgress.done(),
  }
}
