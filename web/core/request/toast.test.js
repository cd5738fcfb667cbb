import { describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'

const shown = []
let closed = 0
vi.mock('element-plus', () => {
  const ElMessage = (options) => shown.push(options.message)
  ElMessage.closeAll = () => {
    closed += 1
  }
  return { ElMessage }
})

const { showToast } = await import('./toast.js')

describe('one message at a time', () => {
  it('closes what is shown and shows only the newest of a burst, after the next render', async () => {
    showToast('info', '修改成功')
    showToast('info', '已完成 2 条')
    // the closed message still counts as shown until the render: nothing new yet
    expect(shown).toEqual([])
    expect(closed).toBe(2)
    await nextTick()
    expect(shown).toEqual(['已完成 2 条'])
    showToast('error', '失败')
    await nextTick()
    expect(shown).toEqual(['已完成 2 条', '失败'])
  })
})
