import MarkdownIt from 'markdown-it'

/**
 * Every token a CommonMark reader makes of `markdown`, nested ones included, read by the most
 * trusting reader (raw HTML on, every link target taken): escaping is all that stands between the
 * user's text and the document's structure.
 */
export function trustingTokens(markdown) {
  const md = new MarkdownIt({ html: true, linkify: true })
  md.validateLink = () => true
  const flat = []
  const walk = (list) =>
    list.forEach((t) => {
      flat.push(t)
      if (t.children) walk(t.children)
    })
  walk(md.parse(markdown, {}))
  return flat
}
