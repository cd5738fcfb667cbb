import { describe, expect, it } from 'vitest'
import MarkdownIt from 'markdown-it'
import { markdownListItem, markdownText } from './markdownText.js'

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

const allCode = (markdown) =>
  tokensOf(markdown)
    .filter((t) => t.type === 'code_block' || t.type === 'fence')
    .map((t) => t.content)
// Each piece of `typed` code, in order, is a piece of `read` code, and no code holds our own texts.
function keepsCodeOf(typed, read) {
  let at = 0
  for (const piece of read) if (piece === typed[at]) at++
  return at === typed.length && !read.some((piece) => /下一节|下一条|备注/.test(piece))
}
const codeBlocks = (markdown) =>
  tokensOf(markdown)
    .filter((t) => t.type === 'code_block')
    .map((t) => t.content)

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
    // a fence in a list item ends with its item: what follows is guarded
    expect(markdownText('- 项\n  ```\n# 标题')).toBe('- 项\n  ```\n\\# 标题')
    // one left open is closed where it was opened: in its item, its quote, at its indent
    expect(markdownText('- 项\n  ```\n  # 没有闭合')).toBe('- 项\n  ```\n  # 没有闭合\n  ```')
    expect(markdownText('> - ~~~\n>   <b>')).toBe('> - ~~~\n>   <b>\n>   ~~~')
    expect(markdownText('   ```\n# 没有闭合')).toBe('   ```\n# 没有闭合\n   ```')
    expect(markdownText('- 项\n ~~~\n<b>')).toBe('- 项\n ~~~\n<b>\n ~~~')
  })

  it.each([
    // indented code, kept as written: first in the text, after a blank line, with a tab, in the
    // user's own list item, after a quote the blank line ended, with a blank line inside it
    ['    ## x', '    ## x'],
    ['说明\n\n    ## x\n    <b>y</b> [a](javascript:z)', '说明\n\n    ## x\n    <b>y</b> [a](javascript:z)'],
    ['\t## x\n\t---', '\t## x\n\t---'],
    ['- 项\n\n      ## x', '- 项\n\n      ## x'],
    ['1. 项\n\n       # x', '1. 项\n\n       # x'],
    ['- 项\n  - 子项\n\n        ## x', '- 项\n  - 子项\n\n        ## x'],
    ['> 引用\n\n    ## x', '> 引用\n\n    ## x'],
    ['    a\n      \n    ## b', '    a\n      \n    ## b'],
    // lines that only look indented are text, and keep their guards: a paragraph's next line, a
    // list item's own text, a lazy line that keeps the item open, a nested item's text
    ['文字\n    <b>x</b>', '文字\n    \\<b>x\\</b>'],
    ['- 项\n\n    <b>x</b>', '- 项\n\n    \\<b>x\\</b>'],
    ['- 项\n接着\n\n    <b>x</b>', '- 项\n接着\n\n    \\<b>x\\</b>'],
    ['- 项\n  - 子项\n\n      <b>x</b>', '- 项\n  - 子项\n\n      \\<b>x\\</b>'],
    ['    a\n文字\n    <b>x</b>', '    a\n文字\n    \\<b>x\\</b>'],
  ])('indented code %j → %j', (typed, written) => expect(markdownText(typed)).toBe(written))

  it('keeps indented code inside a list item it is written into', () => {
    expect(markdownText('第一行\n\n    ## x\n\n    <b>', { indent: '   ', startsLine: false })).toBe(
      '第一行\n\n       ## x\n\n       <b>',
    )
    // a tab after the item's three columns would reach only the fourth: the code's tabs become blanks
    expect(markdownText('第一行\n\n\t## x', { indent: '   ', startsLine: false })).toBe('第一行\n\n       ## x')
    // the first line follows other text: never code
    expect(markdownText('    <b>', { indent: '   ', startsLine: false })).toBe('    \\<b>')
  })

  // Each text read back where it is written: under a heading, after a blank line, and (spaces
  // only) in a numbered item of ours; the code read back is the code of the text read alone.
  const written = (typed) => [
    `### 保持\n${markdownText(typed)}\n\n### 下一节\n`,
    `## 2025-05-03\n\n${markdownText(typed)}\n\n## 2025-05-04\n`,
  ]
  const inItem = (typed) => `1. [开始·未验证] 说明\n\n   ${markdownText(typed, { indent: '   ' })}\n2. 下一条\n`
  it.each([
    ['    ## 标题\n    <b>粗</b>\n\n    ---', written],
    ['说明：\n\n    # 注释\n        [a](javascript:x)\n\n结束', written],
    ['- 步骤\n\n      ## 第一步\n      <i>x</i>\n\n- 下一步', written],
    ['1. 甲\n   - 乙\n\n         ## 乙的代码', written],
    ['\t## 制表符\n\t\t<b>', written],
    ['    ## 标题\n    <b>粗</b>\n\n    ---', (typed) => [inItem(typed)]],
    ['- 步骤\n\n      ## 第一步\n      <i>x</i>\n\n- 下一步', (typed) => [inItem(typed)]],
  ])('reads back the code of %j as typed', (typed, places) => {
    const alone = codeBlocks(typed)
    expect(alone.length).toBeGreaterThan(0)
    for (const doc of places(typed)) {
      expect(codeBlocks(doc)).toEqual(alone)
      expect(tokensOf(doc).filter((t) => /^(html_block|html_inline|link_open)$/.test(t.type))).toEqual([])
    }
  })

  it('keeps the items of ours around the code', () => {
    const doc = inItem('- 步骤\n\n      ## 第一步')
    expect(tokensOf(doc).filter((t) => t.type === 'list_item_open' && t.level === 1)).toHaveLength(2)
  })

  // Lines made of indents, markers and texts that break out, in every mix a seeded walk finds:
  // what is taken for code must be code to the reader, so nothing breaks out of its place.
  const BREAKERS = ['## 标题', '<b>x</b>', '[a](javascript:x)', '---', '===', '<div>', '文字', '']
  it.each([
    ['list items', ['', '', '', '- ', '* ', '1. ', '2. ', '1)  ', '-     ', '> '], BREAKERS],
    ['fences', ['', '', '> ', '- ', '1. ', '> - '], [...BREAKERS, '```', '~~~~', '```js']],
  ])('lets no generated text with %s break out of its section or item', (_, markers, texts) => {
    const INDENTS = ['', '', ' ', '  ', '   ', '    ', '      ', '        ', '\t']
    let seed = 7
    const pick = (list) => {
      seed = (seed * 1103515245 + 12345) % 2147483648
      return list[seed % list.length]
    }
    const breakouts = []
    const codeLost = []
    for (let n = 0; n < 3000; n++) {
      const count = 1 + (n % 6)
      const typed = Array.from({ length: count }, () => pick(INDENTS) + pick(markers) + pick(texts)).join('\n')
      const code = allCode(`${typed}\n`)
      for (const [doc, headings, keepsCode] of [
        [`### 保持\n${markdownText(typed)}\n\n### 下一节\n`, 2, true],
        [`1. [开始] ${markdownText(typed, { indent: '   ', startsLine: false })}\n2. 下一条\n\n### 下一节\n`, 1, false],
        [
          `${markdownListItem('1. ', ['[开始] ', { text: typed }, ' — ', { text: '备注' }])}\n2. 下一条\n\n### 下一节\n`,
          1,
          true,
        ],
      ]) {
        const types = tokensOf(doc).map((t) => t.type)
        const broken = types.filter((type) => /^(html_block|html_inline|link_open|hr)$/.test(type))
        if (broken.length || types.filter((type) => type === 'heading_open').length !== headings) breakouts.push(doc)
        if (keepsCode && !keepsCodeOf(code, allCode(doc))) codeLost.push([typed, doc])
      }
    }
    expect(breakouts.slice(0, 3)).toEqual([])
    // the user's code reads back byte for byte, wherever it stands (a line of raw HTML, once
    // guarded, may let more of the user's text read as code, never ours)
    expect(codeLost.slice(0, 3)).toEqual([])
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
