import { describe, expect, it } from 'vitest'
import {
  datePart,
  excludedStatuses,
  itemFormProblem,
  keepShownSelection,
  minuteText,
  nearEnd,
  selectAllState,
  shouldAutoLoad,
  visibleItems,
} from './items.js'

const items = [
  { id: '1', status: 'PENDING' },
  { id: '2', status: 'REVIEWING' },
  { id: '3', status: 'MASTERED' },
]

describe('hide options', () => {
  it.each([
    [{ hideMastered: true, hideReviewing: true }, ['MASTERED', 'REVIEWING'], ['1']],
    [{ hideMastered: true, hideReviewing: false }, ['MASTERED'], ['1', '2']],
    [{ hideMastered: false, hideReviewing: true }, ['REVIEWING'], ['1', '3']],
    [{ hideMastered: false, hideReviewing: false }, [], ['1', '2', '3']],
  ])('%j excludes %j', (options, excluded, shown) => {
    expect(excludedStatuses(options)).toEqual(excluded)
    expect(visibleItems(items, options).map((i) => i.id)).toEqual(shown)
  })

  it('keeps only shown ids in the selection', () => {
    expect(keepShownSelection(['1', '2', '3'], visibleItems(items, { hideMastered: true }))).toEqual(['1', '2'])
  })
})

describe('next page by itself', () => {
  it.each([
    [0, true, 0, true],
    [0, true, 4, true],
    [0, true, 5, false],
    [0, false, 0, false],
    [3, true, 0, false],
  ])('shown %d, more %s, tries %d → %s', (shownCount, hasMore, autoLoads, expected) => {
    expect(shouldAutoLoad({ shownCount, hasMore, autoLoads })).toBe(expected)
  })

  it.each([
    [0, 500, 550, true],
    [0, 500, 551, false],
    [100, 500, 600, true],
  ])('scrollTop %d, height %d of %d → near end %s', (scrollTop, clientHeight, scrollHeight, near) => {
    expect(nearEnd({ scrollTop, clientHeight, scrollHeight })).toBe(near)
  })
})

describe('select all', () => {
  it.each([
    [[], items, { checked: false, indeterminate: false, disabled: false }],
    [['1'], items, { checked: false, indeterminate: true, disabled: false }],
    [['1', '2', '3'], items, { checked: true, indeterminate: false, disabled: false }],
    [[], [], { checked: false, indeterminate: false, disabled: true }],
  ])('%j', (selected, shown, state) => {
    expect(selectAllState(selected, shown)).toEqual(state)
  })
})

describe('item form checks, in order', () => {
  it.each([
    [{ title: 't', sourceUrl: 'https://a' }, '所属系列不能为空'],
    [{ seriesId: 's', title: '  ', sourceUrl: 'https://a' }, '请输入项目标题'],
    [{ seriesId: 's', title: 't', contentMode: 'URL', sourceUrl: '' }, '外部链接模式下请输入来源URL'],
    [{ seriesId: 's', title: 't', sourceUrl: '' }, '外部链接模式下请输入来源URL'],
    [{ seriesId: 's', title: 't', contentMode: 'CONTENT', content: '' }, ''],
    [{ seriesId: 's', title: 't', contentMode: 'URL', sourceUrl: 'https://a' }, ''],
  ])('%j → %s', (item, problem) => {
    expect(itemFormProblem(item)).toBe(problem)
  })
})

describe('time texts', () => {
  it.each([
    ['2026-12-15T09:30:12', '2026-12-15 09:30', '2026-12-15'],
    ['2026-12-15 09:30:12', '2026-12-15 09:30', '2026-12-15'],
    ['2026-12-15', '2026-12-15 00:00', '2026-12-15'],
    ['', '', ''],
    [null, '', ''],
    ['garbage', '', ''],
  ])('%s → %s, day %s', (text, minute, day) => {
    expect(minuteText(text)).toBe(minute)
    expect(datePart(text)).toBe(day)
  })
})
