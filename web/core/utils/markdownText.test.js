import { describe, expect, it } from 'vitest'
import MarkdownIt from 'markdown-it'
import { markdownText } from './markdownText.js'

// The most trusting reader there is: raw HTML on, bare addresses linked, every link target taken.
function trustingReader() {
  const md = new MarkdownIt({ html: true, linkify: true })
  md.validateLink = () => true
  return md
}
const render = (markdown) => trustingReader().render(markdown)
const tokensOf = (markdown) => {
  const flat = []
  const walk = (list) =>
    list.forEach((t) => {
      flat.push(t)
      if (t.children) walk(t.children)
    })
  walk(trustingReader().parse(markdown, {}))
  return flat
}

describe('a text written into Markdown reads as typed', () => {
  it.each([
    ['## 假标题', '\\## 假标题'],
    ['###### 六级', '\\###### 六级'],
    ['#话题 不是标题', '#话题 不是标题'],
    ['---', '\\---'],
    ['***', '\\***'],
    ['_ _ _', '\\_ _ _'],
    ['===', '\\==='],
    ['--', '\\--'],
    ['> 引用', '\\> 引用'],
    ['- 列表', '\\- 列表'],
    ['+ 列表', '\\+ 列表'],
    ['* 列表', '\\* 列表'],
    ['-5 度', '-5 度'],
    ['1. 第一', '1\\. 第一'],
    ['2025) 年', '2025\\) 年'],
    ['2025.6 很好', '2025.6 很好'],
    ['```js', '\\```js'],
    ['~~~', '\\~~~'],
    ['| a | b |', '\\| a | b |'],
    [':--|--:', '\\:--|--:'],
    ['[ref]: javascript:alert(1)', '\\[ref]: javascript:alert(1)'],
    ['   ## 缩进的标题', '   \\## 缩进的标题'],
    ['<b>粗</b>', '\\<b>粗\\</b>'],
    ['a < b && c', 'a \\< b && c'],
    ['&lt;script&gt;', '\\&lt;script\\&gt;'],
    ['[点我](javascript:alert(1))', '[点我]\\(javascript:alert(1))'],
    ['![图](javascript:x)', '![图]\\(javascript:x)'],
    ['[官网](https://example.com)', '[官网](https://example.com)'],
    ['[信](mailto:a@example.com)', '[信](mailto:a@example.com)'],
    ['\\<b>', '\\\\\\<b>'],
    ['C:\\Users\\me', 'C:\\Users\\me'],
    ['**粗** 与 _斜_', '**粗** 与 _斜_'],
  ])('%j → %j', (typed, written) => expect(markdownText(typed)).toBe(written))

  it('escapes the block starts of every line, and of the first only when it starts a line', () => {
    expect(markdownText('- 开头\n- 第二行')).toBe('\\- 开头\n\\- 第二行')
    expect(markdownText('- 开头\n- 第二行', { startsLine: false })).toBe('- 开头\n\\- 第二行')
  })

  it('indents the continuation lines of a list item and leaves blank lines empty', () => {
    expect(markdownText('第一行\r\n\n  \n第二行\r# 第三行', { indent: '   ' })).toBe(
      '第一行\n\n\n   第二行\n   \\# 第三行',
    )
  })

  it('keeps a heading on one line and its closing hashes as text', () => {
    expect(markdownText('周报\n# 下一节 ##', { singleLine: true, startsLine: false })).toBe('周报 # 下一节 \\##')
    expect(markdownText('###', { singleLine: true, startsLine: false })).toBe('\\###')
    expect(render(`## ${markdownText('周报 ##', { singleLine: true, startsLine: false })}`)).toBe('<h2>周报 ##</h2>\n')
  })

  it('renders back to the typed characters: no block, no HTML, no script link', () => {
    const typed = [
      '## 假标题',
      '---',
      '<img src=x onerror=alert(1)>',
      '[点我](javascript:alert(1))',
      '<javascript:alert(1)>',
      '1. 不是列表',
      '```',
      '> 不是引用',
    ].join('\n')
    const tokens = tokensOf(markdownText(typed))
    expect(
      tokens.map((t) => t.type).filter((type) => /heading|hr|html|list|fence|blockquote|link_open|image/.test(type)),
    ).toEqual([])
    const shown = tokens
      .filter((t) => t.type === 'text')
      .map((t) => t.content)
      .join('\n')
    expect(shown).toBe(typed)
  })
})
