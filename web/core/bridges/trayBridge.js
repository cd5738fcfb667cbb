// The tray bridge: keeps the tray's Pomodoro menu and badge in step with the Pomodoro page and
// carries the tray's menu actions ("tray-action") to that page. State lives per page load.
import * as native from '@/core/native'
import { createSingleFlight } from '@/core/utils/singleFlight.js'
import {
  buildTrayState,
  changeKey,
  createSeqCounter,
  IDLE_SNAPSHOT,
  isTimerRecordFresh,
  needsMainWindow,
  normalizeSnapshot,
  TOMATO_ROUTE,
  TRAY_ACTIONS,
} from './trayState.js'

export { TOMATO_ROUTE }

export const TRAY_ACTION_EVENT = 'tray-action'
const PAGE_POLL_MS = 100
const PAGE_POLL_TIMES = 30
const WINDOW_SETTLE_MS = 120

let page = null
let lastKey = ''
let listening = false
const nextSeq = createSeqCounter()
// One Pomodoro action at a time: 重置 and 结束 wait on a question box until it is answered, and a
// click that arrives meanwhile would open another box over it.
const POMODORO = 'pomodoro'
const actionsInFlight = createSingleFlight()

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

function snapshotOf(registered) {
  if (!registered) return IDLE_SNAPSHOT
  try {
    return normalizeSnapshot(registered.getSnapshot())
  } catch (error) {
    console.error('[tray] 读取番茄钟状态失败:', error)
    return IDLE_SNAPSHOT
  }
}

/**
 * Subscribes to the tray's actions once per page load and reports the current state. Only the main
 * window talks to the tray: pop-up windows (whose event subscriptions the shell refuses anyway)
 * skip it; a refused subscription may be tried again later.
 */
export async function initTrayBridge() {
  if (!native.isInShell() || native.isPopupWindow() || listening) return
  listening = true
  try {
    await native.listen(TRAY_ACTION_EVENT, (action) => handleTrayAction(action))
  } catch (error) {
    console.error('[tray] 监听托盘动作失败:', error)
    listening = false
    return
  }
  await reportTrayState()
}

/** Called by the Pomodoro page when it is mounted: {getSnapshot, actions}. */
export function registerTomatoTray(registration) {
  const next = registration && typeof registration.getSnapshot === 'function' ? registration : null
  if (next && next === page) return reportTrayState()
  page = next
  lastKey = ''
  return reportTrayState()
}

/**
 * Called by the Pomodoro page before it goes away; the tray falls back to the idle state. A page
 * that names its registration only removes itself, not another page registered since.
 */
export function unregisterTomatoTray(registration) {
  if (registration && page !== registration) return Promise.resolve()
  page = null
  lastKey = ''
  return reportTrayState()
}

/** Sends the current snapshot to the tray unless it equals the last one sent. */
export async function reportTrayState() {
  if (!native.isInShell() || native.isPopupWindow()) return
  const snapshot = snapshotOf(page)
  const key = changeKey(snapshot)
  if (key === lastKey) return
  lastKey = key
  try {
    await native.updateTrayState(buildTrayState(snapshot, nextSeq()))
  } catch (error) {
    // Forget the key so that the next report goes out even when nothing changed.
    if (lastKey === key) lastKey = ''
    console.error('[tray] 上报托盘状态失败:', error)
  }
}

async function waitForPage() {
  for (let i = 0; i < PAGE_POLL_TIMES && !page; i += 1) await sleep(PAGE_POLL_MS)
  return page
}

/**
 * Runs a tray menu action ("start", "reset", "toggle", "end") on the Pomodoro page. An action that
 * arrives while an earlier one is still running (its question box open) is dropped.
 */
export async function handleTrayAction(action) {
  if (!native.isInShell() || typeof action !== 'string' || action === '') return
  const run = actionsInFlight.run(POMODORO, () => runTrayAction(action))
  if (!run) {
    console.info('[tray] 上一个番茄钟操作尚未结束，已忽略:', action)
    return
  }
  await run
}

async function runTrayAction(action) {
  let target = page
  if (!target) {
    if (action === 'start') {
      try {
        await native.openTomatoQuickStart()
      } catch (error) {
        console.error('[tray] 快捷启动番茄钟失败:', error)
      }
      return
    }
    try {
      await native.activateMainWindowAndNavigate(TOMATO_ROUTE)
    } catch (error) {
      console.error('[tray] 显示主窗口失败:', error)
    }
    target = await waitForPage()
    if (!target) {
      console.warn('[tray] 番茄钟页面未就绪，已忽略托盘动作:', action)
      return
    }
  }
  const snapshot = snapshotOf(target)
  const timerRunning = action === 'start' && isTimerRecordFresh()
  if (needsMainWindow(action, snapshot, timerRunning)) {
    try {
      await native.activateMainWindowAndNavigate(TOMATO_ROUTE)
    } catch (error) {
      console.error('[tray] 显示主窗口失败:', error)
    }
    await sleep(WINDOW_SETTLE_MS)
  }
  try {
    const actions = target.actions
    // Only the four menu actions, and only the page's own handlers (not inherited members).
    const run = TRAY_ACTIONS.includes(action) && actions && Object.hasOwn(actions, action) ? actions[action] : null
    if (typeof run !== 'function') throw new Error(`unknown action ${action}`)
    await run.call(actions)
  } catch (error) {
    console.error('[tray] 执行托盘动作失败:', action, error)
  }
  await reportTrayState()
}
