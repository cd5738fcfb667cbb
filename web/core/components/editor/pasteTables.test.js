import { describe, expect, it } from 'vitest'
import {
  convertClipboard,
  ensureBlockBlankLines,
  htmlToMarkdown,
  renderTable,
  tabsToMarkdownTables,
} from './pasteTables.js'

describe('HTML tables from web pages and office documents', () => {
  it.each([
    [
      'a two-by-two table with an escaped bar',
      '<table><tr><th>名称</th><th>说明</th></tr><tr><td>a|b</td><td><b>粗</b> 体</td></tr></table>',
      '| 名称 | 说明 |\n| --- | --- |\n| a\\|b | **粗** 体 |',
    ],
    [
      'thead and tbody, a colspan and an empty row dropped',
      '<table><thead><tr><td colspan="2">合并</td><td>c</td></tr></thead><tbody><tr><td></td><td> </td></tr><tr><td>1</td><td>2</td><td>3</td></tr></tbody></table>',
      '| 合并 |  | c |\n| --- | --- | --- |\n| 1 | 2 | 3 |',
    ],
    [
      'short rows padded to the widest',
      '<table><tr><td>a</td></tr><tr><td>b</td><td>c</td></tr></table>',
      '| a |  |\n| --- | --- |\n| b | c |',
    ],
    [
      'blocks around the table: heading, paragraph, nested lists, quote, code, rule, link and image',
      '<h2>标题</h2><p>段落 <a href="https://x.test/">链接</a> <img src="data:x" alt="图"></p>' +
        '<ol><li>一<ol><li>子一</li><li>子二</li></ol></li><li>二</li></ol><ul><li>点</li></ul>' +
        '<blockquote><p>引</p><p>用</p></blockquote><pre><code class="language-js">let a = 1\n\n</code></pre><hr>' +
        '<table><tr><td>x</td><td>y</td></tr><tr><td>1</td><td>2</td></tr></table>',
      '## 标题\n\n段落 [链接](https://x.test/) 图\n\n1. 一\n  1. 子一\n  2. 子二\n2. 二\n\n- 点\n\n> 引\n>\n> 用\n\n```js\nlet a = 1\n```\n\n---\n\n| x | y |\n| --- | --- |\n| 1 | 2 |',
    ],
  ])('%s', (_, html, markdown) => {
    expect(htmlToMarkdown(html)).toBe(markdown)
  })

  it.each([
    ['no table tag', '<p>只是段落</p>'],
    ['empty', ''],
    ['a table with only empty cells', '<table><tr><td> </td></tr></table>'],
    ['a word that only starts like the tag', '<tablet>x</tablet>'],
  ])('%s gives no result', (_, html) => {
    expect(htmlToMarkdown(html)).toBe('')
  })
})

describe('tab-separated rows from spreadsheets', () => {
  it('three rows of three cells become a table set apart from the text around it', () => {
    expect(tabsToMarkdownTables('前言\n姓名\t年龄\t城市\n张三\t20\t北京\n李四\t30\t上海|南\n后记')).toBe(
      '前言\n\n| 姓名 | 年龄 | 城市 |\n| --- | --- | --- |\n| 张三 | 20 | 北京 |\n| 李四 | 30 | 上海\\|南 |\n\n后记',
    )
  })

  it.each([
    ['a single tab-separated line', 'a\tb'],
    ['no tab at all', 'a b\nc d'],
    ['lines starting with a tab are not rows', '\ta\tb\n\tc\td'],
    ['only one row of the full width', 'a\tb\tc\nd\te'],
  ])('%s stays unchanged', (_, text) => {
    expect(tabsToMarkdownTables(text)).toBe('')
  })

  it('renderTable cuts nothing and pads short rows', () => {
    expect(renderTable([['a', 'b'], ['c']])).toBe('| a | b |\n| --- | --- |\n| c |  |')
  })
})

describe('inserting a block', () => {
  it.each([
    ['T', '', '', 'T'],
    ['T', 'abc', 'def', '\n\nT\n\n'],
    ['T', 'abc\n', '\ndef', '\nT\n'],
    ['T', 'abc\n\n', '\n\ndef', 'T'],
    ['T', 'abc\n  \t\n', '', 'T'],
  ])('%j between %j and %j becomes %j', (block, before, after, expected) => {
    expect(ensureBlockBlankLines(block, before, after)).toBe(expected)
  })

  it('the clipboard prefers its HTML table, then tab rows, else nothing', () => {
    expect(
      convertClipboard({
        html: '<table><tr><td>a</td><td>b</td></tr><tr><td>1</td><td>2</td></tr></table>',
        text: 'a\tb',
      }),
    ).toContain('| a | b |')
    expect(convertClipboard({ html: '<p>x</p>', text: 'a\tb\nc\td' })).toBe('| a | b |\n| --- | --- |\n| c | d |')
    expect(convertClipboard({ html: '<p>x</p>', text: 'plain' })).toBe('')
  })
})
