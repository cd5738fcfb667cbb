// The chart options of the usage analytics pages, one module per family: the building blocks
// (chartKit.js), the pages that follow users over time (trendCharts.js) and those on what users use
// (usageCharts.js).
export { GRID, axisTooltip, itemTooltip, doughnut } from './chartKit.js'
export * from './trendCharts.js'
export * from './usageCharts.js'
