// Note texts: the short preview that never cuts through code, images or links, and list spacing so
// that lists typed without blank lines around them render as lists.

export const NOTE_PREVIEW_LIMIT = 100

const PROTECTED = [/```[\s\S]*?(?:```|$)/g, /`[^`\n]+`/g, /!\[[^\]\n]*\]\([^)\n]*\)/g, /\[[^\]\n]*\]\([^)\n]*\)/g]

function protectedSpans(text) {
  const spans = []
  for (const pattern of PROTECTED) {
    for (const match of text.matchAll(pattern)) {
      if (match[0].length === 0) continue
      const start = match.index
      // A link right after "!" is the tail of an image, counted already.
      if (pattern === PROTECTED[3] && text[start - 1] === '!') continue
      spans.push({ start, end: start + match[0].length })
    }
  }
  return spans
}

/** The note's preview: whole up to the limit, else cut outside any protected span plus "...". */
export function truncateNoteContent(text, limit = NOTE_PREVIEW_LIMIT) {
  const value = String(text ?? '')
  if (value.length <= limit) return value
  const around = protectedSpans(value).filter((s) => s.start < limit && limit < s.end)
  let cut = limit
  if (around.length) {
    const start = Math.min(...around.map((s) => s.start))
    cut = start === 0 ? Math.max(...around.filter((s) => s.start === 0).map((s) => s.end)) : start
  }
  return `${value.slice(0, cut)}...`
}

/** The note text without table-of-contents markers, for previews. */
export const withoutToc = (text) =>
  String(text ?? '')
    .replace(/^\s*\[\[?toc\]?\]\s*$/gim, '')
    .trim()

const isListLine = (trimmed) => /^\d+\.\s/.test(trimmed) || /^[-*+]\s/.test(trimmed)
const isContinuation = (line, trimmed) =>
  /^[ \t]/.test(line) || /^\d+[）)]/.test(trimmed) || /^[。·•●○◆▪]/.test(trimmed)

/** Blank lines around lists, line by line. */
export function normalizeListSpacing(text) {
  const out = []
  let inList = false
  const lastIsBlank = () => out.length === 0 || out[out.length - 1].trim() === ''
  for (const line of String(text ?? '').split('\n')) {
    const trimmed = line.trim()
    if (trimmed === '') {
      inList = false
      out.push(line)
    } else if (isListLine(trimmed)) {
      if (!inList && !lastIsBlank()) out.push('')
      inList = true
      out.push(line)
    } else if (inList && isContinuation(line, trimmed)) {
      out.push(line)
    } else {
      if (inList) out.push('')
      inList = false
      out.push(line)
    }
  }
  return out.join('\n')
}
