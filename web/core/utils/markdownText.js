// A user's text inside a Markdown file this program writes (review and daily-note exports). The
// text must stay inside the section or list item it is written in and read as typed: a line that
// looks like a heading, a rule, a quote, a list, a fence or a table row starts no block of its
// own, raw HTML is shown as characters, and only web and mail links stay links. Everything is
// done with backslash escapes, so the file stays readable as plain text.

// CommonMark lets a backslash escape any ASCII punctuation character.
const PUNCTUATION = '!"#$%&\'()*+,\\-./:;<=>?@[\\\\\\]^_`{|}~'
const BACKSLASH_BEFORE_PUNCTUATION = new RegExp(`\\\\(?=[${PUNCTUATION}])`, 'g')
const ENTITY = /&(?=#?[0-9a-z]+;)/gi
// "](" opens an inline link target; only http(s) and mail targets are left as links.
const UNSAFE_LINK_TARGET = /\]\((?!\s*(?:https?:\/\/|mailto:))/gi

// Lines that would open a block of their own (after up to any indentation).
const BLOCK_STARTS = [
  /^#{1,6}(?:[ \t]|$)/, // heading
  /^>/, // quote
  /^[-+*](?:[ \t]|$)/, // bullet
  /^([-*_])(?:[ \t]*\1){2,}[ \t]*$/, // rule
  /^(?:=+|-+)[ \t]*$/, // underline that turns the line above into a heading
  /^(?:`{3,}|~{3,})/, // fence
  /^[|:-][|: \t-]*$/, // table delimiter row
  /^\|/, // table row
  /^\[(?![^\]]*\]\\?\()/, // link reference definition or footnote (an inline link is not one)
]
const ORDERED_START = /^(\d{1,9})([.)])(?=[ \t]|$)/

function escapeLine(line, atLineStart) {
  let out = line
    .replace(BACKSLASH_BEFORE_PUNCTUATION, '\\\\')
    .replace(/</g, '\\<')
    .replace(ENTITY, '\\&')
    .replace(UNSAFE_LINK_TARGET, ']\\(')
  if (!atLineStart) return out
  const lead = /^[ \t]*/.exec(out)[0]
  const rest = out.slice(lead.length)
  if (BLOCK_STARTS.some((start) => start.test(rest))) out = `${lead}\\${rest}`
  else if (ORDERED_START.test(rest)) out = `${lead}${rest.replace(ORDERED_START, '$1\\$2')}`
  return out
}

/**
 * `value` written as Markdown text that reads as typed.
 * - `indent`: put before every line after the first (a list item's continuation lines);
 * - `startsLine`: false when the text follows other text on its first line;
 * - `singleLine`: line breaks become spaces (a heading), and a closing run of "#" is kept as text.
 */
export function markdownText(value, { indent = '', startsLine = true, singleLine = false } = {}) {
  const text = value === null || value === undefined ? '' : String(value)
  const lines = text.split(/\r\n|\r|\n|\u2028|\u2029/)
  if (singleLine) {
    const line = escapeLine(lines.join(' '), startsLine)
    return line.replace(/(^|[ \t])#(#*[ \t]*)$/, '$1\\#$2')
  }
  return lines
    .map((line, i) => {
      const escaped = escapeLine(line, startsLine || i > 0)
      if (i === 0) return escaped
      return escaped.trim() ? `${indent}${escaped}` : ''
    })
    .join('\n')
}
