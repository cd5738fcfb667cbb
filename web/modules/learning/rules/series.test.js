import { describe, expect, it } from 'vitest'
import { categoryOf, filterSeries, seriesState, statusTagType, toggleState } from './series.js'
import { excelFileProblem, MAX_EXCEL_BYTES } from './excel.js'

describe('series state from the counts', () => {
  it.each([
    ['no items', { totalCount: 0 }, 'not_started'],
    ['all 10 mastered', { totalCount: 10, masteredCount: 10 }, 'completed'],
    ['nothing started', { totalCount: 4, masteredCount: 0, learningCount: 0 }, 'not_started'],
    ['2 mastered, none under review', { totalCount: 5, masteredCount: 2, learningCount: 0 }, 'in_progress'],
    ['some under review', { totalCount: 5, masteredCount: 0, learningCount: 1 }, 'in_progress'],
    ['counts missing', {}, 'not_started'],
  ])('%s → %s', (_, series, state) => {
    expect(seriesState(series)).toBe(state)
  })

  it('filters by the chosen states, all series without a choice, and toggles a tag', () => {
    const list = [
      { id: 'a', totalCount: 0 },
      { id: 'b', totalCount: 2, masteredCount: 2 },
      { id: 'c', totalCount: 2, learningCount: 1 },
    ]
    expect(filterSeries(list, ['not_started', 'in_progress']).map((s) => s.id)).toEqual(['a', 'c'])
    expect(filterSeries(list, []).map((s) => s.id)).toEqual(['a', 'b', 'c'])
    expect(toggleState(['not_started', 'in_progress'], 'in_progress')).toEqual(['not_started'])
    expect(toggleState(['not_started'], 'completed')).toEqual(['not_started', 'completed'])
  })
})

describe('category and status looks', () => {
  it.each([
    ['COURSE', '🎓', '课程', ''],
    ['BOOK', '📖', '书籍', 'success'],
    ['PODCAST', '🎙️', '播客', 'warning'],
    ['ARTICLE', '📰', '文章', 'info'],
    ['OTHER', '📁', '其他', ''],
    ['VIDEO', '📁', '其他', ''],
    [undefined, '📁', '其他', ''],
  ])('%s → %s %s', (category, emoji, label, tag) => {
    expect(categoryOf(category)).toEqual({ emoji, label, tag })
  })

  it.each([
    ['PENDING', 'info'],
    ['REVIEWING', 'warning'],
    ['MASTERED', 'success'],
  ])('status %s is drawn %s', (status, type) => {
    expect(statusTagType(status)).toBe(type)
  })
})

describe('Excel file limit', () => {
  it.each([
    ['no file', null, '请先选择Excel文件'],
    ['exactly 20 MB', { size: MAX_EXCEL_BYTES }, ''],
    ['one byte more', { size: MAX_EXCEL_BYTES + 1 }, '文件大小不能超过20MB'],
    ['small', { size: 10 }, ''],
  ])('%s', (_, file, problem) => {
    expect(excelFileProblem(file)).toBe(problem)
  })
})
