// The manual update check: a store build is sent to its store; otherwise the update client is
// asked, the user chooses, the release downloads behind a progress overlay, and the program
// restarts into it.
import * as native from '@/core/native'
import { alert, confirm, openMask } from '@/core/mixins/feedback.js'
import { abbreviate } from '@/core/utils/string.js'
import { getChannel } from './channel.js'
import { openExternalUrl } from './externalUrl.js'

export const TITLE = '检查更新'
export const TEXT = Object.freeze({
  store: '当前版本通过 Microsoft Store 安装，请前往 Microsoft Store 检查更新。',
  upToDate: '当前已是最新版本',
  downloading: '正在下载更新，请稍候...',
  installed: '更新已下载完成，应用将自动重启以完成更新。',
})

/** The store's page of this program (a build setting; the store's search page otherwise). */
export function storePageUrl() {
  let configured
  try {
    configured = import.meta.env?.VITE_ORVELA_STORE_URL
  } catch {
    configured = undefined
  }
  return typeof configured === 'string' && configured !== ''
    ? configured
    : 'https://apps.microsoft.com/search?query=Orvela'
}

export const updateText = (version) => `检测到新版本 ${version}，请更新后继续使用。`
export const progressText = (percent) => `正在下载更新... ${percent}%`

// A server can answer with a whole page as its error; the box shows a readable start of it.
export const ERROR_TEXT_MAX = 160

function messageOf(error) {
  return abbreviate(native.errorText(error), ERROR_TEXT_MAX) || '未知错误'
}

/** The user's own cancellation (a closed or declined box) ends the check quietly. */
export function isCancellation(error) {
  return /cancel/i.test(native.errorText(error))
}

/**
 * Follows the client's download reports; answers the percentage to show after each chunk, or
 * null when there is nothing new to show.
 */
export function createProgressTracker() {
  let total = null
  let received = 0
  return function track(report) {
    const kind = report?.event
    if (kind === 'Started') {
      const length = report.data?.contentLength
      total = typeof length === 'number' && length > 0 ? length : null
      received = 0
      return null
    }
    if (kind === 'Progress') {
      const chunk = report.data?.chunkLength
      if (typeof chunk === 'number' && chunk > 0) received += chunk
      return total ? Math.round((received / total) * 100) : null
    }
    return null
  }
}

/** The dialogs and the overlay of the check, drawn by the component library. */
export const elementUi = {
  alert,
  confirm: (message, title, options) => confirm(message, { title, ...options }),
  overlay(text) {
    const instance = openMask({ lock: true, text, background: 'rgba(0, 0, 0, 0.7)' })
    return { setText: (next) => instance.setText(next), close: () => instance.close() }
  },
}

async function sendToStore(ui) {
  try {
    await ui.alert(TEXT.store, TITLE, { type: 'info', confirmButtonText: '前往商店' })
  } catch {
    return
  }
  try {
    if (!(await openExternalUrl(storePageUrl()))) throw new Error('store page not opened')
  } catch (error) {
    console.error('打开 Microsoft Store 失败:', error)
  }
}

async function installRelease(update, ui) {
  const overlay = ui.overlay(TEXT.downloading)
  const track = createProgressTracker()
  try {
    await native.downloadAndInstallUpdate(update.updateId, (report) => {
      try {
        const percent = track(report)
        if (percent !== null) overlay.setText(progressText(percent))
      } catch (error) {
        console.error('处理下载事件失败:', error)
      }
    })
    overlay.close()
    await ui.alert(TEXT.installed, '更新完成', {
      type: 'success',
      confirmButtonText: '确定',
      showClose: false,
      closeOnClickModal: false,
      closeOnPressEscape: false,
    })
    await native.relaunchAfterUpdate()
  } catch (error) {
    overlay.close()
    throw Object.assign(new Error(`下载更新失败: ${messageOf(error)}`), { cause: error })
  }
}

/** Runs the check with its dialogs; `ui` replaces the component library in tests. */
export async function manualCheckForUpdates(ui = elementUi) {
  try {
    if ((await getChannel()) === 'msix') {
      await sendToStore(ui)
      return
    }
    console.info('手动检查更新...')
    const update = await native.checkForUpdate()
    if (!update) {
      await ui.alert(TEXT.upToDate, TITLE, { type: 'success', confirmButtonText: '确定' })
      return
    }
    await ui.confirm(updateText(update.version), '发现新版本', {
      type: 'warning',
      confirmButtonText: '立即更新',
      cancelButtonText: '稍后更新',
    })
    await installRelease(update, ui)
  } catch (error) {
    if (isCancellation(error)) {
      console.info('用户取消更新')
      return
    }
    console.error('手动检查更新失败:', error)
    try {
      await ui.alert(`检查更新失败: ${messageOf(error)}`, '错误', { type: 'error', confirmButtonText: '确定' })
    } catch {
      // the error box was closed
    }
  }
}
