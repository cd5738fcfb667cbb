import { describe, expect, it } from 'vitest'
import { trustingTokens } from './testing/markdownTokens.js'
import { buildReviewExportDocument } from '@/modules/review/rules/exportDoc.js'
import { exportDocument } from '@/modules/dailynote/rules/lookback.js'

// The user's code in the exported files, read back by a CommonMark reader: every piece of code the
// user typed comes back as a code block with the same bytes, and nothing of ours or of the user's
// other text lands inside one.

const codeOf = (markdown) =>
  trustingTokens(markdown)
    .filter((t) => t.type === 'fence' || t.type === 'code_block')
    .map((t) => t.content)

const REMARK = '备注在代码外'
const LINK = '关联的任务'
const review = (fields) => ({ title: '周复盘', periodType: 'WEEKLY', reflectionTemplate: 'GENERAL', ...fields })

// Where a text stands: a reflection, a daily note, an action item's content (with a link and a
// remark after it) and an action item's remark. Each gives the document and our own texts that
// must stay outside code.
const PLACES = {
  reflection: (typed) => buildReviewExportDocument([review({ wellDone: typed, reflection: '下一节' })]),
  note: (typed) =>
    exportDocument(
      [
        { noteDate: '2025-05-03', content: typed },
        { noteDate: '2025-05-04', content: '第二天' },
      ],
      '2025-05-03',
      '2025-05-04',
    ),
  action: (typed) =>
    buildReviewExportDocument([
      review({
        actionItemList: [
          { content: typed, actionType: 'START', linkType: 'TASK', linkName: LINK, closeRemark: REMARK },
          { content: '第二条', actionType: 'STOP' },
        ],
      }),
    ]),
  remark: (typed) =>
    buildReviewExportDocument([
      review({
        actionItemList: [
          { content: '第一条', actionType: 'START', closeStatus: 'NOT_IMPROVED', closeRemark: typed },
          { content: '第二条', actionType: 'STOP' },
        ],
      }),
    ]),
}
// Our texts that each document must show outside code.
const OURS = {
  reflection: ['下一节'],
  note: ['第二天'],
  action: [LINK, REMARK, '第二条'],
  remark: ['第二条'],
}
const HEADINGS = {
  reflection: ['复盘导出', '周复盘', '做得好的方面', '需要改进的方面', '经验教训', '自由反思'],
  note: ['日悟 2025-05-03 ~ 2025-05-04', '2025-05-03', '2025-05-04'],
  action: ['复盘导出', '周复盘', '做得好的方面', '需要改进的方面', '经验教训', '自由反思', '行动项'],
  remark: ['复盘导出', '周复盘', '做得好的方面', '需要改进的方面', '经验教训', '自由反思', '行动项'],
}

// [place, what the user typed, how it is written into the document]
const CASES = [
  // a fence on the second line of a list item, and on its first
  ['reflection', '步骤：\n- 安装\n  ```sh\n  # 注释\n  echo <x>\n  ```\n- 完成', null],
  ['reflection', '- ```sh\n  # 注释\n  echo <x>\n  ```\n- 完成', null],
  ['note', '1. 构建\n   ~~~\n   ## 不是标题\n   [a](javascript:x)\n   ~~~', null],
  // code in a blockquote: fenced and indented
  ['reflection', '> 引用的代码\n> ```\n> # 注释\n> echo <x>\n> ```\n> 引用的正文', null],
  ['note', '> 说明\n>\n>     ## 注释\n>     <b>x</b>', null],
  // fences left open: in a quote, in a list item, at the top
  ['reflection', '> ```\n> # 没有闭合', '### 做得好的方面\n> ```\n> # 没有闭合\n> ```\n'],
  ['reflection', '- 项\n  ```\n  # 没有闭合', '### 做得好的方面\n- 项\n  ```\n  # 没有闭合\n  ```\n'],
  ['note', '~~~\n## 2025-05-05\n<b>', '## 2025-05-03\n\n~~~\n## 2025-05-05\n<b>\n~~~\n'],
  // code that ends the text keeps its trailing blanks
  ['reflection', '说明\n\n    make <all>  \t', '### 做得好的方面\n说明\n\n    make <all>  \t\n\n'],
  // indented code right after a heading line the writer neutralises
  ['reflection', '# 命令\n    make <all>', null],
  ['note', '---\n    rm -rf <dir>', null],
  // an action item whose content ends with a closing fence, starts with one, or holds one in a quote
  [
    'action',
    '说明\n```\n# 注释\necho <x>\n```',
    `1. [开始·未验证] 说明\n   \`\`\`\n   # 注释\n   echo <x>\n   \`\`\`\n\n   （关联：${LINK}） — ${REMARK}\n2. `,
  ],
  ['action', '```js\nlet a = 1 // <b>\n```', null],
  ['action', '> ```\n> # 注释\n> ```', null],
  ['action', '命令如下：\n\n    # 注释\n    make <all>', null],
  // a tab-indented code line inside an action item
  ['action', '命令如下：\n\n\t# 注释\n\t\t<b>', null],
  // a remark that is code, or ends in an open fence
  ['remark', '原因：\n\n    <b>x</b>', null],
  ['remark', '```\n没有闭合', null],
]

describe('code the user typed in exported Markdown', () => {
  it.each(CASES)('%s %j keeps its code byte for byte', (place, typed, written) => {
    const doc = PLACES[place](typed)
    if (written) expect(doc).toContain(written)
    const expected = codeOf(`${typed}\n`)
    expect(expected.length).toBeGreaterThan(0)
    expect(codeOf(doc)).toEqual(expected)

    const tokens = trustingTokens(doc)
    const headings = tokens.flatMap((t, i) => (t.type === 'heading_open' ? [tokens[i + 1].content] : []))
    expect(headings).toEqual(HEADINGS[place])
    expect(tokens.filter((t) => /^(html_block|html_inline|link_open|hr)$/.test(t.type))).toEqual([])
    const shown = tokens
      .filter((t) => t.type === 'text')
      .map((t) => t.content)
      .join('\n')
    for (const ours of OURS[place]) expect(shown).toContain(ours)
    // the action items stay the two items of our one numbered list
    if (place === 'action' || place === 'remark') {
      expect(tokens.filter((t) => t.type === 'ordered_list_open' && t.level === 0)).toHaveLength(1)
      expect(tokens.filter((t) => t.type === 'list_item_open' && t.level === 1 && t.markup === '.')).toHaveLength(2)
    }
  })
})

// The tables of a document as a reader draws them: each as its rows of cell texts.
function tablesOf(markdown) {
  const tables = []
  let inCell = false
  for (const t of trustingTokens(markdown)) {
    if (t.type === 'table_open') tables.push([])
    else if (t.type === 'tr_open') tables.at(-1).push([])
    else if (t.type === 'th_open' || t.type === 'td_open') inCell = true
    else if (t.type === 'th_close' || t.type === 'td_close') inCell = false
    else if (inCell && t.type === 'inline') tables.at(-1).at(-1).push(t.content)
  }
  return tables
}

// Our texts as a reader shows them outside every table.
function textOutsideTables(markdown) {
  let depth = 0
  const out = []
  for (const t of trustingTokens(markdown)) {
    if (t.type === 'table_open') depth += 1
    else if (t.type === 'table_close') depth -= 1
    else if (t.type === 'text' && !depth) out.push(t.content)
  }
  return out.join('\n')
}

// [place, what the user typed, how it is written into the document]
const TABLE_CASES = [
  // a table that opens an action item: after our label it would be no table, so it goes below it,
  // and the link and remark start a paragraph of their own after it
  [
    'action',
    '| 项 | 次数 |\n|---|---|\n| 跑步 | 3 |',
    `1. [开始·未验证]\n\n   | 项 | 次数 |\n   |---|---|\n   | 跑步 | 3 |\n\n   （关联：${LINK}） — ${REMARK}\n2. `,
  ],
  // a table after a line of text stays where it is, and ends before our link
  [
    'action',
    '计划：\n| 项 | 次数 |\n| :-- | --: |\n| 跑步 | 3 |',
    `1. [开始·未验证] 计划：\n   | 项 | 次数 |\n   | :-- | --: |\n   | 跑步 | 3 |\n\n   （关联：${LINK}） — ${REMARK}\n2. `,
  ],
  ['action', '| 左 | 右 |\n|---|---|\n| a | b |\n\n之后', null],
  // a remark that is a table
  ['remark', '| 原因 | 次数 |\n| --- | --- |\n| 太忙 | 2 |', null],
  // in a reflection and a daily note, a table starts its own lines already
  [
    'reflection',
    '| 项 | 结果 |\n|---|---|\n| 晨跑 | 完成 |',
    '### 做得好的方面\n| 项 | 结果 |\n|---|---|\n| 晨跑 | 完成 |\n',
  ],
  ['note', '| 时间 | 事 |\n|---|---|\n| 9:00 | 站会 |', null],
]

describe('tables the user typed in exported Markdown', () => {
  it.each(TABLE_CASES)('%s %j stays the same table, with nothing of ours in it', (place, typed, written) => {
    const doc = PLACES[place](typed)
    if (written) expect(doc).toContain(written)
    const expected = tablesOf(`${typed}\n`)
    expect(expected.length).toBeGreaterThan(0)
    expect(tablesOf(doc)).toEqual(expected)

    const shown = textOutsideTables(doc)
    for (const ours of OURS[place]) expect(shown).toContain(ours)
    const tokens = trustingTokens(doc)
    const headings = tokens.flatMap((t, i) => (t.type === 'heading_open' ? [tokens[i + 1].content] : []))
    expect(headings).toEqual(HEADINGS[place])
    if (place === 'action' || place === 'remark') {
      expect(tokens.filter((t) => t.type === 'ordered_list_open' && t.level === 0)).toHaveLength(1)
      expect(tokens.filter((t) => t.type === 'list_item_open' && t.level === 1 && t.markup === '.')).toHaveLength(2)
    }
  })
})
