import { describe, expect, it } from 'vitest'
import { columnMinWidth, columnWidths, contentMinWidth, headerTextWidth } from './columnWidth.js'

// a cell's padding and border, and the room left for letters wider than their estimate
const ROOM = 26 + 8

describe('list column minimum width', () => {
  it.each([
    ['a short sortable header keeps the smallest width', { label: '姓名' }, 100],
    ['a four-character sortable header fits with its arrows', { label: '组织机构' }, 112],
    ['a long header without sorting', { label: '最近一次登录时间', sortable: false }, 138],
    ['Latin text is narrower', { label: 'Account name', sortable: false }, 122],
    ['a long Latin header', { label: 'Last sign-in time', sortable: true }, 192],
    ['the column says its own', { label: '姓名', minWidth: 160 }, 160],
    ['a width the column names is a floor', { label: '提取时间', width: 120 }, 120],
    ['no label', {}, 100],
  ])('%s', (_, column, expected) => {
    expect(columnMinWidth(column)).toBe(expected)
  })

  it('counts CJK and full-width characters as wide', () => {
    expect(headerTextWidth('手机号')).toBe(42)
    expect(headerTextWidth('ID（编号）')).toBe(16 + 14 * 4)
  })
})

describe('room for the rows of a column', () => {
  it.each([
    ['a date and time is read whole', ['2026-12-14 09:00:00'], 19 * 8 + ROOM],
    ['a figure with its unit is read whole', ['12.50%', '3.5'], 6 * 8 + ROOM],
    [
      'a long text gets a readable stretch of eight wide characters',
      ['这是一段很长很长的说明文字，用来测试列宽'],
      8 * 14 + ROOM,
    ],
    ['a short text gets its whole width', ['阅读'], 2 * 14 + ROOM],
    ['the widest row counts', ['短', '2026-12-14'], 10 * 8 + ROOM],
    ['empty rows need nothing', [null, undefined, ''], 0],
  ])('%s', (_, values, expected) => {
    expect(
      contentMinWidth(
        { prop: 'v' },
        values.map((v) => ({ v })),
      ),
    ).toBe(expected)
  })

  it('measures what the formatter shows, not the raw value', () => {
    const column = { prop: 'v', formatFunc: (row) => `${row.v} 小时` }
    expect(contentMinWidth(column, [{ v: 12 }])).toBe(2 * 8 + 8 + 2 * 14 + ROOM)
  })

  it('a date column widens past its header and its named width', () => {
    expect(columnMinWidth({ prop: 't', label: '提取时间', width: 120 }, [{ t: '2026-12-14 09:00:00' }])).toBe(
      19 * 8 + ROOM,
    )
  })
})

describe('sharing the room of a list', () => {
  const columns = [
    { prop: 'name', label: '名称' },
    { prop: 'createTime', label: '创建时间' },
  ]
  const rows = [{ name: '演示', createTime: '2026-12-14 09:00:00' }]

  it('the growing column alone takes the room left; the others keep their minimum', () => {
    expect(columnWidths(columns, rows, (c) => c.prop === 'name')).toEqual([
      { minWidth: 100, width: undefined },
      { minWidth: 19 * 8 + ROOM, width: 19 * 8 + ROOM },
    ])
  })

  it('without a growing column every column shares the room', () => {
    expect(columnWidths(columns, rows).map((w) => w.width)).toEqual([undefined, undefined])
  })
})
