// The stand-in's reading of an uploaded task sheet: what a user's file may hold in its date
// cells, blank lines, and the line number a refusal names.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { readDateCell, taskDraftsFromRows } from '../service/task-import.mjs'

test('date cells of every spelling a sheet may hold', async (t) => {
  const cases = [
    ['empty cell', '', '00:00:00', ''],
    ['blank text', '   ', '00:00:00', ''],
    ['service form', '2026-12-18 09:00:00', '00:00:00', '2026-12-18 09:00:00'],
    ['minutes only, "T"', '2026-12-18T09:30', '00:00:00', '2026-12-18 09:30:00'],
    ['slashes, no padding', '2026/1/5 8:05', '00:00:00', '2026-01-05 08:05:00'],
    ['Chinese date', '2026年1月5日', '00:00:00', '2026-01-05 00:00:00'],
    ['a day alone as an end', '2026-12-18', '23:59:59', '2026-12-18 23:59:59'],
    [
      'a date cell (wall clock in UTC fields)',
      new Date(Date.UTC(2026, 11, 18, 9, 0, 0)),
      '00:00:00',
      '2026-12-18 09:00:00',
    ],
    ['a day number with a time', 46009.375, '00:00:00', '2025-12-18 09:00:00'],
    ['a day number as text', '46009', '23:59:59', '2025-12-18 00:00:00'],
    ['31 February', '2026-02-31 09:00:00', '00:00:00', null],
    ['day 40', '2026-12-40 09:00:00', '00:00:00', null],
    ['hour 25', '2026-12-18 25:00', '00:00:00', null],
    ['words', '下周一', '00:00:00', null],
    ['a negative number', -3, '00:00:00', null],
    ['an invalid Date', new Date(NaN), '00:00:00', null],
  ]
  for (const [name, cell, dayTime, expected] of cases) {
    await t.test(name, () => assert.equal(readDateCell(cell, dayTime), expected))
  }
})

const options = {
  lookups: {
    category: (name) => ({ 工作: 'cat-work' })[name],
    status: (label) => ({ 已完成: 'COMPLETED' })[label],
    priority: (label) => ({ 高: 'HIGH' })[label],
  },
  statusByTime: (start, end) => (start || end ? 'TO_DO' : 'PENDING'),
}
const HEADER = {
  number: 1,
  cells: ['任务名称 ', '任务类别', '任务状态', '优先级', '开始时间', '结束时间', '计划时长', '备注'],
}

test('rows become drafts; blank lines are skipped; unknown names fall back', () => {
  const drafts = taskDraftsFromRows(
    [
      HEADER,
      {
        number: 2,
        cells: ['  写周报 ', '工作', '', '高', '2026-12-18 09:00', new Date(Date.UTC(2026, 11, 18, 10)), 1.5, '周五前'],
      },
      { number: 3, cells: ['', ' ', '', '', '', '', '', ''] },
      { number: 5, cells: ['买菜', '家务', '搁置', '极高', '', '', '', ''] },
      { number: 6, cells: ['旧事', '', '已完成', '', '2026/12/1', '2026/12/1', '', ''] },
    ],
    options,
  )
  assert.deepEqual(drafts, [
    {
      name: '写周报',
      category: 'cat-work',
      status: 'TO_DO',
      priority: 'HIGH',
      startTime: '2026-12-18 09:00:00',
      endTime: '2026-12-18 10:00:00',
      plannedDuration: 1.5,
      remark: '周五前',
    },
    {
      name: '买菜',
      category: '',
      status: 'PENDING',
      priority: '',
      startTime: '',
      endTime: '',
      plannedDuration: 0,
      remark: '',
    },
    {
      name: '旧事',
      category: '',
      status: 'COMPLETED',
      priority: '',
      startTime: '2026-12-01 00:00:00',
      endTime: '2026-12-01 23:59:59',
      plannedDuration: 0,
      remark: '',
    },
  ])
})

test('a bad line is refused with its line number in the sheet', async (t) => {
  const cases = [
    ['no name', ['', '', '', '', '2026-12-18', '', '', '备注'], '第 4 行：任务名称不能为空'],
    ['bad start', ['a', '', '', '', '明天', '', '', ''], '第 4 行：开始时间「明天」无法识别'],
    ['bad end', ['a', '', '', '', '', '2026-13-01', '', ''], '第 4 行：结束时间「2026-13-01」无法识别'],
    [
      'end before start',
      ['a', '', '', '', '2026-12-18 10:00', '2026-12-18 09:00', '', ''],
      '第 4 行：结束时间不能早于开始时间',
    ],
    ['bad hours', ['a', '', '', '', '', '', '两小时', ''], '第 4 行：计划时长「两小时」不是有效的小时数'],
    ['negative hours', ['a', '', '', '', '', '', -1, ''], '第 4 行：计划时长「-1」不是有效的小时数'],
  ]
  for (const [name, cells, message] of cases) {
    await t.test(name, () => {
      const rows = [HEADER, { number: 2, cells: ['好的一行', '', '', '', '', '', '', ''] }, { number: 4, cells }]
      assert.throws(() => taskDraftsFromRows(rows, options), { message })
    })
  }
  await t.test('a sheet without the name column', () => {
    assert.throws(() => taskDraftsFromRows([{ number: 1, cells: ['名称'] }], options), {
      message: '导入文件缺少「任务名称」列，请使用下载的模板',
    })
  })
})
