// The overlap check and its confirmation dialog, for the log forms, the free timer bar and the calendar.
export { default as TimeOverlapConfirmDialog } from './TimeOverlapConfirmDialog.vue'
export { default } from './TimeOverlapConfirmDialog.vue'
export { checkTimeOverlap, formatOverlapRange, describeOverlapLog, OVERLAP_QUERY_LIMIT_MS } from './overlap.js'
