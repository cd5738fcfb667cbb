// The review list's columns (also the base of its column settings).
import { isFeatureEnabled } from '@/core/features/gate.js'

/** The table's columns; "任务数" only while the task feature is on. */
export function buildColumnList(taskOn = isFeatureEnabled('task')) {
  return [
    { prop: 'title', label: '标题' },
    { prop: 'periodTypeName', label: '周期类型', width: 130 },
    { prop: 'startTime', label: '开始时间', width: 165, sortable: 'custom' },
    { prop: 'endTime', label: '结束时间', width: 165, sortable: 'custom' },
    ...(taskOn ? [{ prop: 'totalTaskCount', label: '任务数', width: 90, sortable: 'custom' }] : []),
    { prop: 'completionRate', label: '完成率', width: 100, sortable: 'custom' },
    { prop: 'actualDuration', label: '实际时长', width: 100, sortable: 'custom' },
    { prop: 'createTime', label: '创建时间', width: 165, sortable: 'custom' },
  ]
}
