import { describe, expect, test, vi } from 'vitest'
import {
  isNamedSubtask,
  subtaskDateLabel,
  subtaskIndent,
  subtaskSummary,
  untouchedRows,
  visibleChildren,
} from './subtaskRules.js'
import { cleanupPlaceholders, createSubtask } from './subtaskActions.js'

describe('subtask rules', () => {
  test.each([
    ['写提纲', true],
    ['  写提纲 ', true],
    ['未命名子任务', false],
    [' 未命名子任务 ', false],
    ['   ', false],
    [null, false],
  ])('named %j → %s', (name, named) => {
    expect(isNamedSubtask(name)).toBe(named)
  })

  test.each([
    [-1, 0],
    [0, 0],
    [1, 16],
    [5, 80],
    [6, 80],
    [undefined, 0],
  ])('indent of depth %s is %s px', (depth, px) => {
    expect(subtaskIndent(depth)).toBe(px)
  })

  const today = new Date(2026, 11, 14, 23, 30)
  test.each([
    ['2026-12-14 00:00:00', '今天'],
    ['2026-12-15 09:00:00', '明天'],
    ['2026-12-13', '昨天'],
    ['2026-12-16 00:00:00', '12月16日'],
    ['2027-01-05 00:00:00', '1月5日'],
    ['2026-02-30 00:00:00', ''],
    ['2026/12/14', ''],
    ['', ''],
    [null, ''],
  ])('date label of %j', (start, label) => {
    expect(subtaskDateLabel(start, today)).toBe(label)
  })

  test('a level lists children without the composer rows and counts both once', () => {
    const children = [
      { id: 'a', status: 'COMPLETED' },
      { id: 'b', status: 'CANCELED' },
      { id: 'c', status: 'TO_DO' },
    ]
    expect(visibleChildren(children, ['c', 'n1']).map((c) => c.id)).toEqual(['a', 'b'])
    expect(subtaskSummary(children.slice(1), ['n1'])).toEqual({ total: 3, done: 1 })
    expect(subtaskSummary(children, ['c', 'n1'])).toEqual({ total: 4, done: 2 })
  })

  const row = (over) => ({
    id: 'r',
    named: false,
    dateTouched: false,
    opened: false,
    submitting: false,
    draft: '',
    ...over,
  })
  test.each([
    ['untouched', row(), true],
    ['only spaces typed', row({ draft: '   ' }), true],
    ['named', row({ named: true }), false],
    ['date set', row({ dateTouched: true }), false],
    ['opened', row({ opened: true }), false],
    ['being saved', row({ submitting: true }), false],
    ['text typed but not saved', row({ draft: '草稿' }), false],
  ])('clean-up takes a row that is %s: %s', (_name, r, taken) => {
    expect(untouchedRows([r])).toEqual(taken ? [r] : [])
  })
})

describe('subtask actions', () => {
  test('a new subtask is the template named with the placeholder for today, its status from the times', async () => {
    const api = {
      init: vi.fn(async () => ({ data: { priority: 'MEDIUM', name: '' } })),
      add: vi.fn(async () => ({ data: { id: 'n1' } })),
    }
    const out = await createSubtask(api, 'p1', new Date(2026, 11, 14, 10, 0))
    const fields = {
      name: '未命名子任务',
      parentId: 'p1',
      startTime: '2026-12-14 00:00:00',
      endTime: '2026-12-14 23:59:59',
      status: 'IN_PROGRESS',
    }
    expect(api.add).toHaveBeenCalledWith({ priority: 'MEDIUM', ...fields })
    expect(out).toEqual({
      id: 'n1',
      name: fields.name,
      startTime: fields.startTime,
      endTime: fields.endTime,
      status: 'IN_PROGRESS',
    })
    api.add.mockResolvedValueOnce({ data: {} })
    await expect(createSubtask(api, 'p1')).rejects.toThrow('新增子任务未返回标识')
  })

  test('clean-up deletes an untouched row only while the service still calls it the placeholder, ignores failures and answers what it deleted', async () => {
    const stored = { a: '未命名子任务', b: '在别处改了名', d: '未命名子任务' }
    const api = {
      get: vi.fn(async (id) => {
        if (id === 'c') throw new Error('gone')
        return { data: { id, name: stored[id] } }
      }),
      remove: vi.fn(async (id) => {
        if (id === 'd') throw new Error('refused')
      }),
    }
    const rows = ['a', 'b', 'c', 'd'].map((id) => ({
      id,
      named: false,
      dateTouched: false,
      opened: false,
      submitting: false,
      draft: '',
    }))
    rows.push({ id: 'e', named: true, draft: '已命名' })
    await expect(cleanupPlaceholders(api, rows)).resolves.toEqual(['a'])
    expect(api.get.mock.calls.map((c) => c[0])).toEqual(['a', 'b', 'c', 'd'])
    expect(api.remove.mock.calls.map((c) => c[0])).toEqual(['a', 'd'])
  })
})
