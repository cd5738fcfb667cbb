import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { nextTick } from 'vue'
import { checkTimeOverlap, describeOverlapLog, formatOverlapRange, OVERLAP_QUERY_LIMIT_MS } from './overlap.js'
import TimeOverlapConfirmDialog from './TimeOverlapConfirmDialog.vue'

const LOG = { id: 'mine', startTime: '2024-05-01 09:00:00', endTime: '2024-05-01 10:00:00' }
const other = (id) => ({ id, startTime: '2024-05-01 09:30:00', endTime: '2024-05-01 10:30:00' })

describe('checkTimeOverlap', () => {
  let warn
  beforeEach(() => {
    warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
  })
  afterEach(() => {
    vi.useRealTimers()
    warn.mockRestore()
  })

  it('asks quietly for the log’s own interval and leaves the log itself out', async () => {
    const listWithScope = vi.fn().mockResolvedValue({ data: [other('a'), null, { ...LOG }, other('b')] })
    expect(await checkTimeOverlap(LOG, { listWithScope })).toEqual([other('a'), other('b')])
    expect(listWithScope).toHaveBeenCalledWith(LOG.startTime, LOG.endTime, { silent: true })
  })

  it.each([
    ['a bare list', [other('a')], [other('a')]],
    ['an envelope', { data: [other('a')] }, [other('a')]],
    ['neither', { data: { rows: [] } }, []],
  ])('reads %s', async (_, answer, expected) => {
    expect(await checkTimeOverlap({ ...LOG, id: '' }, { listWithScope: async () => answer })).toEqual(expected)
  })

  it('compares a new log with every listed log', async () => {
    const rows = [{ ...LOG }, other('b')]
    expect(
      await checkTimeOverlap({ startTime: LOG.startTime, endTime: LOG.endTime }, { listWithScope: async () => rows }),
    ).toEqual(rows)
  })

  it.each([
    ['no log', null, { listWithScope: vi.fn() }],
    ['no start', { ...LOG, startTime: '' }, { listWithScope: vi.fn() }],
    ['no end', { ...LOG, endTime: null }, { listWithScope: vi.fn() }],
    ['no operation', LOG, {}],
  ])('answers [] without a request for %s', async (_, log, api) => {
    expect(await checkTimeOverlap(log, api)).toEqual([])
    if (api.listWithScope) expect(api.listWithScope).not.toHaveBeenCalled()
  })

  it.each([
    ['a rejection', () => Promise.reject(new Error('500'))],
    [
      'a throw',
      () => {
        throw new Error('bad')
      },
    ],
  ])('answers [] and warns on %s', async (_, listWithScope) => {
    expect(await checkTimeOverlap(LOG, { listWithScope })).toEqual([])
    expect(warn).toHaveBeenCalledWith('[taskLog] 重叠查询失败，按当前区间继续保存', expect.any(Error))
  })

  it('gives up after 8000 ms of silence by itself', async () => {
    vi.useFakeTimers()
    const never = new Promise(() => {})
    let settled = null
    checkTimeOverlap(LOG, { listWithScope: () => never }).then((rows) => {
      settled = rows
    })
    await vi.advanceTimersByTimeAsync(OVERLAP_QUERY_LIMIT_MS - 1)
    expect(settled).toBeNull()
    await vi.advanceTimersByTimeAsync(1)
    expect(settled).toEqual([])
    expect(warn).toHaveBeenCalledTimes(1)
  })

  it('takes an answer that comes just inside the limit', async () => {
    vi.useFakeTimers()
    const late = new Promise((resolve) => setTimeout(() => resolve([other('a')]), OVERLAP_QUERY_LIMIT_MS - 10))
    const result = checkTimeOverlap(LOG, { listWithScope: () => late })
    await vi.advanceTimersByTimeAsync(OVERLAP_QUERY_LIMIT_MS)
    expect(await result).toEqual([other('a')])
  })
})

describe('overlap list lines', () => {
  it.each([
    [{ startTime: '2024-05-01 09:00:00', endTime: '2024-05-01 10:30:00' }, '2024-05-01 09:00 → 2024-05-01 10:30'],
    [{ startTime: '2024-05-01 09:00:00' }, ''],
    [null, ''],
  ])('range of %o', (log, text) => {
    expect(formatOverlapRange(log)).toBe(text)
  })

  const sixty = '一二三四五六七八九十'.repeat(6)
  it.each([
    [{ taskIdName: '周报', categoryName: '工作', progress: sixty }, `周报 · 工作 · ${sixty.slice(0, 40)}`],
    [{ categoryName: '学习' }, '学习'],
    [{ taskIdName: '', categoryName: null, progress: '' }, '未关联任务 / 未分类'],
    [null, ''],
  ])('description of %o', (log, text) => {
    expect(describeOverlapLog(log)).toBe(text)
  })
})

describe('TimeOverlapConfirmDialog', () => {
  const logs = [
    { id: '1', startTime: '2024-05-01 09:00:00', endTime: '2024-05-01 10:00:00', taskIdName: '<b>周报</b>' },
    { id: '2', startTime: '2024-05-01 11:00:00', endTime: '2024-05-01 12:00:00' },
    { id: '3', startTime: '2024-05-01 13:00:00', endTime: '2024-05-01 14:00:00' },
  ]
  const open = (props) =>
    mount(TimeOverlapConfirmDialog, { props: { modelValue: true, ...props }, attachTo: document.body })

  it('counts, numbers and describes the logs as text', async () => {
    const w = open({ logs })
    await nextTick()
    const body = document.body
    expect(body.querySelector('.time-overlap-dialog__badge').textContent).toBe('3 条')
    expect(body.querySelector('.time-overlap-dialog__hint').textContent).toContain('检测到 3 条日志')
    const items = [...body.querySelectorAll('.time-overlap-dialog__item')]
    expect(items.map((li) => li.querySelector('.time-overlap-dialog__index').textContent)).toEqual(['1', '2', '3'])
    expect(items[0].querySelector('.time-overlap-dialog__desc').textContent).toBe('<b>周报</b>')
    expect(items[0].querySelector('b')).toBeNull()
    expect(body.querySelector('.el-dialog__headerbtn')).toBeNull()
    w.unmount()
  })

  it.each([
    ['.time-overlap-dialog__cancel', 'cancel'],
    ['.time-overlap-dialog__modify', 'modify'],
    ['.time-overlap-dialog__ignore', 'ignore'],
  ])('%s hides the dialog, then answers %s', async (selector, event) => {
    const w = open({ logs })
    await nextTick()
    document.body.querySelector(selector).click()
    expect(w.emitted('update:modelValue')).toEqual([[false]])
    expect(Object.keys(w.emitted()).filter((k) => ['cancel', 'modify', 'ignore'].includes(k))).toEqual([event])
    w.unmount()
  })

  it('says so when there is nothing to list', async () => {
    const w = open({ logs: [] })
    await nextTick()
    expect(document.body.querySelector('.time-overlap-dialog__empty').textContent).toBe('暂无重叠日志，可以放心保存。')
    w.unmount()
  })
})
