import { describe, expect, it } from 'vitest'
import { buildDetailRows } from './taskDetail.js'

describe('detail rows', () => {
  it('shows the repeat rows of a weekly task ending after a count', () => {
    const rows = Object.fromEntries(
      buildDetailRows(
        {
          code: 'T1',
          statusName: '待办',
          categoryName: '工作',
          longTermFlag: 'NO',
          startTime: '2024-05-01 09:00:00',
          endTime: '',
          plannedDuration: 1.5,
          actualDuration: null,
          recurringFlag: 'YES',
          recurrenceRule: 'WEEKLY',
          recurrenceRuleName: '每周',
          recurrenceEndType: 'COUNT',
          recurrenceEndCount: 5,
        },
        { goalName: '跑完半马' },
      ),
    )
    expect(rows).toEqual({
      任务编码: 'T1',
      状态: '待办',
      类别: '工作',
      归属目标: '跑完半马',
      长期任务: '否',
      开始时间: '2024-05-01 09:00:00',
      结束时间: '-',
      计划时长: '1.50 小时',
      实际时长: '-',
      重复任务: '是',
      重复规则: '每周',
      重复终止类型: '重复次数',
      结束条件: '重复 5 次',
    })
  })

  it.each([
    [
      {
        recurrenceEndType: 'DATE',
        recurrenceEndDate: '2024-06-30 00:00:00',
        recurrenceRule: 'WEEKDAY_MON_FRI',
        recurrenceRuleName: '工作日',
      },
      '每周工作日',
      '日期',
      '至 2024-06-30 00:00:00',
    ],
    [
      { recurrenceEndType: 'NEVER', recurrenceEndTypeName: '永不', recurrenceRule: 'DAILY' },
      '每天',
      '永不',
      '永不结束',
    ],
  ])('repeat texts of %j', (fields, rule, type, end) => {
    const rows = Object.fromEntries(buildDetailRows({ recurringFlag: 'YES', ...fields }, { goalEnabled: false }))
    expect([rows['重复规则'], rows['重复终止类型'], rows['结束条件'], '归属目标' in rows]).toEqual([
      rule,
      type,
      end,
      false,
    ])
  })
})
