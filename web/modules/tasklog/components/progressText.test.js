import { describe, expect, it } from 'vitest'
import { appendProgressText, taskNameOf } from './progressText.js'

describe('LogProgressInput texts', () => {
  it.each([
    ['abc', 'def', 'abc\ndef'],
    ['', 'def', 'def'],
    [null, 'def', 'def'],
    ['x'.repeat(498), 'def', `${'x'.repeat(498)}\nd`],
  ])('%s + %s', (current, addition, result) => {
    expect(appendProgressText(current, addition)).toBe(result)
  })

  it.each([
    [
      { name: '一二三四五六七八九十一二三四五六七八九十一二三四五六' },
      '一二三四五六七八九十一二三四五六七八九十一二三四',
    ],
    [{ value: '建议' }, '建议'],
    [undefined, ''],
  ])('task name of %o', (task, name) => {
    expect(taskNameOf(task)).toBe(name)
  })
})
