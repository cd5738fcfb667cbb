// A user's text inside a Markdown file this program writes (review and daily-note exports). The
// user's own Markdown stays as written: lists, quotes, emphasis, code and tables. Only what would
// break the file's own structure is neutralised with a backslash: a heading line (the sections are
// ours), a thematic break or setext underline, a link reference definition (it would reach links
// elsewhere in the file), raw HTML and link targets other than web and mail addresses. Code, fenced
// or indented, wherever it stands (in a list item, in a quote), is kept byte for byte; a fence left
// open is closed at the end of the text, so it cannot swallow what comes after it.
import MarkdownIt from 'markdown-it'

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
const BARE_MARKER = /^[ \t>]*(?:[-+*]|\d{1,9}[.)])[ \t]*$/
const CONTAINER_MARKER = /^(?:>[ \t]?|[-+*](?:[ \t]+|$)|\d{1,9}[.)](?:[ \t]+|$))/
const LEADING_SPACE = /^[ \t]*/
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

// The reader the writer asks where code stands: raw HTML on, so HTML blocks are read as the most
// trusting reader reads them; only blocks are asked for, so the inline rules are left out.
const reader = new MarkdownIt({ html: true })
reader.core.ruler.disable(['inline', 'linkify', 'replacements', 'smartquotes', 'text_join'])
const isCode = (token) => token.type === 'fence' || token.type === 'code_block'

// A list item head `width` columns wide, for reading a text as it stands inside such an item.
const itemMarker = (width) => (width >= 3 ? `${'1'.repeat(width - 2)}. ` : '- ')

/**
 * The written lines of rows (`line` as the user's text has it, `code` when left as written): every
 * line after the first goes in by `indent`; white space alone is dropped outside code.
 */
const writtenLines = (rows, indent) =>
  rows.map(({ line, code }, r) => {
    if (r === 0) return line
    return line.trim() || (line && code) ? indent + line : ''
  })

// The written lines with what stands in front of them in the file: a list item's head when they go
// into an item, other text when the first line follows it. `offset` is the first line's index.
function inPlace(lines, place) {
  const marker = itemMarker(place.width)
  if (place.width && place.startsLine)
    return { lines: [`${marker}x`, '', place.indent + lines[0], ...lines.slice(1)], offset: 2 }
  if (place.width) return { lines: [`${marker}x ${lines[0]}`, ...lines.slice(1)], offset: 0 }
  return { lines: [place.startsLine ? lines[0] : `x ${lines[0]}`, ...lines.slice(1)], offset: 0 }
}

/** The tables among parsed tokens, each as its rows of cell texts. */
function tablesOf(tokens) {
  const tables = []
  let inCell = false
  for (const token of tokens) {
    if (token.type === 'table_open') tables.push([])
    else if (token.type === 'tr_open') tables.at(-1).push([])
    else if (token.type === 'th_open' || token.type === 'td_open') inCell = true
    else if (token.type === 'th_close' || token.type === 'td_close') inCell = false
    else if (inCell && token.type === 'inline') tables.at(-1).at(-1).push(token.content)
  }
  return tables
}

/**
 * How the rows read where they stand: the indexes of rows that are code (fence lines, indented
 * code), the code itself, the rows of tables and the tables' cells, the rows that start a heading
 * or a rule, and the row that opens the last fence.
 */
function readRows(rows, place) {
  const probe = inPlace(writtenLines(rows, place.indent), place)
  const code = new Set()
  const contents = []
  const tableRows = new Set()
  const breaks = new Set()
  let lastFence = null
  const tokens = reader.parse(`${probe.lines.join('\n')}\n`, {})
  for (const token of tokens) {
    if ((token.type === 'heading_open' || token.type === 'hr') && token.map) breaks.add(token.map[0] - probe.offset)
    if (token.type === 'table_open' && token.map)
      for (let i = token.map[0] - probe.offset; i < token.map[1] - probe.offset; i++) tableRows.add(i)
    if (!isCode(token) || !token.map) continue
    contents.push(token.content)
    const [from, to] = token.map
    for (let i = Math.max(from - probe.offset, 0); i < to - probe.offset; i++) code.add(i)
    if (token.type === 'fence') lastFence = { row: from - probe.offset, end: to - probe.offset, markup: token.markup }
  }
  return { code, contents, tableRows, tables: tablesOf(tokens), breaks, lastFence }
}

/** The rows with a line that closes the last fence when it is still open at their end. */
function closeOpenFence(rows, place) {
  const { lastFence } = readRows(rows, place)
  const lastText = rows.findLastIndex((row) => row.line.trim())
  if (!lastFence || lastFence.row < 0 || lastFence.end <= lastText) return rows
  const closed = [...rows, { line: closingLine(rows[lastFence.row].line, lastFence.markup), from: -1, code: true }]
  // the line must close that fence, not open one of its own or go on something else
  const after = readRows(closed, place).lastFence
  return after.row === lastFence.row && after.end === closed.length ? closed : rows
}

// The line that closes a fence left open, in the containers of the line that opened it: quote
// markers kept, list markers turned into the blanks that continue their item.
function closingLine(opener, markup) {
  const prefix = opener.slice(0, opener.indexOf(markup[0]))
  return prefix.replace(/[^>\t]/g, ' ') + markup
}

// An empty line inside the quotes `line` stands in: their markers, each at most three blanks in
// (a marker further in is the line's own text, code perhaps).
function emptyLineIn(line) {
  let out = ''
  for (let m = /^ {0,3}> ?/.exec(line); m; m = /^ {0,3}> ?/.exec(line.slice(out.length))) out += m[0]
  return out.trimEnd()
}

/**
 * The rows of a text as it stands in `place`: code left byte for byte, every other line guarded, a
 * fence left open closed. Code is what the reader finds in the lines as typed. A guarded heading or
 * rule is a paragraph's line, which the line after it can go on, or which can go on a list item or
 * quote before it: where that turns code into text, an empty line goes before the code, then around
 * the guarded headings and rules too; code the reader still does not take for code is guarded.
 */
function layOut(lines, place) {
  const guard = (line, i) => (i === 0 && !place.startsLine ? guardInline(line) : guardInline(guardBlockStart(line)))
  const typed = readRows(
    lines.map((line) => ({ line, code: true })),
    place,
  )
  const keep = typed.code
  const spaced = new Set() // lines of the text with an empty line put before them
  const widened = new Set() // lost code for which the headings and rules before it were spaced
  // empty lines around the guarded heading or rule on line `i`, when before line `end`
  const spaceAround = (i, end) => {
    if (i > 0 && i < end && lines[i - 1].trim() && !keep.has(i - 1)) spaced.add(i)
    if (i + 1 < end && lines[i + 1].trim()) spaced.add(i + 1)
  }
  // each round spaces or guards one more line of lost code, so the rounds are bounded
  for (let round = 0; round <= 3 * lines.length + 1; round++) {
    const rows = []
    lines.forEach((line, i) => {
      if (spaced.has(i)) rows.push({ line: emptyLineIn(line), from: -1, code: false })
      const code = keep.has(i)
      rows.push({ line: code ? line : guard(line, i), from: i, code })
    })
    const closed = closeOpenFence(rows, place)
    const read = readRows(closed, place)
    const lost = rows.filter((row, r) => row.code && row.from >= 0 && !read.code.has(r))
    if (!lost.length) {
      // code that stays code but moved into another item or out of one reads otherwise
      const moved = place.startsLine && JSON.stringify(read.contents) !== JSON.stringify(typed.contents)
      if (!moved || widened.has(-1)) return closed
      widened.add(-1)
      for (const i of typed.breaks) spaceAround(i, lines.length)
      continue
    }
    for (const row of lost) {
      const before = rows[rows.indexOf(row) - 1]
      // code that goes on from lost code is judged again once the code before it is settled
      if (lost.includes(before)) continue
      // (an empty line after a bare list marker would end its item)
      const canSpace = before?.from >= 0 && !before.code && before.line.trim() && !BARE_MARKER.test(before.line)
      if (!spaced.has(row.from) && canSpace) spaced.add(row.from)
      else if (!widened.has(row.from)) {
        widened.add(row.from)
        for (const i of typed.breaks) spaceAround(i, row.from)
      } else {
        spaced.delete(row.from)
        keep.delete(row.from)
      }
    }
  }
  return closeOpenFence(
    lines.map((line, i) => ({ line: guard(line, i), from: i, code: false })),
    place,
  )
}

// A line with its tabs turned into blanks, as CommonMark counts columns from where it starts.
function expandTabs(line) {
  let out = ''
  for (const ch of line) out += ch === '\t' ? ' '.repeat(4 - (out.length % 4)) : ch
  return out
}

// Where the code of `line` begins, given the code the reader took from it (`content`): a tab the
// code's indent only partly took gives its rest as blanks.
function codeStart(line, content) {
  for (let rest = 0; rest < 4; rest++) {
    const own = content.slice(rest)
    if (/^ *$/.test(content.slice(0, rest)) && line.endsWith(own)) return line.length - own.length
  }
  return /^[ \t>]*/.exec(line)[0].length
}

/**
 * Lines with the tabs of their indent turned into blanks: where a text goes in by a width other than
 * a multiple of four, the tab stops move, and the same tabs would reach other columns. What the tabs
 * of code itself hold stays.
 */
function alignTabs(lines) {
  const out = lines.map((line) => {
    const indent = /^[ \t>]*/.exec(line)[0]
    return expandTabs(indent) + line.slice(indent.length)
  })
  for (const token of reader.parse(`${lines.join('\n')}\n`, {})) {
    if (!isCode(token) || !token.map) continue
    const contents = token.content.split('\n')
    const first = token.type === 'fence' ? token.map[0] + 1 : token.map[0]
    for (let i = Math.max(first, token.map[0]); i < token.map[1]; i++) {
      const line = lines[i]
      const at = codeStart(line, contents[i - first] ?? '')
      out[i] = expandTabs(line.slice(0, at)) + line.slice(at)
    }
  }
  return out
}

// The code and the tables of a text read alone: what must read back the same where it is written.
function blocksOfText(text) {
  const tokens = reader.parse(`${text}\n`, {})
  return JSON.stringify([tokens.filter(isCode).map((t) => t.content), tablesOf(tokens)])
}

/**
 * `value` written where it stands, with what a caller needs to go on after it: whether its last
 * line is code or a table's row (what follows starts a new paragraph, else it would go into the
 * code or the table) and whether its code and tables read back as those of the text read alone.
 */
export function writeMarkdownText(value, { indent = '', startsLine = true } = {}) {
  const text = value === null || value === undefined ? '' : String(value)
  const lines = text.split(/\r\n|\r|\n|\u2028|\u2029/)
  const place = { indent, width: indent.length, startsLine }
  const rows = layOut(place.width % 4 ? alignTabs(lines) : lines, place)
  const { code, contents, tableRows, tables } = readRows(rows, place)
  const last = rows.length - 1
  return {
    text: writtenLines(rows, indent).join('\n'),
    endsInBlock: code.has(last) || tableRows.has(last),
    keepsBlocks: JSON.stringify([contents, tables]) === blocksOfText(lines.join('\n')),
  }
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
  return writeMarkdownText(text, { indent, startsLine }).text
}

/**
 * A list item of ours: `marker`, then `parts` on its first line, each either ours (a string, already
 * safe) or the user's (`{ text }`). A user's text whose code or table would not read back as such
 * after other text goes on lines of its own in the item; what follows code or a table starts a
 * paragraph of its own.
 */
export function markdownListItem(marker, parts) {
  const indent = ' '.repeat(marker.length)
  let out = marker
  let fresh = false // the next part starts a paragraph of its own
  for (const part of parts) {
    if (typeof part === 'string') {
      if (part) out += fresh ? `\n\n${indent}${part.trimStart()}` : part
      fresh = fresh && !part
      continue
    }
    const joined = fresh ? null : writeMarkdownText(part.text, { indent, startsLine: false })
    if (joined?.keepsBlocks) {
      out += joined.text
      fresh = joined.endsInBlock
      continue
    }
    const own = writeMarkdownText(part.text, { indent, startsLine: true })
    out = `${out.trimEnd()}\n\n${indent}${own.text}`
    fresh = own.endsInBlock
  }
  return out
}
