import { describe, expect, test } from 'vitest'
import {
  buildExportParams,
  buildQueryParams,
  checkImportFile,
  stripOperator,
  toIdList,
  withOperator,
} from './listQuery.js'

describe('list query building', () => {
  test.each([
    {
      name: 'filters, paging and sort in one query; arrays joined',
      args: [
        { status: ['NORMAL', 'DISABLED'], name: '(LK)abc' },
        { pageNum: 2, pageSize: 20 },
        { sort_field: 'orderNo', sort_sortType: 'ascending' },
      ],
      want: {
        status: 'NORMAL,DISABLED',
        name: '(LK)abc',
        pageNum: 2,
        pageSize: 20,
        sort_field: 'orderNo',
        sort_sortType: 'ascending',
      },
    },
    {
      name: 'later keys win over filters of the same name',
      args: [
        { pageNum: 9, code: '' },
        { pageNum: 1, pageSize: 10 },
        { sort_field: 'name', sort_sortType: null },
      ],
      want: { pageNum: 1, code: '', pageSize: 10, sort_field: 'name', sort_sortType: null },
    },
    {
      name: 'a single status stays text',
      args: [{ status: 'NORMAL' }, {}, {}],
      want: { status: 'NORMAL' },
    },
  ])('$name', ({ args, want }) => {
    expect(buildQueryParams(...args)).toEqual(want)
  })

  test('export sends the filters only', () => {
    expect(buildExportParams({ status: ['A', 'B'], name: '(LK)x' })).toEqual({ status: 'A,B', name: '(LK)x' })
  })

  test.each([
    [['a', 'b', 'c'], 'a,b,c,'],
    [['7'], '7,'],
    [[], ''],
  ])('id list of %j is %s', (ids, want) => {
    expect(toIdList(ids)).toBe(want)
  })
})

describe('query text operator', () => {
  test.each([
    ['LK', 'word', '(LK)word'],
    ['EQ', 'x(1)', '(EQ)x(1)'],
    ['LK', '', ''],
  ])('%s + %j is emitted as %j', (type, text, want) => {
    expect(withOperator(type, text)).toBe(want)
  })

  test.each([
    ['(LK)word', 'word'],
    ['(EQ)a)b', 'a)b'],
    ['plain', 'plain'],
    ['', ''],
    [null, ''],
  ])('bound %j shows %j', (value, want) => {
    expect(stripOperator(value)).toBe(want)
  })
})

describe('import file check', () => {
  const MB = 1024 * 1024
  test.each([
    { name: 'users.xlsx', size: 100, want: null },
    { name: 'old.xls', size: 100, want: null },
    { name: 'UPPER.XLSX', size: 100, want: null },
    { name: 'Mixed.Xls', size: 100, want: null },
    { name: 'a.b.xlsx', size: 100, want: null },
    { name: 'table.csv', size: 100, want: '导入文件只能是xls、xlsx格式' },
    { name: 'xlsx', size: 100, want: '导入文件只能是xls、xlsx格式' },
    { name: 'book.xlsx.txt', size: 100, want: '导入文件只能是xls、xlsx格式' },
    { name: 'just-under.xlsx', size: 10 * MB - 1, want: null },
    { name: 'exactly.xlsx', size: 10 * MB, want: '上传文件大小不能超过 10MB' },
    { name: 'big.xls', size: 11 * MB, want: '上传文件大小不能超过 10MB' },
  ])('$name ($size bytes)', ({ name, size, want }) => {
    expect(checkImportFile({ name, size })).toBe(want)
  })
})
