// The texts and chart slices of the system monitor page, as plain functions.

const BYTE_UNITS = ['B', 'KB', 'MB', 'GB', 'TB']
const isNumber = (value) => typeof value === 'number' && Number.isFinite(value)

/** 1536 → "1.50 KB"; zero, a missing value or a non-number → "-". */
export function formatBytes(value) {
  if (!isNumber(value) || value === 0) return '-'
  let size = value
  let unit = 0
  while (Math.abs(size) >= 1024 && unit < BYTE_UNITS.length - 1) {
    size /= 1024
    unit += 1
  }
  return `${size.toFixed(2)} ${BYTE_UNITS[unit]}`
}

/** Milliseconds since start → "3d 4h 12m"; a missing value → "-". */
export function formatRunningTime(ms) {
  if (!isNumber(ms) || ms < 0) return '-'
  const minutes = Math.floor(ms / 60000)
  return `${Math.floor(minutes / 1440)}d ${Math.floor((minutes % 1440) / 60)}h ${minutes % 60}m`
}

/** One decimal and "%"; a missing value counts as 0. */
export function formatPercent(value) {
  return `${(isNumber(value) ? value : 0).toFixed(1)}%`
}

/** A gauge's value: the percent as a number from 0 to 100, two decimals at most. */
export function gaugeValue(value) {
  if (!isNumber(value)) return 0
  return Math.min(100, Math.max(0, Math.round(value * 100) / 100))
}

/** "-" for a missing text field. */
export const textOrDash = (value) => (value === undefined || value === null || value === '' ? '-' : String(value))

/** The page state before the first answer. */
export function emptyMonitorState() {
  return {
    osInfo: {},
    cpuInfo: { coreUsages: [] },
    memoryInfo: {},
    diskInfo: { partitions: [] },
    jvmInfo: {},
  }
}

/** Lays an answer's objects over the state: fields the answer leaves out keep their values. */
export function mergeMonitorInfo(state, data) {
  if (!data || typeof data !== 'object') return state
  for (const key of Object.keys(emptyMonitorState())) {
    const part = data[key]
    if (part && typeof part === 'object') state[key] = { ...state[key], ...part }
  }
  return state
}

const num = (value) => (isNumber(value) ? value : 0)

/** Slices of the memory pie. */
export function memorySlices(memoryInfo = {}) {
  return [
    { name: '已用内存', value: num(memoryInfo.used) },
    { name: '可用内存', value: num(memoryInfo.available) },
  ]
}

/** Slices of the runtime memory pie. */
export function runtimeSlices(jvmInfo = {}) {
  return [
    { name: '已用堆内存', value: num(jvmInfo.usedHeapMemory) },
    { name: '可用堆内存', value: Math.max(0, num(jvmInfo.maxHeapMemory) - num(jvmInfo.usedHeapMemory)) },
    { name: '已用非堆内存', value: num(jvmInfo.usedNonHeapMemory) },
  ]
}

/** The theme variables the pies take their text colours from (resolved by the page, so dark mode shows). */
export const PIE_TEXT_VARS = Object.freeze({ title: '--el-text-color-primary', legend: '--el-text-color-regular' })

/**
 * One pie of the page: title, series name and slices. `colors` holds the resolved theme colours
 * ({title, legend}); the chart draws on a canvas, which cannot read CSS variables itself.
 */
export function pieOption(title, seriesName, slices, colors = {}) {
  return {
    title: {
      text: title,
      left: 'center',
      textStyle: { fontSize: 14, fontWeight: 600, color: colors.title || undefined },
    },
    tooltip: { trigger: 'item', formatter: '{b}: {c} ({d}%)' },
    legend: { orient: 'vertical', left: 'left', textStyle: { color: colors.legend || undefined } },
    series: [
      {
        name: seriesName,
        type: 'pie',
        radius: '50%',
        data: slices,
        emphasis: { itemStyle: { shadowBlur: 10, shadowOffsetX: 0, shadowColor: 'rgba(0, 0, 0, 0.5)' } },
      },
    ],
  }
}
