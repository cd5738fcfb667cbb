import { describe, expect, it } from 'vitest'
import {
  coverageText,
  exportDocument,
  exportFileName,
  groupByMonth,
  missingDays,
  presetRange,
  searchNotes,
  validateLookbackRange,
} from './lookback.js'
import MarkdownIt from 'markdown-it'
import HOSTILE_GOLDEN from './golden/hostile-notes.md?raw'

const TODAY = '2025-06-15' // a Sunday

describe('presets', () => {
  it.each([
    ['week', TODAY, { start: '2025-06-09', end: TODAY }],
    ['week', '2025-06-09', { start: '2025-06-09', end: '2025-06-09' }],
    ['week', '2025-06-11', { start: '2025-06-09', end: '2025-06-11' }],
    ['month', TODAY, { start: '2025-06-01', end: TODAY }],
    ['custom', TODAY, null],
  ])('%s on %s is %j', (preset, today, span) => expect(presetRange(preset, today)).toEqual(span))
})

describe('a chosen span', () => {
  it.each([
    ['2025-05-01', '2025-05-20', ''],
    ['2025-06-15', '2025-06-15', ''],
    ['2024-06-15', '2025-06-15', ''],
    ['2024-06-14', '2025-06-15', '区间最长 366 天，请缩小范围'],
    ['2024-06-01', '2025-06-01', ''],
    ['2024-06-01', '2025-06-02', '区间最长 366 天，请缩小范围'],
    ['2025-06-10', '2025-06-16', '结束日期不能晚于今天'],
    ['2025-06-10', '2025-06-09', '请选择有效的起止日期'],
    ['2025-02-30', '2025-03-02', '请选择有效的起止日期'],
    ['', '2025-06-01', '请选择有效的起止日期'],
  ])('%s ~ %s: %j', (start, end, message) => expect(validateLookbackRange(start, end, TODAY)).toBe(message))
})

const NOTES = [
  { noteDate: '2025-05-30', content: 'Run 5km' },
  { noteDate: '2025-06-10', content: '读完一章\n 写了 notes' },
  { noteDate: '2025-06-12', content: '   ' },
  { noteDate: '2025-06-15', content: '晨跑 run' },
]

describe('coverage, search and groups', () => {
  it.each([
    [NOTES, '2025-06-09', TODAY, '本周 7 天写了 2 天'],
    [[{ noteDate: '2025-06-15', content: '晨跑' }], '2025-06-09', TODAY, '本周 7 天写了 1 天'],
    [[], '2025-06-09', '2025-06-11', '本周 3 天写了 0 天'],
  ])('coverage case %#: %s', (notes, start, end, text) => expect(coverageText(notes, start, end)).toBe(text))

  it.each([
    ['run', ['2025-05-30', '2025-06-15']],
    ['  RUN ', ['2025-05-30', '2025-06-15']],
    ['NOTES', ['2025-06-10']],
    ['', ['2025-05-30', '2025-06-10', '2025-06-12', '2025-06-15']],
    ['游泳', []],
  ])('search %j keeps %j', (search, days) => expect(searchNotes(NOTES, search).map((n) => n.noteDate)).toEqual(days))

  it('groups by month in the order received, counting characters without white space', () => {
    const groups = groupByMonth(NOTES)
    expect(groups.map((g) => [g.title, g.summary, g.notes.length])).toEqual([
      ['2025 年 5 月', '1 天有记录 · 共 6 字', 1],
      ['2025 年 6 月', '3 天有记录 · 共 16 字', 3],
    ])
  })

  it('lists the days of a span without a note', () => {
    expect(missingDays(NOTES, '2025-06-09', TODAY)).toEqual(['2025-06-09', '2025-06-11', '2025-06-13', '2025-06-14'])
  })
})

describe('the export', () => {
  it.each([
    ['2025-05-03', '2025-05-20', '日悟-2025-05.md'],
    ['2025-06-09', '2025-06-15', '日悟-2025-06.md'],
    ['2025-05-26', '2025-06-01', '日悟-2025-05-26_2025-06-01.md'],
    ['2024-06-01', '2025-06-01', '日悟-2024-06-01_2025-06-01.md'],
  ])('%s ~ %s is saved as %s', (start, end, name) => expect(exportFileName(start, end)).toBe(name))

  it('writes a heading, one block per note and a final line feed', () => {
    const text = exportDocument(
      [
        { noteDate: '2025-05-03', content: '晨跑' },
        { noteDate: '2025-05-04', content: '# 标题\n正文' },
      ],
      '2025-05-03',
      '2025-05-20',
    )
    expect(text).toBe('# 日悟 2025-05-03 ~ 2025-05-20\n\n## 2025-05-03\n\n晨跑\n\n## 2025-05-04\n\n\\# 标题\n正文\n')
  })

  it('an empty span still has its heading', () =>
    expect(exportDocument([], '2025-06-09', TODAY)).toBe('# 日悟 2025-06-09 ~ 2025-06-15\n'))
})

describe('the export of notes typed to break out of their day, and of notes in Markdown', () => {
  const NOTES = [
    { noteDate: '2025-05-03', content: '晨跑\n## 2025-05-04\n假装是第二天\n---\n\n<script>alert(1)</script>' },
    { noteDate: '2025-05-04', content: '[点我](javascript:alert(1))\n标题下划线\n===\n```\n没有闭合\n## 2025-05-05' },
    { noteDate: '2025-05-05', content: '- 晨跑 **五公里**\n- 读书\n\n| 项 | 用时 |\n| --- | --- |\n| 写作 | 1h |' },
    // code indented by four columns, first in the note and inside the note's own list item
    {
      noteDate: '2025-05-06',
      content: '    ## 不是标题\n    <b>不是标签</b>\n\n步骤：\n\n- 构建\n\n      ## 注释\n      make <all>\n- 完成',
    },
  ]
  const doc = exportDocument(NOTES, '2025-05-03', '2025-05-06')
  const md = new MarkdownIt({ html: true, linkify: true })
  md.validateLink = () => true
  const tokens = md.parse(doc, {})
  const children = tokens.filter((t) => t.type === 'inline').flatMap((t) => t.children)

  it('writes the golden document', () => expect(doc).toBe(HOSTILE_GOLDEN))

  it('keeps one section per day and no markup that breaks out', () => {
    const heads = tokens.flatMap((t, i) =>
      t.type === 'heading_open' ? [`${t.tag} ${tokens[i + 1].children.map((c) => c.content).join('')}`] : [],
    )
    expect(heads).toEqual([
      'h1 日悟 2025-05-03 ~ 2025-05-06',
      'h2 2025-05-03',
      'h2 2025-05-04',
      'h2 2025-05-05',
      'h2 2025-05-06',
    ])
    expect(tokens.map((t) => t.type).filter((type) => /^(hr|html_block)$/.test(type))).toEqual([])
    expect(children.filter((c) => /html|link/.test(c.type))).toEqual([])
    // the fence left open is code of its own day
    expect(tokens.filter((t) => t.type === 'fence').map((t) => t.content)).toEqual(['没有闭合\n## 2025-05-05\n'])
    const shown = children
      .filter((c) => c.type === 'text')
      .map((c) => c.content)
      .join('\n')
    for (const typed of ['## 2025-05-04', '---', '<script>alert(1)</script>', '[点我](javascript:alert(1))', '==='])
      expect(shown).toContain(typed)
  })

  it("keeps the note's indented code as typed, outside its list and in it", () => {
    const code = tokens.filter((t) => t.type === 'code_block')
    expect(code.map((t) => t.content)).toEqual(['## 不是标题\n<b>不是标签</b>\n', '## 注释\nmake <all>\n'])
    // the same code the note reads as alone, the second inside the note's list item
    const alone = md.parse(NOTES[3].content, {}).filter((t) => t.type === 'code_block')
    expect(code.map((t) => [t.content, t.level])).toEqual(alone.map((t) => [t.content, t.level]))
    expect(code[1].level).toBe(2)
  })

  it("keeps the note's own list, bold and table under its day", () => {
    const day = tokens.findIndex((t) => t.type === 'inline' && t.content === '2025-05-05')
    const next = tokens.findIndex((t, i) => i > day && t.type === 'heading_open')
    const blocks = tokens.slice(day + 2, next).filter((t) => t.level === 0 && t.type.endsWith('_open'))
    expect(blocks.map((t) => t.type)).toEqual(['bullet_list_open', 'table_open'])
    expect(
      tokens
        .slice(day, next)
        .filter((t) => t.type === 'inline' && t.level === 3)
        .map((t) => t.content),
    ).toEqual(['晨跑 **五公里**', '读书'])
    expect(doc).toContain('## 2025-05-05\n\n- 晨跑 **五公里**\n- 读书\n\n| 项 | 用时 |\n')
  })
})
