import { describe, it, expect, vi, afterEach } from 'vitest'
import { ElMessageBox } from 'element-plus'
import { confirm, confirmed, confirmThen } from './feedback.js'
import { showToast } from '@/core/request/toast.js'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))

afterEach(() => {
  vi.restoreAllMocks()
  vi.mocked(showToast).mockClear()
})

describe('the confirmation box', () => {
  it.each([
    ['no options: a warning titled 确认', undefined, '确认', { type: 'warning' }],
    ['a title of its own', { title: '确认删除' }, '确认删除', { type: 'warning' }],
    [
      'buttons pass through, the title does not',
      { title: '结束记录', confirmButtonText: '确认结束', cancelButtonText: '继续记录' },
      '结束记录',
      { type: 'warning', confirmButtonText: '确认结束', cancelButtonText: '继续记录' },
    ],
    [
      'a caller may change the type',
      { type: 'info', distinguishCancelAndClose: true },
      '确认',
      { type: 'info', distinguishCancelAndClose: true },
    ],
  ])('%s', async (_, options, title, boxOptions) => {
    const box = vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm')
    await confirm('继续吗？', options)
    expect(box).toHaveBeenCalledWith('继续吗？', title, boxOptions)
  })

  it.each([
    ['confirm', true],
    ['cancel', false],
    ['close', false],
  ])('%s answers %s', async (action, answer) => {
    vi.spyOn(ElMessageBox, 'confirm').mockImplementation(() =>
      action === 'confirm' ? Promise.resolve(action) : Promise.reject(action),
    )
    await expect(confirmed('继续吗？', { title: '提示' })).resolves.toBe(answer)
  })

  it('confirm rejects with the reason of a cancel, so callers can tell cancel from close', async () => {
    vi.spyOn(ElMessageBox, 'confirm').mockRejectedValue('close')
    await expect(confirm('继续吗？')).rejects.toBe('close')
  })
})

describe('the confirmed action', () => {
  it.each([
    ['confirmed and sent', 'confirm', true, true, true, []],
    ['confirmed, refused by the service', 'confirm', false, true, false, []],
    ['dismissed', 'cancel', true, false, false, [['info', '已取消']]],
    ['closed', 'close', true, false, false, [['info', '已取消']]],
  ])('%s', async (_, action, succeeds, sent, answer, toasts) => {
    vi.spyOn(ElMessageBox, 'confirm').mockImplementation(() =>
      action === 'confirm' ? Promise.resolve(action) : Promise.reject(action),
    )
    const request = vi.fn(() => (succeeds ? Promise.resolve() : Promise.reject(new Error('500'))))
    await expect(confirmThen('移除吗？', request)).resolves.toBe(answer)
    expect(request).toHaveBeenCalledTimes(sent ? 1 : 0)
    expect(vi.mocked(showToast).mock.calls).toEqual(toasts)
  })

  it('asks with the options given, as the box does', async () => {
    const box = vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm')
    await confirmThen('全部已读吗？', async () => {}, { title: '提示', confirmButtonText: '确定' })
    expect(box).toHaveBeenCalledWith('全部已读吗？', '提示', { type: 'warning', confirmButtonText: '确定' })
  })
})
