import { describe, expect, it } from 'vitest'
import {
  IMPORT_MAX_BYTES,
  dropPosition,
  droppedIds,
  importFailureReason,
  importFileProblem,
  movedIds,
  orderNoOf,
  timesMovedTo,
} from './listActions.js'

describe('timesMovedTo', () => {
  it.each([
    [
      'single day keeps its times',
      { startTime: '2024-05-01 09:00:00', endTime: '2024-05-01 18:00:00' },
      '2024-05-03',
      ['2024-05-03 09:00:00', '2024-05-03 18:00:00'],
    ],
    ['only an end', { endTime: '2024-05-01 18:00:00' }, '2024-05-03', ['', '2024-05-03 18:00:00']],
    [
      'a three-day task keeps its span',
      { startTime: '2024-05-01 09:00:00', endTime: '2024-05-03 18:00:00' },
      '2024-05-30',
      ['2024-05-30 09:00:00', '2024-06-01 18:00:00'],
    ],
    [
      'an exclusive midnight end keeps its span',
      { startTime: '2024-05-01 00:00:00', endTime: '2024-05-04 00:00:00' },
      '2024-12-31',
      ['2024-12-31 00:00:00', '2025-01-03 00:00:00'],
    ],
    [
      '"T" between date and time',
      { startTime: '2024-05-01T08:30:00', endTime: '2024-05-01T09:00:00' },
      '2024-05-02',
      ['2024-05-02 08:30:00', '2024-05-02 09:00:00'],
    ],
    ['no times', {}, '2024-05-02', ['', '']],
  ])('%s', (_, task, day, [startTime, endTime]) => {
    expect(timesMovedTo(task, day)).toEqual({ startTime, endTime })
  })
})

describe('movedIds', () => {
  it('moves by one place and refuses to leave either end', () => {
    expect(movedIds(['a', 'b', 'c'], 'a', 1)).toEqual(['b', 'a', 'c'])
    expect(movedIds(['a', 'b', 'c'], 'c', -1)).toEqual(['a', 'c', 'b'])
    expect(movedIds(['a', 'b', 'c'], 'a', -1)).toBeNull()
    expect(movedIds(['a', 'b', 'c'], 'c', 1)).toBeNull()
    expect(orderNoOf(0)).toBe('000001')
  })
})

describe('droppedIds', () => {
  const ids = ['a', 'b', 'c']
  it.each([
    ['the first of three dropped below the third', 'a', 'c', 'after', ['b', 'c', 'a']],
    ['the last dropped above the first', 'c', 'a', 'before', ['c', 'a', 'b']],
    ['the first dropped below the second', 'a', 'b', 'after', ['b', 'a', 'c']],
    ['dropped on itself', 'b', 'b', 'after', null],
    ['dropped where it already is (above its successor)', 'a', 'b', 'before', null],
    ['dropped where it already is (below its predecessor)', 'b', 'a', 'after', null],
    ['a target outside the group', 'a', 'x', 'after', null],
    ['a dragged id outside the group', 'x', 'a', 'before', null],
  ])('%s', (_, id, target, position, expected) => {
    expect(droppedIds(ids, id, target, position)).toEqual(expected)
  })

  it('takes the half-height rule from the row rectangle', () => {
    const rect = { top: 100, height: 44 }
    expect([
      dropPosition(rect, 100),
      dropPosition(rect, 122),
      dropPosition(rect, 123),
      dropPosition(rect, 143),
    ]).toEqual(['before', 'before', 'after', 'after'])
  })
})

describe('importFileProblem', () => {
  it.each([
    ['plan.xlsx', 1000, ''],
    ['plan.XLS', 1000, ''],
    ['周计划.v2.xlsx', IMPORT_MAX_BYTES, ''],
    ['plan.XLSX', IMPORT_MAX_BYTES + 1, '上传文件大小不能超过 10MB'],
    ['plan.csv', 10, '导入文件只能是xls、xlsx格式'],
    ['xlsx', 10, '导入文件只能是xls、xlsx格式'],
    ['plan.xlsx.exe', 10, '导入文件只能是xls、xlsx格式'],
  ])('%s of %d bytes', (name, size, expected) => {
    expect(importFileProblem({ name, size })).toBe(expected)
  })
})

describe('importFailureReason', () => {
  it.each([
    [
      "a refused answer's message",
      { answer: { success: false, message: '第 3 行：开始时间无效' } },
      '第 3 行：开始时间无效',
    ],
    ['the message inside data', { answer: { success: false, message: '', data: { message: '模板不对' } } }, '模板不对'],
    [
      'an error answer',
      { error: Object.assign(new Error('Request failed'), { response: { data: { message: '文件损坏' } } }) },
      '文件损坏',
    ],
    ['the error itself', { error: new Error('Network Error') }, 'Network Error'],
    ['nothing to say', { error: {} }, '导入失败，请稍后重试'],
    ['blank texts only', { answer: { message: '  ' } }, '导入失败，请稍后重试'],
  ])('%s', (_, input, expected) => {
    expect(importFailureReason(input)).toBe(expected)
  })
})
