// Calendar pieces shared by the task calendar, the time-log calendar and the anniversary grid.
export { useCalendarHoverCard, placeHoverCard, HOVER_SHOW_DELAY_MS } from './useCalendarHoverCard.js'
export { default as CalendarHoverCard } from './CalendarHoverCard.vue'
export * as holidayCalendarMark from './holidayCalendarMark.js'
export * as taskStatusText from '@/modules/personaltask/rules/taskStatusText.js'
