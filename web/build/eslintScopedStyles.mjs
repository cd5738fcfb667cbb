// The lint rule "styles/global-whole-selector": in a scoped style block of a component, a
// `:global(…)` (or `::v-global(…)`) is the whole selector. The style compiler replaces a selector
// holding one by what is inside it, so anything written before or after is dropped without a word:
// `:global(.page.is-busy) .button { display: none }` hides the whole page, not its buttons.
// Selectors are read from the block's text; comments are skipped.

const GLOBAL = /::?(v-)?global\(/g
const HAS_GLOBAL = /::?(v-)?global\(/

/** The block's text with comments blanked out (same length, so offsets stay). */
const withoutComments = (text) => text.replace(/\/\*[\s\S]*?\*\//g, (c) => c.replace(/[^\n]/g, ' '))

/** Each selector of the rules in `css`: {text, at}, where `at` is its offset in `css`. */
function selectors(css) {
  const found = []
  let start = 0
  for (let i = 0; i < css.length; i += 1) {
    const ch = css[i]
    if (ch === '}' || ch === ';') start = i + 1
    else if (ch === '{') {
      const prelude = css.slice(start, i)
      if (!prelude.trim().startsWith('@')) found.push(...splitList(prelude, start))
      start = i + 1
    }
  }
  return found
}

/** A selector list split at its commas outside parentheses. */
function splitList(list, offset) {
  const parts = []
  let depth = 0
  let from = 0
  for (let i = 0; i <= list.length; i += 1) {
    const ch = list[i]
    if (ch === '(') depth += 1
    else if (ch === ')') depth -= 1
    else if (i === list.length || (ch === ',' && depth === 0)) {
      parts.push({ text: list.slice(from, i), at: offset + from })
      from = i + 1
    }
  }
  return parts
}

/** What `selector` holds besides its `:global(…)` parts: empty when one stands alone. */
function besidesGlobal(selector) {
  let rest = ''
  let i = 0
  GLOBAL.lastIndex = 0
  for (let match = GLOBAL.exec(selector); match; match = GLOBAL.exec(selector)) {
    rest += selector.slice(i, match.index)
    let depth = 1
    let j = match.index + match[0].length
    for (; j < selector.length && depth > 0; j += 1) {
      if (selector[j] === '(') depth += 1
      else if (selector[j] === ')') depth -= 1
    }
    i = j
    GLOBAL.lastIndex = j
  }
  return (rest + selector.slice(i)).trim()
}

const globalWholeSelector = {
  meta: {
    type: 'problem',
    docs: { description: 'a :global() in a scoped style is the whole selector' },
    schema: [],
    messages: {
      dropped:
        "'{{selector}}': in a scoped style a :global() is the whole selector; '{{rest}}' is dropped. Mark the element itself (a class of its own) or write the selector in :global() whole",
    },
  },
  create(context) {
    const source = context.sourceCode
    const fragment = source.parserServices?.getDocumentFragment?.()
    if (!fragment) return {}
    return {
      Program() {
        for (const block of fragment.children) {
          if (block.type !== 'VElement' || block.name !== 'style') continue
          if (!block.startTag.attributes.some((a) => !a.directive && a.key.name === 'scoped')) continue
          const begin = block.startTag.range[1]
          const end = block.endTag?.range[0] ?? block.range[1]
          const css = withoutComments(source.text.slice(begin, end))
          for (const { text, at } of selectors(css)) {
            if (!HAS_GLOBAL.test(text)) continue
            const rest = besidesGlobal(text)
            if (!rest) continue
            const lead = text.length - text.trimStart().length
            context.report({
              loc: {
                start: source.getLocFromIndex(begin + at + lead),
                end: source.getLocFromIndex(begin + at + text.trimEnd().length),
              },
              messageId: 'dropped',
              data: { selector: text.trim().replace(/\s+/g, ' '), rest: rest.replace(/\s+/g, ' ') },
            })
          }
        }
      },
    }
  },
}

export default { rules: { 'global-whole-selector': globalWholeSelector } }
