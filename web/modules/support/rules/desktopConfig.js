// What the desktop template form says about its layout text.
import { parseDesktopLayout } from '../view/desktopTemplate/desktopLayout.js'

/**
 * The number of cards a template's layout text holds: null while the text is empty (nothing is
 * configured, nothing to say), 0 when it is not a layout.
 */
export function configuredCardCount(text) {
  if (text === null || text === undefined || String(text).trim() === '') return null
  return parseDesktopLayout(text)?.length ?? 0
}

/** "已配置 N 个组件", or '' while nothing is configured. */
export function configuredText(text) {
  const count = configuredCardCount(text)
  return count === null ? '' : `已配置 ${count} 个组件`
}
