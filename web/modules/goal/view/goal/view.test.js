// The goal detail follows the task and time-log switches: no task section without tasks, no
// invested hours without time logs.
import { afterEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { mountKit } from '@/core/components/testing/mountKit.js'

vi.setConfig({ testTimeout: 60000 })

const switches = vi.hoisted(() => ({ off: new Set() }))
vi.mock('@/core/features/gate.js', () => ({ isFeatureEnabled: (code) => !switches.off.has(code) }))
const calls = vi.hoisted(() => ({ investment: 0, recordFails: false }))
vi.mock('@/core/api', () => {
  const objects = {
    'goal.goal': {
      get: async () => {
        if (calls.recordFails) throw new Error('服务异常')
        return {
          data: {
            id: 'g1',
            name: '跑完半马',
            status: 'IN_PROGRESS',
            startTime: '2025-06-01 00:00:00',
            endTime: '2025-06-30 00:00:00',
            remainingDays: 16,
            completedTaskCount: 1,
            totalTaskCount: 2,
            progress: 50,
            taskList: [
              { id: 't1', name: '买跑鞋', statusName: '已完成', plannedDuration: 1, actualDuration: 1.5 },
              { id: 't2', name: '制定训练表', statusName: '待定' },
            ],
          },
        }
      },
    },
    'statistic.taskLog': {
      getGoalInvestment: async () => {
        calls.investment++
        return { data: [{ goalId: 'g1', investedHours: 2.5, taskItems: [{ taskId: 't1', investedHours: 2.5 }] }] }
      },
    },
    'personaltask.task': {},
  }
  return { apiOf: (moduleCode, entityType) => objects[`${moduleCode}.${entityType}`] }
})
vi.mock('@/modules/personaltask/view/task/add.vue', () => ({ default: { name: 'TaskAdd', render: () => null } }))
vi.mock('@/modules/personaltask/view/task/modify.vue', () => ({ default: { name: 'TaskModify', render: () => null } }))

const GoalDetail = (await import('./view.vue')).default

afterEach(() => {
  switches.off.clear()
  calls.investment = 0
  calls.recordFails = false
  document.body.innerHTML = ''
})

async function openDetail() {
  const w = mountKit(GoalDetail, { granted: ['personaltask:task:modify'], attachTo: document.body })
  w.vm.open({ id: 'g1', name: '跑完半马', completedTaskCount: 1, totalTaskCount: 2 })
  await flushPromises()
  await flushPromises()
  const dialog = document.querySelector('.goal-detail-dialog')
  const labels = [...dialog.querySelectorAll('.el-descriptions__label')].map((n) => n.textContent.trim())
  const columns = [...dialog.querySelectorAll('.goal-detail__tasks th')]
    .map((n) => n.textContent.trim())
    .filter(Boolean)
  return { w, dialog, labels, columns }
}

describe('goal detail', () => {
  test.each([
    [
      [],
      ['目标周期', '剩余天数', '归属任务', '本周投入', '备注'],
      ['任务', '状态', '计划用时', '实际用时', '本周投入', '操作'],
      1,
    ],
    [['taskLog'], ['目标周期', '剩余天数', '归属任务', '备注'], ['任务', '状态', '计划用时', '实际用时', '操作'], 0],
    [['task'], ['目标周期', '剩余天数', '备注'], [], 0],
  ])('with %j off it shows %j and the columns %j', async (off, labels, columns, investmentCalls) => {
    for (const code of off) switches.off.add(code)
    const shown = await openDetail()
    expect(shown.labels).toEqual(labels)
    expect(shown.columns).toEqual(columns)
    expect(Boolean(shown.dialog.querySelector('.goal-detail__pick'))).toBe(!off.includes('task'))
    expect(calls.investment).toBe(investmentCalls)
    shown.w.unmount()
  })

  test('shows the figures, the week in hours and "—" for missing durations', async () => {
    const { w, dialog } = await openDetail()
    const values = [...dialog.querySelectorAll('.el-descriptions__content')].map((n) => n.textContent.trim())
    expect(values).toEqual(['2025-06-01 ~ 2025-06-30', '16 天', '1 / 2', '2.5h', '—'])
    const rows = [...dialog.querySelectorAll('.goal-detail__tasks .el-table__body tr')].map((tr) =>
      [...tr.querySelectorAll('td')].slice(0, 5).map((td) => td.textContent.trim()),
    )
    expect(rows).toEqual([
      ['买跑鞋', '已完成', '1', '1.5', '2.5h'],
      ['制定训练表', '待定', '—', '—', '0h'],
    ])
    w.unmount()
  })

  test('a goal whose record fails draws no count or "none" text: 加载失败 with 重试 loads it', async () => {
    calls.recordFails = true
    const { w, dialog } = await openDetail()
    const text = dialog.textContent
    expect(text).toContain('加载失败')
    expect(text).not.toContain('1 / 2')
    expect(text).not.toContain('还没有归属任务')
    calls.recordFails = false
    ;[...dialog.querySelectorAll('button')].find((b) => b.textContent.trim() === '重试').click()
    await flushPromises()
    await flushPromises()
    expect(dialog.textContent).not.toContain('加载失败')
    expect(dialog.querySelectorAll('.goal-detail__tasks .el-table__body tr')).toHaveLength(2)
    w.unmount()
  })
})
