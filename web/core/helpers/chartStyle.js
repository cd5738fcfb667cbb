// How a chart's box is sized and coloured; apart from the chart library, which is fetched only
// when a chart is first made.

/** A number is taken as pixels, a text as written. */
export function toCssSize(value) {
  return typeof value === 'number' ? `${value}px` : (value ?? '')
}

/** Dark charts follow the application's dark mode, otherwise the chart decides. */
export function darkModeOf(isDark) {
  return isDark ? true : 'auto'
}
