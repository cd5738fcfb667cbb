// Showing a pushed message: a pop-up window of the desktop shell, else a browser notification,
// else an in-page notification. Texts are always given as plain text, never as markup.
import { ref } from 'vue'
import * as native from '@/core/native'
import { showNotice } from '@/core/request/toast.js'
import { useNotificationStoreWithOut } from '@/core/stores/notification.js'
import { SHOWN_BODY_MAX, SHOWN_TITLE_MAX, createNoticeBoard, moreMessagesText, shownText } from './noticeBoard.js'

export const NEW_MESSAGE_TITLE = '收到新消息'
export const DEFAULT_ICON = '/logo.png'

// The permission asked for, while the question is open: messages arriving meanwhile wait for the
// same answer (a burst asked the browser once per message).
let asking = null

async function browserNotification({ title, body, icon }) {
  const Api = typeof window !== 'undefined' ? window.Notification : undefined
  if (typeof Api !== 'function') return false
  if (Api.permission === 'default') {
    asking ??= Promise.resolve()
      .then(() => Api.requestPermission())
      .finally(() => (asking = null))
    try {
      await asking
    } catch {
      return false
    }
  }
  if (Api.permission !== 'granted') return false
  try {
    const notification = new Api(title, { body, icon })
    notification.onclick = () => {
      try {
        window.focus()
      } finally {
        notification.close()
      }
    }
    return true
  } catch (error) {
    console.warn('浏览器通知失败:', error)
    return false
  }
}

// Each pop-up window boots the whole page application, so the shell opens one per kind and second
// (and a few at a time): the messages of a burst share the request of their second instead of
// queueing a window each. They are all counted in the bell before they get here.
const popupRequests = new Map() // kind -> { second, request }: the latest request of the kind

function requestPopup(notice) {
  const second = Math.floor(Date.now() / 1000)
  const latest = popupRequests.get(notice.notificationType)
  if (latest?.second === second) return latest.request
  const request = native.createTomatoNotification(notice).then(
    () => true,
    (error) => {
      console.warn('创建桌面通知窗口失败，降级为浏览器通知', error)
      return false
    },
  )
  popupRequests.set(notice.notificationType, { second, request })
  return request
}

/**
 * Shows a system notification; answers true when one was shown. Inside the shell a pop-up window
 * of kind `type`; when the shell cannot open it, or outside the shell, a browser notification.
 */
export async function showSystemNotification({ title, body, type = 'reminder', icon = DEFAULT_ICON } = {}) {
  const safeTitle = shownText(title, SHOWN_TITLE_MAX)
  const safeBody = shownText(body, SHOWN_BODY_MAX)
  if (native.isInShell() && (await requestPopup({ title: safeTitle, body: safeBody, notificationType: type }))) {
    return true
  }
  return browserNotification({ title: safeTitle, body: safeBody, icon })
}

const board = createNoticeBoard({
  open: (title, onClose) => showNotice({ title: NEW_MESSAGE_TITLE, message: title, position: 'bottom-right', onClose }),
  openSummary(first, onClose) {
    const count = ref(first)
    showNotice({
      title: NEW_MESSAGE_TITLE,
      message: () => moreMessagesText(count.value),
      position: 'bottom-right',
      onClose,
    })
    return { setCount: (n) => (count.value = n) }
  },
})

/** The in-page notification of the last resort, at the bottom right (a few at a time). */
export function showInPageNotice(title) {
  try {
    board.add(shownText(title, SHOWN_TITLE_MAX))
  } catch (error) {
    console.warn('页面通知失败:', error)
  }
}

/**
 * What every pushed message does: one more unread message, then the notification chain.
 * `deps` lets tests observe the steps.
 */
export async function presentNotice(notice, deps = {}) {
  const countUp = deps.countUp ?? (() => useNotificationStoreWithOut().increaseUnreadMessageCount())
  const system = deps.showSystemNotification ?? showSystemNotification
  const inPage = deps.showInPageNotice ?? showInPageNotice
  try {
    countUp()
  } catch (error) {
    console.error('未读消息计数失败:', error)
  }
  let shown = false
  try {
    shown = await system({ title: notice.title, body: notice.body, type: 'reminder' })
  } catch (error) {
    console.warn('系统通知失败:', error)
  }
  if (!shown) inPage(notice.title)
  return shown
}
