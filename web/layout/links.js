// Opening addresses outside the application: only http and https, in a new window without a
// handle back to this page.
import { isWebUrl } from '@/core/utils/url.js'

/** Opens a web address in a new window; answers whether it did. */
export function openOutside(url, open = (...args) => window.open(...args)) {
  if (!isWebUrl(url)) return false
  open(url.trim(), '_blank', 'noopener,noreferrer')
  return true
}

/** The sandbox of in-app frames of external links. */
// Never with allow-same-origin: together with allow-scripts a framed page could lift its own sandbox.
export const FRAME_SANDBOX = 'allow-scripts allow-popups allow-forms'
