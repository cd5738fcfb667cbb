// Chart options of the weekly report, from the service's figures. Labels are the service's texts
// and our own; the tooltips are the chart's own (which escape what they show).
import { LEARNING_CHART_COLORS as C } from './report.js'

const list = (value) => (Array.isArray(value) ? value : [])

/** Daily reviews (bars) and average quality (line, gaps open). */
export function dailyChart(report) {
  return {
    tooltip: { trigger: 'axis' },
    legend: { bottom: 0, data: ['复习次数', '平均质量'] },
    // the axis labels inside the margins, so the legend below them never covers them
    grid: { top: 16, left: 40, right: 40, bottom: 36, containLabel: true },
    xAxis: { type: 'category', data: list(report.dailyLabels) },
    yAxis: [
      { type: 'value', name: '次数', minInterval: 1 },
      { type: 'value', name: '质量', min: 0, max: 5 },
    ],
    series: [
      {
        name: '复习次数',
        type: 'bar',
        data: list(report.dailyCounts),
        barMaxWidth: 32,
        itemStyle: { color: C.reviews, borderRadius: [4, 4, 0, 0] },
      },
      {
        name: '平均质量',
        type: 'line',
        yAxisIndex: 1,
        smooth: true,
        connectNulls: false,
        symbol: 'circle',
        symbolSize: 6,
        data: list(report.dailyAvgQualities).map((v) => (v === null || v === undefined ? '-' : v)),
        lineStyle: { color: C.quality, width: 2 },
        itemStyle: { color: C.quality },
      },
    ],
  }
}

/** Quality distribution: five bars in their own colours with the count on top. */
export function qualityChart(report) {
  const counts = list(report.qualityDistribution)
  return {
    tooltip: { trigger: 'axis' },
    grid: { top: 24, left: 40, right: 16, bottom: 28 },
    xAxis: { type: 'category', data: C.qualityLabels, axisLabel: { interval: 0 } },
    yAxis: { type: 'value', minInterval: 1 },
    series: [
      {
        type: 'bar',
        barMaxWidth: 40,
        label: { show: true, position: 'top' },
        data: C.qualityLabels.map((_, i) => ({ value: Number(counts[i]) || 0, itemStyle: { color: C.qualities[i] } })),
      },
    ],
  }
}

/** Reviewed and mastered per week (areas) and the average interval (dashed, right axis). */
export function trendChart(report) {
  return {
    tooltip: { trigger: 'axis' },
    legend: { bottom: 0, data: ['复习项目数', '新掌握数', '平均间隔天数'] },
    grid: { top: 16, left: 40, right: 48, bottom: 36, containLabel: true },
    xAxis: { type: 'category', data: list(report.trendLabels) },
    yAxis: [
      { type: 'value', name: '个数', minInterval: 1 },
      { type: 'value', name: '天数' },
    ],
    series: [
      {
        name: '复习项目数',
        type: 'line',
        smooth: true,
        data: list(report.trendReviewedCounts),
        lineStyle: { color: C.reviews },
        itemStyle: { color: C.reviews },
        areaStyle: { color: 'rgba(24,144,255,0.08)' },
      },
      {
        name: '新掌握数',
        type: 'line',
        smooth: true,
        data: list(report.trendMasteredCounts),
        lineStyle: { color: C.quality },
        itemStyle: { color: C.quality },
        areaStyle: { color: 'rgba(56,158,13,0.08)' },
      },
      {
        name: '平均间隔天数',
        type: 'line',
        smooth: true,
        yAxisIndex: 1,
        data: list(report.trendAvgIntervalDays),
        lineStyle: { color: C.interval, type: 'dashed' },
        itemStyle: { color: C.interval },
      },
    ],
  }
}

/** Whether the trend chart has something to draw. */
export const hasTrend = (report) =>
  Array.isArray(report?.trendLabels) &&
  report.trendLabels.length > 0 &&
  Array.isArray(report.trendReviewedCounts) &&
  Array.isArray(report.trendMasteredCounts)

/** Whether the daily chart has something to draw. */
export const hasDaily = (report) =>
  Array.isArray(report?.dailyLabels) &&
  Array.isArray(report?.dailyCounts) &&
  report.dailyCounts.some((c) => Number(c) !== 0)
