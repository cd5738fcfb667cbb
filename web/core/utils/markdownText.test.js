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

describe("a user's text written into Markdown", () => {
  it.each([
    // the user's own Markdown, as written
    ['- 晨跑', '- 晨跑'],
    ['+ 列表', '+ 列表'],
    ['* 列表', '* 列表'],
    ['1. 第一', '1. 第一'],
    ['> 引用', '> 引用'],
    ['**粗** 与 _斜_', '**粗** 与 _斜_'],
    ['`<b>` 是标签', '`<b>` 是标签'],
    ['``a ` <i> b``', '``a ` <i> b``'],
    ['| a | b |', '| a | b |'],
    [':--|--:', ':--|--:'],
    ['[官网](https://example.com)', '[官网](https://example.com)'],
    ['[信](mailto:a@example.com)', '[信](mailto:a@example.com)'],
    ['<https://example.com>', '<https://example.com>'],
    ['a < b && c', 'a < b && c'],
    ['&lt;script&gt;', '&lt;script&gt;'],
    ['\\<b> 与 \\# 已转义', '\\<b> 与 \\# 已转义'],
    ['C:\\Users\\me', 'C:\\Users\\me'],
    ['#话题 不是标题', '#话题 不是标题'],
    ['-5 度', '-5 度'],
    // what would break the file's structure
    ['## 假标题', '\\## 假标题'],
    ['   ## 缩进的标题', '   \\## 缩进的标题'],
    ['- ## 列表里的标题', '- \\## 列表里的标题'],
    ['> # 引用里的标题', '> \\# 引用里的标题'],
    ['---', '\\---'],
    ['***', '\\***'],
    ['_ _ _', '\\_ _ _'],
    ['- - -', '\\- - -'],
    ['> ---', '> \\---'],
    ['===', '\\==='],
    ['--', '\\--'],
    ['[ref]: javascript:alert(1)', '\\[ref]: javascript:alert(1)'],
    ['<b>粗</b>', '\\<b>粗\\</b>'],
    ['<!-- 注释 -->', '\\<!-- 注释 -->'],
    ['<javascript:alert(1)>', '\\<javascript:alert(1)>'],
    ['[点我](javascript:alert(1))', '[点我]\\(javascript:alert(1))'],
    ['![图](javascript:x)', '![图]\\(javascript:x)'],
    ['[点我](<javascript:x>)', '[点我]\\(\\<javascript:x>)'],
  ])('%j → %j', (typed, written) => expect(markdownText(typed)).toBe(written))

  it('guards the block starts of every line, and of the first only when it starts a line', () => {
    expect(markdownText('## 开头\n## 第二行')).toBe('\\## 开头\n\\## 第二行')
    expect(markdownText('## 开头\n## 第二行', { startsLine: false })).toBe('## 开头\n\\## 第二行')
  })

  it('indents the continuation lines of a list item and leaves blank lines empty', () => {
    expect(markdownText('第一行\r\n\n  \n- 第二行\r# 第三行', { indent: '   ' })).toBe(
      '第一行\n\n\n   - 第二行\n   \\# 第三行',
    )
  })

  it('keeps code fences as written and closes one left open', () => {
    expect(markdownText('```sh\n# 注释\n<b>\n```\n# 标题')).toBe('```sh\n# 注释\n<b>\n```\n\\# 标题')
    expect(markdownText('~~~\n# 没有闭合')).toBe('~~~\n# 没有闭合\n~~~')
    expect(markdownText('````\n```\n还在代码里')).toBe('````\n```\n还在代码里\n````')
    // an inline code span is no fence
    expect(markdownText('```a``` 文字\n# 标题')).toBe('```a``` 文字\n\\# 标题')
    // a fence indented further may sit in a list item a later line ends: its lines stay guarded
    expect(markdownText('- 项\n  ```\n# 标题')).toBe('- 项\n  ```\n\\# 标题')
  })

  it('keeps a heading on one line and its closing hashes as text', () => {
    expect(markdownText('周报\n# 下一节 ##', { singleLine: true, startsLine: false })).toBe('周报 # 下一节 \\##')
    expect(markdownText('###', { singleLine: true, startsLine: false })).toBe('\\###')
    expect(render(`## ${markdownText('周报 ##', { singleLine: true, startsLine: false })}`)).toBe('<h2>周报 ##</h2>\n')
  })

  it('reads back with its lists, emphasis, code and tables, and nothing that breaks out', () => {
    const typed = [
      '- 晨跑 **五公里**',
      '- 读书 `30` 分钟',
      '',
      '| 项 | 用时 |',
      '| --- | --- |',
      '| 写作 | 1h |',
      '',
      '## 假标题',
      '---',
      '<img src=x onerror=alert(1)>',
      '[点我](javascript:alert(1))',
      '<javascript:alert(1)>',
      '```',
      '没有闭合',
    ].join('\n')
    const tokens = tokensOf(`### 保持\n${markdownText(typed)}\n\n### 下一节\n`)
    const types = tokens.map((t) => t.type)
    expect(types.filter((type) => type === 'heading_open')).toHaveLength(2)
    expect(types.filter((type) => /^(hr|html_block|html_inline|link_open|image)$/.test(type))).toEqual([])
    expect(
      types.filter((type) => /^(bullet_list_open|list_item_open|strong_open|code_inline|table_open)$/.test(type)),
    ).toEqual(['bullet_list_open', 'list_item_open', 'strong_open', 'list_item_open', 'code_inline', 'table_open'])
    // the open fence ends before the next section
    const fence = tokens.find((t) => t.type === 'fence')
    expect(fence.content).toBe('没有闭合\n')
    expect(tokens.at(-2).content).toBe('下一节')
    const shown = tokens
      .filter((t) => t.type === 'text')
      .map((t) => t.content)
      .join('\n')
    for (const text of ['## 假标题', '---', '<img src=x onerror=alert(1)>', '[点我](javascript:alert(1))'])
      expect(shown).toContain(text)
  })
})
