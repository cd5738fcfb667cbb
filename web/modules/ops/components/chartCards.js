// The cards and table columns of the analytics pages as data. A chart's options are built only
// once its rows have come, so until then the card shows its loading mask or 暂无数据.
import { formatOpsTime, maskUserId, platformName } from '../rules/opsFormat.js'

/** A card the whole row wide and taller, for charts with many labels. */
export const WIDE = Object.freeze({ wide: true, height: '400px' })

/**
 * `{title, options, loading, failed, …layout}` for ChartGrid: `build(rows)` once `rows` is there;
 * `part` is the state of the part the card shows ({loading, failed}, see useOpsPage).
 */
export function chartCard(title, rows, build, part, layout = {}) {
  return { title, options: rows ? build(rows) : null, ...part, ...layout }
}

/** The columns that describe a user in the user tables. */
export const USER_ID_COLUMN = Object.freeze({ label: '用户ID', text: (row) => maskUserId(row.userId) })
export const USER_COLUMNS = Object.freeze([
  { label: '平台', text: (row) => platformName(row.platform) },
  { label: '注册时间', width: 180, text: (row) => formatOpsTime(row.registerTime) },
  { label: '活跃天数', prop: 'activeDays' },
])
