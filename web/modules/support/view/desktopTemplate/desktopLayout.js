// The desktop layout: a JSON array of {x, y, w, h, i, config: {name, code, paramList}} that the
// desktop, the layout editor, the onboarding and the desktop templates share. Items are kept as
// stored, so a layout written by another client loads and saves back unchanged.
import { isPortletEnabled, normalizePortletCode } from '@/core/features/rules.js'

export const GRID = Object.freeze({ colNum: 12, rowHeight: 30, margin: [16, 16] })

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v)

/** The layout of a profile's `desktopConfig`: [] when empty, null when it is not a layout. */
export function parseDesktopLayout(text) {
  if (text === null || text === undefined || String(text).trim() === '') return []
  try {
    const parsed = JSON.parse(text)
    return Array.isArray(parsed) ? parsed.filter(isObject) : null
  } catch {
    return null
  }
}

// Fields the grid adds while it works; they never reach the stored text.
const GRID_RUNTIME_FIELDS = ['moved']

/** The layout as stored text. */
export function serializeDesktopLayout(layout) {
  return JSON.stringify(
    (layout || []).map((item) => {
      const copy = { ...item }
      for (const key of GRID_RUNTIME_FIELDS) delete copy[key]
      return copy
    }),
  )
}

/** Items whose card is enabled by the feature switches. */
export function visibleItems(layout, isEnabled) {
  return (layout || []).filter((item) => isPortletEnabled(item?.config?.code, isEnabled))
}

/**
 * The registered name that draws a code: the exact name, else a name with the same normalised
 * code, else the code itself (which draws nothing).
 */
export function resolvePortletName(code, names) {
  const text = String(code ?? '')
  if (names.includes(text)) return text
  const want = normalizePortletCode(text)
  return names.find((name) => normalizePortletCode(name) === want) || text
}

/** Categories with their catalog entries. */
export function groupCatalog(categories, catalog) {
  return (categories || []).map((category) => ({
    ...category,
    portlets: (catalog || []).filter((entry) => entry.category === category.code),
  }))
}

/**
 * How the editor lists a catalog entry: `listed` when enabled or already placed; `added` when
 * enabled and placed; `hidden` (dimmed, not draggable) when its feature is off.
 */
export function portletListing(entry, layout, isEnabled) {
  const enabled = isPortletEnabled(entry?.code, isEnabled)
  const placed = (layout || []).some((item) => item?.config?.code === entry?.code)
  return { listed: enabled || placed, added: enabled && placed, hidden: !enabled }
}

/** The invisible stand-in of a card being dragged in: its id is the portlet code. */
export function dropPlaceholder(entry, count) {
  return {
    x: (count * 2) % GRID.colNum,
    y: count + 12,
    w: Number(entry.width) || 6,
    h: Number(entry.height) || 8,
    i: entry.code,
  }
}

/** The real item that replaces the stand-in on release. */
export function itemFromCatalog(entry, { x, y }, id) {
  return {
    x,
    y,
    w: Number(entry.width) || 6,
    h: Number(entry.height) || 8,
    i: id,
    config: {
      name: entry.name,
      code: entry.code,
      paramList: (entry.paramList || []).map((p) => ({ name: p.name, code: p.code, value: p.value })),
    },
  }
}
