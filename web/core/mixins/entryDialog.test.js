import { beforeEach, describe, expect, test, vi } from 'vitest'
import { deferred, host } from './testing/fakes.js'
import { useEntryDialog } from './entryDialog.js'
import { showToast } from '@/core/request/toast.js'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))

beforeEach(() => vi.clearAllMocks())

const dialog = () => host(() => useEntryDialog())[1]

describe('opening on a loaded record', () => {
  test.each([
    { mode: 'add', readonly: false },
    { mode: 'view', readonly: true },
  ])('$mode: the answer passes through prepare and the dialog shows', async ({ mode, readonly }) => {
    const entry = dialog()
    const opened = await entry.open(
      mode,
      async () => ({ data: { id: '1' } }),
      (r) => ({ ...r, filled: true }),
    )
    expect(opened).toBe(true)
    expect(entry.record.value).toEqual({ id: '1', filled: true })
    expect([entry.mode.value, entry.readonly.value, entry.visible.value]).toEqual([mode, readonly, true])
  })

  test('a failed load leaves the dialog closed and its record as it was', async () => {
    const entry = dialog()
    entry.record.value = { id: 'old' }
    const prepare = vi.fn()
    expect(await entry.open('modify', () => Promise.reject(new Error('404')), prepare)).toBe(false)
    expect(prepare).not.toHaveBeenCalled()
    expect([entry.visible.value, entry.record.value]).toEqual([false, { id: 'old' }])
  })
})

describe('submitting', () => {
  test.each([
    { successText: '已保存', toasts: [['success', '已保存']] },
    { successText: () => '已更新', toasts: [['success', '已更新']] },
    { successText: '', toasts: [] },
  ])('text $successText: closes, then hands the answer on', async ({ successText, toasts }) => {
    const entry = dialog()
    entry.show()
    const after = vi.fn(() => expect(entry.visible.value).toBe(false))
    await entry.submit(async () => ({ data: { id: 'saved' } }), successText, after)
    expect(after).toHaveBeenCalledWith({ data: { id: 'saved' } })
    expect(showToast.mock.calls).toEqual(toasts)
    expect(entry.saving.value).toBe(false)
  })

  test('a failed write keeps the dialog open and says nothing of its own', async () => {
    const entry = dialog()
    entry.show()
    const after = vi.fn()
    await entry.submit(() => Promise.reject(new Error('400')), '已保存', after)
    expect([entry.visible.value, entry.saving.value]).toEqual([true, false])
    expect(after).not.toHaveBeenCalled()
    expect(showToast).not.toHaveBeenCalled()
  })

  test('a second submit while one runs sends nothing', async () => {
    const entry = dialog()
    const pending = deferred()
    const write = vi.fn(() => pending.promise)
    const first = entry.submit(write, '', () => {})
    await entry.submit(write, '', () => {})
    expect(write).toHaveBeenCalledTimes(1)
    pending.resolve({})
    await first
    expect(entry.saving.value).toBe(false)
  })
})
