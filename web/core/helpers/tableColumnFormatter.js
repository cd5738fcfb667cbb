import { dateFormatter } from '../utils/date.js'

const FORMATTERS = Object.freeze({
  FORMAT_DATE: (_row, _column, value) => dateFormatter.formatUTCDate(value),
  FORMAT_TIME: (_row, _column, value) => dateFormatter.formatUTCTime(value),
})

/** A table-cell formatter (row, column, cell value) by name, or undefined. */
export function getFormatMethod(name) {
  return typeof name === 'string' && Object.hasOwn(FORMATTERS, name) ? FORMATTERS[name] : undefined
}
