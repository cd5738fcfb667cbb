import { describe, expect, it } from 'vitest'
import { trustingTokens } from '@/core/utils/testing/markdownTokens.js'
import GOLDEN from './golden/hostile-reviews.md?raw'
import {
  buildReviewExportDocument,
  buildReviewExportFileName,
  buildReviewMarkdown,
  buildSingleExportFileName,
  sanitizeExportFileName,
} from './exportDoc.js'

const WEEKLY_KPT = {
  title: '202524周复盘',
  periodType: 'WEEKLY',
  periodTypeName: '周',
  startTime: '2025-06-09 00:00:00',
  endTime: '2025-06-15 23:59:59',
  totalTaskCount: 4,
  completedTaskCount: 3,
  completionRate: 75,
  actualDuration: 12.5,
  summaryCalculatedAt: '2025-06-15 21:03:11',
  reflectionTemplate: 'KPT',
  wellDone: '晨跑',
  needImprove: '',
  lessonsLearned: null,
  reflection: '隐藏的字段',
  actionItemList: [
    {
      content: '周会前先发议程',
      actionType: 'START',
      closeStatus: 'UNVERIFIED',
      linkType: 'TASK',
      linkName: '周会议程',
    },
  ],
}

describe('the Markdown of one review', () => {
  it('lays out a weekly KPT review with a snapshot and one item', () => {
    expect(buildReviewMarkdown(WEEKLY_KPT).split('\n')).toEqual([
      '## 202524周复盘',
      '',
      '- 周期类型：周',
      '- 时间范围：2025-06-09 00:00:00 ~ 2025-06-15 23:59:59',
      '- 任务：3/4',
      '- 完成率：75%',
      '- 实际时长：12.5 小时',
      '- 汇总计算于：2025-06-15 21:03:11',
      '',
      '### 保持（Keep）',
      '晨跑',
      '',
      '### 问题（Problem）',
      '（未填写）',
      '',
      '### 尝试（Try）',
      '（未填写）',
      '',
      '### 行动项',
      '1. [开始·未验证] 周会前先发议程（关联：周会议程）',
      '',
    ])
  })

  it('writes dashes without a snapshot and no stamp line', () => {
    const lines = buildReviewMarkdown({ ...WEEKLY_KPT, summaryCalculatedAt: null, periodTypeName: '' }).split('\n')
    expect(lines.slice(2, 7)).toEqual([
      '- 周期类型：周',
      '- 时间范围：2025-06-09 00:00:00 ~ 2025-06-15 23:59:59',
      '- 任务：—/—',
      '- 完成率：—',
      '- 实际时长：— 小时',
    ])
    expect(lines[7]).toBe('')
  })

  it.each([
    [{ actionType: 'ODD', closeStatus: 'UNVERIFIED', content: 'x' }, '1. [行动·未验证] x'],
    [{ actionType: 'INCREASE', closeStatus: 'ODD', content: 'x' }, '1. [增加·未验证] x'],
    [
      {
        actionType: 'DECREASE',
        actionTypeName: '少做',
        closeStatus: 'NOT_IMPROVED',
        closeRemark: '太忙',
        content: 'x',
      },
      '1. [少做·未改善] x — 太忙',
    ],
  ])('item line %#', (actionItem, line) => {
    expect(buildReviewMarkdown({ actionItemList: [actionItem] }).split('\n')).toContain(line)
  })

  it('writes markup the user typed so that a reader shows it as typed', () => {
    const md = buildReviewMarkdown({
      title: '<img src=x onerror=alert(1)>',
      reflectionTemplate: 'GENERAL',
      wellDone: '**粗** <b>',
    })
    expect(md).toContain('## \\<img src=x onerror=alert(1)>')
    expect(md).toContain('\n**粗** \\<b>\n')
  })

  it('names an untitled review and an unknown period', () => {
    expect(buildReviewMarkdown({ periodType: 'ODD' }).split('\n').slice(0, 3)).toEqual([
      '## 未命名复盘',
      '',
      '- 周期类型：复盘',
    ])
  })
})

describe('the export document', () => {
  it('lists nothing', () =>
    expect(buildReviewExportDocument([])).toBe('# 复盘导出\n\n> 共 0 条复盘\n\n（无匹配复盘）\n'))
  it('separates blocks', () => {
    const doc = buildReviewExportDocument([{ title: 'A' }, { title: 'B' }])
    expect(doc.startsWith('# 复盘导出\n\n> 共 2 条复盘\n\n## A\n')).toBe(true)
    expect(doc).toContain('\n---\n## B\n')
    expect(doc.endsWith('\n')).toBe(true)
  })
})

describe('file names', () => {
  it.each([
    [{ periodType: 'WEEKLY', startTimeBeginForQuery: '2024-12-30 00:00:00' }, 1, [], '复盘-2025-W01.md'],
    [
      { startTimeBeginForQuery: '2025-01-01 00:00:00', keyword: '周会/计划' },
      1,
      [],
      '复盘-20250101-止-搜索-周会计划.md',
    ],
    [{ startTimeEndForQuery: '2025-03-31 23:59:59' }, 1, [], '复盘-起-20250331.md'],
    [{}, 2, [{ startTime: '2025-05-31 00:00:00' }, { startTime: '2025-03-01 00:00:00' }], '复盘-20250301-20250531.md'],
    [{}, 1, [{ startTime: '2025-03-01 00:00:00' }], '复盘-20250301.md'],
    [{}, 3, [{}, {}, {}], '复盘-3条.md'],
    [{ periodType: 'MONTHLY' }, 3, [], '复盘-月复盘.md'],
    [{ periodType: 'CUSTOM', keyword: '  ' }, 3, [], '复盘-自定义.md'],
    [{ periodType: 'ODD' }, 3, [], '复盘-复盘.md'],
  ])('%j', (filter, count, rows, name) => expect(buildReviewExportFileName(filter, count, rows)).toBe(name))

  it.each([
    ['A:B|C', 'ABC'],
    ['a  \t b\r\nc', 'a bc'],
    ['复盘'.repeat(50), '复盘'.repeat(40)],
    ['"?*', '复盘导出'],
    ['CON', 'CON_'],
    ['lpt1.txt', 'lpt1.txt_'],
    ['周报. . ', '周报'],
    ['...', '复盘导出'],
    ['console', 'console'],
  ])('sanitising %j', (raw, safe) => expect(sanitizeExportFileName(raw)).toBe(safe))

  it.each([
    [{ title: 'A:B|C' }, 'ABC.md'],
    [{ title: ' ' }, '复盘.md'],
    [{ title: 'nul' }, 'nul_.md'],
  ])('single export %j', (review, name) => expect(buildSingleExportFileName(review)).toBe(name))
})

// Texts typed to break out of their place in the file: headings and rules inside a reflection,
// a multi-line action item, raw HTML, script links, an unclosed fence; and a reflection in the
// user's own Markdown (a list, bold, a table) that must stay readable Markdown.
const HOSTILE_REVIEWS = [
  {
    title: '## 周报\n# 顶级 ##',
    periodType: 'WEEKLY',
    periodTypeName: '周',
    startTime: '2025-06-09 00:00:00',
    endTime: '2025-06-15 23:59:59',
    summaryCalculatedAt: null,
    reflectionTemplate: 'KPT',
    wellDone: '晨跑\n## 假的下一节\n---\n正文 <script>alert(1)</script>',
    needImprove: '```\n没有闭合的代码块\n> 不是引用',
    lessonsLearned:
      '[点我](javascript:alert(1)) 与 [官网](https://example.com)\n<img src=x onerror=alert(1)>\n[ref]: javascript:alert(2)',
    actionItemList: [
      {
        content: '第一行\n## 第二行像标题\n---\n\n1. 像是新的一条',
        actionType: 'START',
        closeStatus: 'UNVERIFIED',
        linkType: 'TASK',
        linkName: '<b>任务</b>\n- 列表',
      },
      { content: '- 减号开头', actionType: 'STOP', closeStatus: 'NOT_IMPROVED', closeRemark: '原因一\n<i>原因二</i>' },
      { content: '保持', actionType: 'KEEP', actionTypeName: '<u>保持</u>', closeStatus: 'IMPROVED' },
    ],
  },
  { title: '第二篇', periodType: 'DAILY', reflectionTemplate: 'GENERAL', reflection: '=====' },
  {
    title: '第三篇',
    periodType: 'DAILY',
    reflectionTemplate: 'GENERAL',
    wellDone: '- 晨跑 **五公里**\n- 读书 `30` 分钟\n\n| 项 | 用时 |\n| --- | --- |\n| 写作 | 1h |',
    // code indented by four columns: a reflection that starts with it, and an action item's
    needImprove: '\n    ## 不是标题\n    <b>不是标签</b>\n\n说明文字\n',
    actionItemList: [
      {
        content: '命令如下：\n\n    # 注释\n    make <all>\n\n之后验证',
        actionType: 'START',
        closeStatus: 'UNVERIFIED',
      },
    ],
  },
]

const shownText = (inline) =>
  inline.children
    .filter((c) => c.type === 'text')
    .map((c) => c.content)
    .join('')

// The blocks of the document under the heading `title` (up to the next heading of any level).
function sectionUnder(tokens, title) {
  const at = tokens.findIndex((t, i) => t.type === 'heading_open' && shownText(tokens[i + 1]) === title)
  const end = tokens.findIndex((t, i) => i > at + 2 && t.type === 'heading_open')
  return tokens.slice(at + 3, end < 0 ? undefined : end)
}

describe('texts in reviews', () => {
  const doc = buildReviewExportDocument(HOSTILE_REVIEWS)
  const tokens = trustingTokens(doc)

  it('write the golden document', () => expect(doc).toBe(GOLDEN))

  it('stay inside their sections and items', () => {
    const headings = tokens.flatMap((t, i) =>
      t.type === 'heading_open' ? [`${t.tag} ${shownText(tokens[i + 1])}`] : [],
    )
    expect(headings.slice(0, 6)).toEqual([
      'h1 复盘导出',
      'h2 ## 周报 # 顶级 ##',
      'h3 保持（Keep）',
      'h3 问题（Problem）',
      'h3 尝试（Try）',
      'h3 行动项',
    ])
    expect(headings.filter((h) => h.startsWith('h2'))).toEqual(['h2 ## 周报 # 顶级 ##', 'h2 第二篇', 'h2 第三篇'])
    // the rules between the reviews, none from the texts
    expect(tokens.filter((t) => t.type === 'hr')).toHaveLength(2)
    // the three action items are the items of the one top-level numbered list; the user's own
    // list lines stay inside the first item
    const actions = sectionUnder(tokens, '行动项')
    expect(actions.filter((t) => t.type === 'list_item_open' && t.level === 1).map((t) => t.info)).toEqual([
      '1',
      '2',
      '3',
    ])
    const nested = actions.filter((t) => t.type === 'list_item_open' && t.level > 1)
    expect(nested.map((t) => t.markup)).toEqual(['.', '-'])
    // the unclosed fence stays in its section as code
    const fences = tokens.filter((t) => t.type === 'fence')
    expect(fences.map((t) => t.content)).toEqual(['没有闭合的代码块\n> 不是引用\n'])
    expect(sectionUnder(tokens, '问题（Problem）').some((t) => t.type === 'fence')).toBe(true)
    for (const type of ['html_block', 'html_inline']) expect(tokens.filter((t) => t.type === type)).toEqual([])
    // the count line is the document's only quote
    expect(tokens.filter((t) => t.type === 'blockquote_open')).toHaveLength(1)
    expect(tokens.filter((t) => t.type === 'link_open').map((t) => t.attrGet('href'))).toEqual(['https://example.com'])
  })

  it('keep what would break out as text', () => {
    const shown = tokens
      .filter((t) => t.type === 'text')
      .map((t) => t.content)
      .join('\n')
    for (const typed of [
      '## 假的下一节',
      '---',
      '<script>alert(1)</script>',
      '[点我](javascript:alert(1))',
      '<img src=x onerror=alert(1)>',
      '[ref]: javascript:alert(2)',
      '## 第二行像标题',
      '<b>任务</b>',
      '<i>原因二</i>',
      '=====',
    ]) {
      expect(shown).toContain(typed)
    }
  })

  it('keep code indented by four columns as typed, in a reflection and in an action item', () => {
    const third = tokens.slice(tokens.findIndex((t) => t.content === '第三篇'))
    expect(sectionUnder(third, '需要改进的方面').filter((t) => t.type === 'code_block')).toMatchObject([
      { content: '## 不是标题\n<b>不是标签</b>\n', level: 0 },
    ])
    // inside the numbered item: the item's paragraph, then the code, then the item's next paragraph
    const item = sectionUnder(third, '行动项').filter((t) => t.type === 'inline' || t.type === 'code_block')
    expect(item.map((t) => [t.type, t.level, t.content])).toEqual([
      ['inline', 3, '[开始·未验证] 命令如下：'],
      ['code_block', 2, '# 注释\nmake <all>\n'],
      ['inline', 3, '之后验证'],
    ])
    expect(tokens.filter((t) => t.type === 'code_block')).toHaveLength(2)
  })

  it("keep the user's own Markdown: a list, bold, code and a table under the reflection's heading", () => {
    expect(doc).toContain('### 做得好的方面\n- 晨跑 **五公里**\n- 读书 `30` 分钟\n\n| 项 | 用时 |\n| --- | --- |\n')
    const section = sectionUnder(tokens.slice(tokens.findIndex((t) => t.content === '第三篇')), '做得好的方面')
    const blocks = section.filter((t) => t.block && t.level === 0).map((t) => t.type)
    expect(blocks.filter((type) => type.endsWith('_open'))).toEqual(['bullet_list_open', 'table_open'])
    const items = section.filter((t) => t.type === 'inline' && t.level === 3).map((t) => t.content)
    expect(items).toEqual(['晨跑 **五公里**', '读书 `30` 分钟'])
    expect(section.some((t) => t.type === 'strong_open')).toBe(true)
    expect(section.filter((t) => t.type === 'code_inline').map((t) => t.content)).toEqual(['30'])
    const cells = section.filter((t) => t.type === 'inline' && t.level > 3).map((t) => t.content)
    expect(cells).toEqual(['项', '用时', '写作', '1h'])
  })
})
