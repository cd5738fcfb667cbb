// The chart component lives in ./Echart.js and is imported on its own, so that pages which only
// need a helper do not pull in the chart library.
export * from './requestSeq.js'
export * from './statisticHelper.js'
export * from './audioFormat.js'
export * from './dictationText.js'
export * from './tableColumnFormatter.js'
