// The narrowest a list column may get: room for its whole header on one line (text, the cell's
// padding and the sort arrows), for a whole date, time or figure of its rows, and for a readable
// stretch of its longer texts (which are cut with an ellipsis past that). Without it a list with
// many columns squeezed each to the table's 80 px default: headers broke into two lines, a time
// showed as "2026…" and a four-character name as "演示…".

const CELL_PADDING = 26 // 12 px each side and the cell border
const SORT_ARROWS = 30 // their 24 px box and the gap before it
const SMALLEST = 100
const WIDE_CHAR = 14 // a CJK character of the 14 px table text
const NARROW_CHAR = 8
// A longer text is readable from eight wide characters on; past that it is cut, the whole text
// in its tooltip.
const READABLE_TEXT = 8 * WIDE_CHAR
// Latin letters vary around their estimate ("m" is wider than "i"): a little room beyond it.
const TEXT_SLACK = 8
// Texts read whole: dates, times, durations and figures.
const WHOLE_TEXT = /^[\d\s:./%+\-年月日时分秒（）()]+$/

/** Drawn width of a text of the table, counting CJK and full-width characters as wide. */
export function headerTextWidth(label) {
  let width = 0
  for (const char of String(label ?? '')) width += /[\u1100-\uffff]/.test(char) ? WIDE_CHAR : NARROW_CHAR
  return width
}

/** The text a column shows for `row`: its formatter's answer, else the row's value. */
function cellText(column, row, index) {
  const value = row?.[column.prop]
  if (!column.formatFunc) return value
  try {
    return column.formatFunc(row, { property: column.prop }, value, index)
  } catch {
    return value
  }
}

/** The width (px) the rows' texts of a column need: whole for dates and figures, else readable. */
export function contentMinWidth(column, rows = []) {
  let widest = 0
  rows.forEach((row, index) => {
    const text = cellText(column, row, index)
    if (text === null || text === undefined || typeof text === 'object') return
    const shown = String(text).trim()
    const width = headerTextWidth(shown)
    widest = Math.max(widest, WHOLE_TEXT.test(shown) ? width : Math.min(width, READABLE_TEXT))
  })
  return widest ? widest + CELL_PADDING + TEXT_SLACK : 0
}

/**
 * The minimum width (px) of a list column `{label, sortable, width, minWidth}` over its `rows`:
 * a width or minimum the column names is a floor, never a cap.
 */
export function columnMinWidth(column, rows = []) {
  const arrows = column.sortable === false ? 0 : SORT_ARROWS
  const header = column.minWidth ? 0 : Math.max(SMALLEST, headerTextWidth(column.label) + CELL_PADDING + arrows)
  const named = Math.max(Number.parseInt(column.minWidth, 10) || 0, Number.parseInt(column.width, 10) || 0)
  return Math.max(header, named, contentMinWidth(column, rows))
}

/**
 * Widths of a list's visible columns: each at least its minimum; the columns that `grows` names
 * (a name or title) take the room left, the others keep their minimum. With no growing column
 * shown, every column shares the room.
 */
export function columnWidths(columns, rows = [], grows = () => false) {
  const growing = columns.some(grows)
  return columns.map((column) => {
    const minWidth = columnMinWidth(column, rows)
    return { minWidth, width: growing && !grows(column) ? minWidth : undefined }
  })
}
