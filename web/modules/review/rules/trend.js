// The trend dialog's latest-period comparison and its table texts.

const num = (value) => (Number.isFinite(Number(value)) && value !== null && value !== '' ? Number(value) : 0)
const arrow = (delta) => (delta >= 0 ? '↑' : '↓')

export const rateText = (value) =>
  value === null || value === undefined || value === '' ? '0%' : `${num(value).toFixed(1)}%`
export const hoursText = (value) =>
  value === null || value === undefined || value === '' ? '0h' : `${num(value).toFixed(2)}h`
export const taskCountText = (row) => `${num(row?.completedTaskCount)}/${num(row?.totalTaskCount)}`
/** An x-axis label: the title without its trailing "复盘". */
export const axisLabel = (row) => String(row?.title || '').replace(/复盘$/, '')
export const rounded2 = (value) => Math.round(num(value) * 100) / 100

/**
 * The comparison of the latest row with the nearest earlier row of the same period type, or null.
 * `features` says which of task, habit, learning are on.
 */
export function latestComparison(rows, features) {
  const list = Array.isArray(rows) ? rows : []
  if (list.length < 2) return null
  const latest = list[list.length - 1]
  let previous = null
  for (let i = list.length - 2; i >= 0 && !previous; i -= 1)
    if (list[i]?.periodType === latest.periodType) previous = list[i]
  if (!previous) return null
  const on = (code) => features?.[code] !== false
  const item = (label, key, value, delta) => {
    const d = num(latest[key]) - num(previous[key])
    return { label, value: value(latest[key]), delta: `${arrow(d)}${delta(Math.abs(d))}`, up: d >= 0 }
  }
  const items = [
    item('完成率', 'completionRate', rateText, (d) => `${d.toFixed(1)}%`),
    item('实际时长', 'actualDuration', hoursText, (d) => `${d.toFixed(2)}h`),
  ]
  if (on('task'))
    items.push(
      item(
        '任务总数',
        'totalTaskCount',
        (v) => String(num(v)),
        (d) => String(Math.round(d)),
      ),
    )
  if (on('habit')) items.push(item('习惯完成率', 'habitCompletionRate', rateText, (d) => `${d.toFixed(1)}%`))
  if (on('learning'))
    items.push(
      item(
        '学习复习次数',
        'learningReviewCount',
        (v) => String(num(v)),
        (d) => String(Math.round(d)),
      ),
    )
  return { latest, previous, items }
}
