import { describe, expect, it } from 'vitest'
import { columnMinWidth, headerTextWidth } from './columnWidth.js'

describe('list column minimum width', () => {
  it.each([
    ['a short sortable header keeps the smallest width', { label: '姓名' }, 100],
    ['a four-character sortable header fits with its arrows', { label: '组织机构' }, 112],
    ['a long header without sorting', { label: '最近一次登录时间', sortable: false }, 138],
    ['Latin text is narrower', { label: 'Account name', sortable: false }, 122],
    ['a long Latin header', { label: 'Last sign-in time', sortable: true }, 192],
    ['the column says its own', { label: '姓名', minWidth: 160 }, 160],
    ['no label', {}, 100],
  ])('%s', (_, column, expected) => {
    expect(columnMinWidth(column)).toBe(expected)
  })

  it('counts CJK and full-width characters as wide', () => {
    expect(headerTextWidth('手机号')).toBe(42)
    expect(headerTextWidth('ID（编号）')).toBe(16 + 14 * 4)
  })
})
