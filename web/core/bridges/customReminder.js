// The custom reminder: the user picks a delay in minutes and the shell reminds after it.
import * as native from '@/core/native'
import { showToast } from '@/core/request/toast.js'

export const MIN_MINUTES = 1
export const MAX_MINUTES = 1440
export const DEFAULT_MINUTES = 10

export function isValidReminderMinutes(value) {
  return Number.isInteger(value) && value >= MIN_MINUTES && value <= MAX_MINUTES
}

const defaultToast = {
  warning: (text) => showToast('warning', text),
  error: (text) => showToast('error', text),
}

/**
 * Asks the shell for a reminder in `minutes`. Answers true when the dialog may close: after
 * success, and outside the shell (where it only says the feature needs the desktop program).
 * A refusal is shown after "设置提醒失败：" and keeps the dialog open.
 */
export async function submitCustomReminder(minutes, toast = defaultToast) {
  if (!isValidReminderMinutes(minutes)) return false
  if (!native.isInShell()) {
    toast.warning('此功能仅在客户端应用中可用')
    return true
  }
  try {
    console.info('准备调用 set_custom_reminder，参数:', { minutes })
    await native.setCustomReminder(minutes)
    console.info('调用成功')
    return true
  } catch (error) {
    console.error('设置提醒失败:', error)
    toast.error(`设置提醒失败：${native.errorText(error) || '未知错误'}`)
    return false
  }
}
