// Default explanations of the review metrics, read by the review pages.

export const METRIC_NOTES = Object.freeze({
  taskCount: '任务总数按日历可见任务口径统计，含子任务，也含未排期重复任务',
  completionRate: '完成率按同一口径的任务数计算，完成只认已完成状态',
  plannedDuration: '计划时长按任务在复盘窗口内的重叠天数占总天数的比例分摊',
  actualDuration: '实际时长包含复盘窗口内的全部时间日志',
  topTasks: 'Top5 按任务合并日志后取用时最长的 5 条，仅含已关联任务的日志；未关联的日志计入「其他」行',
})

/** The service's note for a metric when it has a non-empty one, else the default. */
export function getMetricNote(notes, key) {
  const fallback = Object.hasOwn(METRIC_NOTES, key) ? METRIC_NOTES[key] : ''
  if (!notes || typeof notes !== 'object') return fallback
  const value = notes[key]
  return value !== undefined && value !== null && value !== '' ? value : fallback
}
