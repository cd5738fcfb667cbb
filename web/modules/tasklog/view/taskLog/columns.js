// The columns of the time-log tables. Widths keep the whole table, the attachment column and the
// fixed "操作" column included, inside a 1200-pixel window: a full time text takes 175 pixels, and
// the task name and the progress share what is left.
export const LOG_COLUMNS = [
  { prop: 'taskIdName', label: '任务名称', minWidth: 110, sortable: false, show: true },
  { prop: 'startTime', label: '开始时间', width: 175, sortable: 'custom', show: true },
  { prop: 'endTime', label: '结束时间', width: 175, sortable: 'custom', show: true },
  { prop: 'categoryName', label: '类别', width: 70, sortable: false, show: true },
  { prop: 'duration', label: '用时', width: 80, sortable: 'custom', show: true },
  { prop: 'progress', label: '进展', minWidth: 90, sortable: false, show: true },
]

export const LOG_SORT = { sort_field: 'startTime', sort_sortType: 'descending' }

/** The columns shown: those the chooser has on, the task name only while the task feature is on. */
export function visibleLogColumns(columns, taskEnabled) {
  return columns.filter((c) => c.show && (c.prop !== 'taskIdName' || taskEnabled))
}
