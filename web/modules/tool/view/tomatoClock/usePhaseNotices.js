// The end-of-phase notice: the shell's own notification window inside the program, else the
// browser's notification once the user allowed it.
import { ref } from 'vue'
import * as native from '@/core/native'
import { phaseEndNotice } from '../../tomatoClockUtils.js'
import { showToast } from '@/core/request/toast.js'

function webNotification(title, options) {
  try {
    if (typeof window.Notification !== 'function') return null
    return new window.Notification(title, options)
  } catch {
    return null
  }
}

export function usePhaseNotices() {
  const notificationPermission = ref('default')

  async function sendPhaseEndNotice(isWorkMode) {
    const notice = phaseEndNotice(isWorkMode)
    if (native.isInShell()) {
      try {
        await native.createTomatoNotification(notice)
      } catch (error) {
        console.error('创建番茄钟通知窗口失败:', error)
        if (notificationPermission.value === 'granted') webNotification(notice.title, { body: notice.body })
      }
      return
    }
    if (notificationPermission.value !== 'granted') return
    const shown = webNotification(notice.title, { body: notice.body, icon: '/logo.png' })
    if (shown) {
      shown.onclick = () => {
        window.focus()
        shown.close()
      }
    }
  }

  function readNotificationPermission() {
    if (native.isInShell()) {
      notificationPermission.value = 'granted'
      try {
        window.Notification?.requestPermission?.()?.catch?.(() => {})
      } catch {
        // the answer is not needed inside the shell
      }
      return
    }
    if (typeof window.Notification === 'function') notificationPermission.value = window.Notification.permission
  }

  async function askNotificationPermission() {
    if (typeof window.Notification !== 'function') {
      showToast('warning', '您的浏览器不支持通知功能')
      return
    }
    let answer = 'default'
    try {
      answer = await window.Notification.requestPermission()
    } catch {
      answer = 'denied'
    }
    notificationPermission.value = answer
    if (answer === 'granted') showToast('success', '通知权限已开启')
    else showToast('info', '您已拒绝通知权限，将不会收到提醒')
  }

  return { notificationPermission, sendPhaseEndNotice, readNotificationPermission, askNotificationPermission }
}
