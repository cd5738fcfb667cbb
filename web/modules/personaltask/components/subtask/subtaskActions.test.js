import { describe, expect, it, vi } from 'vitest'
import { applySchedule, setSubtaskDone } from './subtaskActions.js'
import { showToast } from '@/core/request/toast.js'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))

describe('setSubtaskDone', () => {
  it.each([
    [true, 'TO_DO', 'COMPLETED', '标记完成失败，请重试'],
    [false, 'COMPLETED', 'TO_DO', '恢复为待办失败，请重试'],
  ])(
    'checked %s: shows %s → %s at once, and puts it back with a message when refused',
    async (checked, before, after, failure) => {
      const row = { status: before }
      const api = { changeStatus: vi.fn().mockResolvedValue({}) }
      const pending = setSubtaskDone(api, 'c1', row, checked)
      expect(row.status).toBe(after)
      expect(await pending).toBe(true)
      expect(api.changeStatus).toHaveBeenCalledWith('c1', after)

      const refused = { status: before }
      api.changeStatus.mockRejectedValueOnce(new Error('down'))
      expect(await setSubtaskDone(api, 'c1', refused, checked)).toBe(false)
      expect(refused.status).toBe(before)
      expect(showToast).toHaveBeenLastCalledWith('error', failure)
    },
  )
})

describe('applySchedule', () => {
  it('takes the answered dates, empty when missing, and the status only when there is one', () => {
    const row = { startTime: 'a', endTime: 'b', status: 'TO_DO' }
    applySchedule(row, { startTime: '2026-12-16 09:00:00', endTime: null, status: '' })
    expect(row).toEqual({ startTime: '2026-12-16 09:00:00', endTime: '', status: 'TO_DO' })
    applySchedule(row, { startTime: '', endTime: '2026-12-17 00:00:00', status: 'COMPLETED' })
    expect(row).toEqual({ startTime: '', endTime: '2026-12-17 00:00:00', status: 'COMPLETED' })
  })
})
