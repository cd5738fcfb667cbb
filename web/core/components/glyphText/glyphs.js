// Pictographs that some of the page's own texts begin with ("⏰ 今日小时分布", "🎉 全部完成").
// Machines without a colour emoji font draw them as empty boxes, so they are drawn from the icon
// set instead; the text itself stays as it is (and is what assistive technology reads).
import { AlarmClock, Trophy } from '@element-plus/icons-vue'

export const GLYPH_ICONS = Object.freeze({
  '⏰': AlarmClock,
  '🎉': Trophy,
})

const GLYPH_PATTERN = new RegExp(`(${Object.keys(GLYPH_ICONS).join('|')})`, 'u')

/**
 * Splits a text into runs of plain text and known pictographs, in order:
 * [{text}] or [{glyph, icon}]. Empty runs are left out; any other character stays text.
 */
export function splitGlyphs(text) {
  return String(text ?? '')
    .split(GLYPH_PATTERN)
    .filter((part) => part !== '')
    .map((part) => (Object.hasOwn(GLYPH_ICONS, part) ? { glyph: part, icon: GLYPH_ICONS[part] } : { text: part }))
}
