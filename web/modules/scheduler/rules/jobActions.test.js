import { beforeEach, describe, expect, it, vi } from 'vitest'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))
const { ElMessageBox } = await import('element-plus')
const box = vi.spyOn(ElMessageBox, 'confirm')
const { showToast } = await import('@/core/request/toast.js')
const { runJobAction } = await import('./jobActions.js')

function fakeApi(fail = false) {
  const calls = []
  const answer =
    (name) =>
    (...args) => {
      calls.push([name, ...args])
      return fail ? Promise.reject(new Error('500')) : Promise.resolve({ data: null, message: 'ok' })
    }
  return {
    calls,
    api: Object.fromEntries(['pause', 'resume', 'execute', 'pauseAll', 'resumeAll'].map((n) => [n, answer(n)])),
  }
}

beforeEach(() => {
  box.mockReset()
  vi.mocked(showToast).mockReset()
})

describe('scheduled-job actions: question, request, reload', () => {
  it.each([
    ['pause', '是否确认暂停？', ['pause', 'sj-1'], true],
    ['resume', '是否确认恢复？', ['resume', 'sj-1'], true],
    ['execute', '是否立即执行一次该任务?', ['execute', 'sj-1'], false],
    ['pauseAll', '是否确认暂停全部', ['pauseAll'], true],
    ['resumeAll', '是否确认恢复全部?', ['resumeAll'], true],
  ])('%s asks "%s", sends %j and reloads: %s', async (action, question, request, reloads) => {
    box.mockResolvedValue()
    const { api, calls } = fakeApi()
    const reload = vi.fn()
    await expect(runJobAction(action, { api, row: { id: 'sj-1' }, reload })).resolves.toBe(true)
    expect(box.mock.calls[0][0]).toBe(question)
    expect(calls).toEqual([request])
    expect(reload).toHaveBeenCalledTimes(reloads ? 1 : 0)
  })

  it.each(['pause', 'resumeAll', 'execute'])('%s dismissed: "已取消", nothing sent, no reload', async (action) => {
    box.mockRejectedValue('cancel')
    const { api, calls } = fakeApi()
    const reload = vi.fn()
    await expect(runJobAction(action, { api, row: { id: 'sj-1' }, reload })).resolves.toBe(false)
    expect(calls).toEqual([])
    expect(reload).not.toHaveBeenCalled()
    expect(showToast).toHaveBeenCalledWith('info', '已取消')
  })

  it.each(['pause', 'pauseAll'])('%s refused by the service: the list keeps its rows (no reload)', async (action) => {
    box.mockResolvedValue()
    const { api, calls } = fakeApi(true)
    const reload = vi.fn()
    await expect(runJobAction(action, { api, row: { id: 'sj-1' }, reload })).resolves.toBe(false)
    expect(calls).toHaveLength(1)
    expect(reload).not.toHaveBeenCalled()
  })
})
