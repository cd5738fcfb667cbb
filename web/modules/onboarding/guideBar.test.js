import { describe, expect, it } from 'vitest'
import { resolveGuideBar } from '@/core/stores/onboarding.js'
import { firstLoopFromLogs, guideTarget, guideTexts, readWorkMinutes, resolveFirstLoopStatus } from './guideBar.js'

const task = { identity: 'manager', guideKind: 'task', guideTaskId: 't1', guideTaskName: '写周报' }

describe('guide bar states', () => {
  const on = { features: {} }
  it.each([
    ['no record', null, on, 'hidden'],
    ['no first item', { ...task, guideTaskId: '' }, on, 'hidden'],
    ['first item, no record yet', task, on, 'todo'],
    ['first record found', { ...task, firstLoopDone: true }, on, 'feedback'],
    ['closed', { ...task, firstLoopDone: true, guideClosed: true }, on, 'hidden'],
    ['task switched off', task, { features: { task: false } }, 'hidden'],
    ['time log switched off', task, { features: { taskLog: false } }, 'hidden'],
    ['a habit item ignores the task switch', { ...task, guideKind: 'habit' }, { features: { task: false } }, 'todo'],
  ])('%s', (_n, record, options, state) => {
    expect(resolveGuideBar(record, options)).toBe(state)
  })
})

describe('guide bar texts', () => {
  it.each([
    [
      'task todo',
      task,
      'todo',
      45,
      { title: '继续把「写周报」做完', action: '开始 45 分钟专注', description: '再记录进展，就算完成了一次完整闭环' },
    ],
    [
      'task feedback with minutes',
      { ...task, firstLoopDone: true, firstLoopMinutes: 20, firstLoopProgress: '写完初稿' },
      'feedback',
      25,
      { title: '「写周报」已记录 20 分钟', description: '你写下的是「写完初稿」——这就是今天的进展。' },
    ],
    [
      'task feedback without minutes',
      { ...task, firstLoopMinutes: 0 },
      'feedback',
      25,
      { title: '「写周报」已经推进了一步' },
    ],
    [
      'habit feedback',
      { identity: 'habit', guideKind: 'habit', guideTaskName: '早起', firstLoopMetric: '1' },
      'feedback',
      25,
      { title: '「早起」今天已记录，连续 1 天', description: '记录后连续天数会从 1 开始累积' },
    ],
    [
      'habit todo',
      { identity: 'habit', guideKind: 'habit', guideTaskName: '早起' },
      'todo',
      25,
      { title: '今天先记一次', action: '去记录' },
    ],
    [
      'learning feedback',
      { identity: 'learning', guideKind: 'learning', guideTaskName: '摄影', firstLoopMetric: '3' },
      'feedback',
      25,
      { title: '「摄影」下已记 3 个知识点' },
    ],
    [
      'goal without a name',
      { identity: 'growth', guideKind: 'goal', firstLoopMetric: '' },
      'feedback',
      25,
      { title: '「第一个目标」已经推进了一步' },
    ],
  ])('%s', (_n, record, state, minutes, expected) => {
    expect(guideTexts(record, state, minutes)).toMatchObject(expected)
  })

  it.each([
    ['{"workMinutes":45}', 45],
    ['{"workMinutes":90}', 60],
    ['{"workMinutes":0}', 25],
    ['{"workMinutes":12.9}', 12],
    ['not json', 25],
    [null, 25],
  ])('work length of %s is %s', (raw, minutes) => {
    expect(readWorkMinutes(raw)).toBe(minutes)
  })

  it('opens the item for each kind', () => {
    expect(guideTarget(task, 'todo')).toEqual({ path: '/tool/tomatoClock', query: { taskId: 't1' } })
    expect(guideTarget(task, 'feedback')).toEqual({ path: '/assistive/taskLog' })
    expect(guideTarget({ guideKind: 'learning', guideTaskId: 's' }, 'feedback')).toEqual({
      path: '/learning/learningSeriesDetail',
      query: { id: 's' },
    })
  })
})

describe('first loop progress', () => {
  it('takes the last of two logs, a log of 20 seconds counting as one minute', () => {
    expect(
      firstLoopFromLogs([
        { startTime: '2026-03-07 09:00:00', endTime: '2026-03-07 10:00:00', progress: '旧' },
        { startTime: '2026-03-07 11:00:00', endTime: '2026-03-07 11:00:20', content: '新' },
      ]),
    ).toEqual({ minutes: 1, progress: '新' })
    expect(firstLoopFromLogs([{ startTime: '2026-03-07 11:00:00', endTime: '2026-03-07 11:00:00' }]).minutes).toBe(0)
    expect(firstLoopFromLogs([])).toBeNull()
  })

  const api = (data) => async () => ({ data })
  it.each([
    [
      'habit without a streak reports 1 day',
      'habit',
      { habitCheckin: { getDateStatus: api([{ checked: true, streak: 0 }]) } },
      { done: true, metric: '1' },
    ],
    [
      'habit keyed by id',
      'habit',
      { habitCheckin: { getDateStatus: api({ h1: { checked: true, streak: 4 } }) } },
      { done: true, metric: '4' },
    ],
    ['habit not checked', 'habit', { habitCheckin: { getDateStatus: api({ checked: false }) } }, { done: false }],
    [
      'learning with records',
      'learning',
      { learningItem: { listBySeries: api({ records: [1, 2] }) } },
      { done: true, metric: '2' },
    ],
    ['goal with action items', 'goal', { goal: { get: api({ completedTaskCount: 2 }) } }, { done: true, metric: '2' }],
    ['goal with progress only', 'goal', { goal: { get: api({ progress: 10 }) } }, { done: true, metric: '' }],
    ['a failing request', 'goal', { goal: { get: async () => Promise.reject(new Error('x')) } }, { done: false }],
  ])('%s', async (_n, kind, apis, result) => {
    expect(await resolveFirstLoopStatus(kind, 'h1', apis, '2026-03-07')).toEqual(result)
  })
})
