// The narrowest a list column may get: room for its whole header on one line (text, the cell's
// padding and the sort arrows) and never under the width a short name or date needs. Without
// it a list with many columns squeezed each to the table's 80 px default: headers broke into
// two lines and a four-character name showed as "演示…".

const CELL_PADDING = 26 // 12 px each side and the cell border
const SORT_ARROWS = 30 // their 24 px box and the gap before it
const SMALLEST = 100
const WIDE_CHAR = 14 // a CJK character of the 14 px header text
const NARROW_CHAR = 8

/** Drawn width of a header text, counting CJK and full-width characters as wide. */
export function headerTextWidth(label) {
  let width = 0
  for (const char of String(label ?? '')) width += /[\u1100-\uffff]/.test(char) ? WIDE_CHAR : NARROW_CHAR
  return width
}

/** The minimum width (px) of a list column `{label, sortable}`; a column's own `minWidth` wins. */
export function columnMinWidth(column) {
  if (column.minWidth) return column.minWidth
  const arrows = column.sortable === false ? 0 : SORT_ARROWS
  return Math.max(SMALLEST, headerTextWidth(column.label) + CELL_PADDING + arrows)
}
