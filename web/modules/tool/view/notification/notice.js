// What a pop-up notice shows and how long, as plain rules.

export const DEFAULT_HEADING = 'Orvela提醒'
export const DEFAULT_MESSAGE = '您设置的提醒时间已到！'
export { TOMATO_ROUTE } from '@/core/constants/routes.js'
export const TICK_MS = 50

const HEADINGS = Object.freeze({
  'tomato-work': '工作时间结束',
  'tomato-rest': '休息时间结束',
  reminder: DEFAULT_HEADING,
  success: '操作成功',
})

const TOMATO_KINDS = new Set(['tomato', 'tomato-work', 'tomato-rest'])

export function headingFor(kind) {
  return Object.hasOwn(HEADINGS, kind) ? HEADINGS[kind] : DEFAULT_HEADING
}

/** How long the notice stays: 5 s for a confirmation, 10 s for everything else. */
export function displayMsFor(kind) {
  return kind === 'success' ? 5000 : 10000
}

/** A click on a Pomodoro notice brings the main window to the Pomodoro page. */
export function isTomatoNotice(kind) {
  return TOMATO_KINDS.has(kind)
}

/** One text of the route query (a repeated key gives its first value). */
export function queryText(value) {
  const first = Array.isArray(value) ? value[0] : value
  return typeof first === 'string' ? first : ''
}

/**
 * The text under the heading from the query's title and body as the router decoded them (they are
 * not decoded a second time, so "%" stays as it was sent): {title, body}, where the title is ''
 * unless it says more than the default heading. Without a title or a body the default message.
 */
export function composeMessage(title, body) {
  if (!title || !body) return { title: '', body: DEFAULT_MESSAGE }
  if (title !== body && title !== DEFAULT_HEADING) return { title, body }
  return { title: '', body }
}

/** Percent of the display time left after `elapsedMs`. */
export function progressLeft(displayMs, elapsedMs) {
  const remaining = Math.max(0, displayMs - elapsedMs)
  return { remaining, progress: (remaining / displayMs) * 100 }
}
