// A user's text inside a Markdown file this program writes (review and daily-note exports). The
// user's own Markdown stays as written: lists, quotes, emphasis, code and tables. Only what would
// break the file's own structure is neutralised with a backslash: a heading line (the sections are
// ours), a thematic break or setext underline, a link reference definition (it would reach links
// elsewhere in the file), raw HTML and link targets other than web and mail addresses. Code, fenced
// or indented, is kept as written. A code fence left open is closed at the end of the text, so it
// cannot swallow the sections after it.

// CommonMark lets a backslash escape any ASCII punctuation character.
const PUNCTUATION = /[!"#$%&'()*+,\-./:;<=>?@[\\\]^_`{|}~]/

// Lines that would break the file's structure, checked at the start of a line and again after each
// quote or list marker in front of it (a heading inside a list item is a heading all the same).
const STRUCTURE_BREAKERS = [
  /^#{1,6}(?:[ \t]|$)/, // heading
  /^([-*_])(?:[ \t]*\1){2,}[ \t]*$/, // thematic break
  /^(?:=+|-+)[ \t]*$/, // underline that turns the line above into a heading
  /^\[[^\]]*\]:/, // link reference definition
]
const CONTAINER_MARKER = /^(?:>[ \t]?|[-+*](?:[ \t]+|$)|\d{1,9}[.)](?:[ \t]+|$))/
const LEADING_SPACE = /^[ \t]*/
// A fence left of every list item that may be open is always a fence of the text's own level,
// whatever came before; one indented into an item may belong to an item that a later line ends, so
// its lines are guarded.
const FENCE_OPENER = /^(`{3,}|~{3,})(.*)$/
const SAFE_AUTOLINK = /^<(?:https?:\/\/|mailto:)[^\s<>]*>/i
const HTML_START = /^<[A-Za-z/!?]/
const SAFE_LINK_TARGET = /^\(\s*<?(?:https?:\/\/|mailto:)/i

function guardBlockStart(line) {
  let at = 0
  for (let depth = 0; depth < 16; depth++) {
    at += LEADING_SPACE.exec(line.slice(at))[0].length
    const rest = line.slice(at)
    if (STRUCTURE_BREAKERS.some((breaker) => breaker.test(rest))) return `${line.slice(0, at)}\\${rest}`
    const marker = CONTAINER_MARKER.exec(rest)
    if (!marker) return line
    at += marker[0].length
  }
  return line
}

// Raw HTML and unsafe link targets are escaped outside code spans; escapes the user wrote stay.
function guardInline(line) {
  let out = ''
  let i = 0
  while (i < line.length) {
    const ch = line[i]
    if (ch === '\\' && PUNCTUATION.test(line[i + 1] ?? '')) {
      out += line.slice(i, i + 2)
      i += 2
    } else if (ch === '`') {
      const run = /^`+/.exec(line.slice(i))[0]
      const closing = new RegExp(`(?<!\`)${run}(?!\`)`, 'g')
      closing.lastIndex = i + run.length
      const found = closing.exec(line)
      const end = found ? found.index + run.length : i + run.length
      out += line.slice(i, end)
      i = end
    } else if (ch === '<') {
      const rest = line.slice(i)
      const autolink = SAFE_AUTOLINK.exec(rest)
      if (autolink) {
        out += autolink[0]
        i += autolink[0].length
      } else {
        out += HTML_START.test(rest) ? '\\<' : '<'
        i += 1
      }
    } else if (ch === ']' && line[i + 1] === '(' && !SAFE_LINK_TARGET.test(line.slice(i + 1))) {
      out += ']\\('
      i += 2
    } else {
      out += ch
      i += 1
    }
  }
  return out
}

// A line closing the fence opened by the run `marker`.
function closesFence(line, marker) {
  const match = /^ {0,3}(`{3,}|~{3,})[ \t]*$/.exec(line)
  return Boolean(match) && match[1][0] === marker[0] && match[1].length >= marker.length
}

// A line with its tabs turned into blanks, as CommonMark counts columns: a tab stops at the next
// multiple of four, counted from where the line starts in the file (`from`).
function expandTabs(line, from) {
  let out = ''
  for (const ch of line) out += ch === '\t' ? ' '.repeat(4 - ((from + out.length) % 4)) : ch
  return out
}

const ITEM_START = /^( *)([-+*]|(\d{1,9})[.)])( *)/

/**
 * The content columns of the list items that may be open after a written line (tabs expanded),
 * ascending. A bullet or "1." with text always starts an item, which closes the items indented
 * further; any other marker only adds its item, so the list errs towards items left open.
 */
function openItems(items, line) {
  let open = items
  let at = 0
  for (;;) {
    const m = ITEM_START.exec(line.slice(at))
    if (!m) return open
    const empty = at + m[0].length === line.length
    if (!m[4] && !empty) return open
    const marker = at + m[1].length
    const markerEnd = marker + m[2].length
    // one to four blanks after the marker belong to it; more begin indented code in the item
    const nested = !empty && m[4].length <= 4
    if (!empty && (!m[3] || Number(m[3]) === 1)) open = open.filter((column) => column <= marker)
    const column = nested ? markerEnd + m[4].length : markerEnd + 1
    open = [...new Set([...open, column])].sort((a, b) => a - b)
    if (!nested) return open
    at = column
  }
}

/**
 * The lines of a text to write: block starts guarded, inline HTML and links guarded, code left as
 * written and a fence left open closed. Indented code is a line four columns past its list item's
 * content after a blank line (or first in a text that starts a block), and the lines that go on
 * with it. The walk stays on the safe side: a list item a line may open counts as open until a
 * blank line and a line less indented close it, so a line is taken as code only where every reader
 * sees code; one it misses keeps its guards.
 */
function guardLines(lines, startsLine, from) {
  const out = []
  const code = []
  let fence = null // the marker run of the open fence
  let items = [] // content columns of the list items that may be open, innermost last
  let inCode = false
  let afterBlank = startsLine
  lines.forEach((line, i) => {
    code.push(false)
    if (i === 0 && !startsLine) {
      // the text follows other text on its line: a paragraph, whatever it holds
      out.push(guardInline(line))
      return
    }
    if (fence) {
      if (closesFence(line, fence)) fence = null
      out.push(line)
      return
    }
    if (!line.trim()) {
      code[i] = inCode
      afterBlank = true
      out.push(line)
      return
    }
    const indent = /^ */.exec(expandTabs(line, from))[0].length
    if (afterBlank) items = items.filter((column) => column <= indent)
    if ((inCode || afterBlank) && indent - (items.at(-1) ?? 0) >= 4) {
      code[i] = inCode = true
      afterBlank = false
      out.push(line)
      return
    }
    inCode = afterBlank = false
    // a fence up to three columns in is the text's own where it lies left of every item that may
    // be open (a fence never continues a paragraph lazily)
    const outside = indent <= 3 && !(items[0] <= indent)
    const opener = FENCE_OPENER.exec(outside ? line.replace(/^[ \t]+/, '') : line)
    // a backtick fence's info text holds no backtick (else the line is inline code)
    if (opener && !(opener[1][0] === '`' && opener[2].includes('`'))) {
      fence = opener[1]
      out.push(line)
      return
    }
    const guarded = guardInline(guardBlockStart(line))
    items = openItems(items, expandTabs(guarded, from))
    out.push(guarded)
  })
  if (fence) out.push(fence)
  return { lines: out, code }
}

/**
 * `value` written as Markdown that keeps the user's own Markdown and stays where it is put.
 * - `indent`: put before every line after the first (a list item's continuation lines);
 * - `startsLine`: false when the text follows other text on its first line;
 * - `singleLine`: line breaks become spaces (a heading), and a closing run of "#" is kept as text.
 */
export function markdownText(value, { indent = '', startsLine = true, singleLine = false } = {}) {
  const text = value === null || value === undefined ? '' : String(value)
  const lines = text.split(/\r\n|\r|\n|\u2028|\u2029/)
  if (singleLine) {
    const joined = lines.join(' ')
    const line = guardInline(startsLine ? guardBlockStart(joined) : joined)
    return line.replace(/(^|[ \t])#(#*[ \t]*)$/, '$1\\#$2')
  }
  const guarded = guardLines(lines, startsLine, indent.length)
  return guarded.lines
    .map((line, i) => {
      if (i === 0) return line
      // blanks on an empty line inside code belong to the code
      return line.trim() || (line && guarded.code[i]) ? `${indent}${line}` : ''
    })
    .join('\n')
}
