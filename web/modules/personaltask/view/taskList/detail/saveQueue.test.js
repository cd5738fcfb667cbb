import { describe, expect, it, vi } from 'vitest'
import { createSaveQueue, LOAD_FAILED_TEXT } from './saveQueue.js'

const tick = () => new Promise((resolve) => setTimeout(resolve, 0))

// A service holding one record; `gate` holds a request until released so tests can overlap them.
function fakeService(initial) {
  let record = { ...initial }
  const gates = []
  const hold = () => new Promise((resolve) => gates.push(resolve))
  const service = {
    held: false,
    get: vi.fn(async () => {
      if (service.held) await hold()
      return { data: { ...record } }
    }),
    modify: vi.fn(async (sent) => {
      if (service.held) await hold()
      if (service.refuse) {
        const error = new Error('Request failed with status code 400')
        error.response = { data: { message: service.refuse } }
        throw error
      }
      record = { ...sent }
    }),
    /** Lets every held request and every later one through. */
    release: () => {
      service.held = false
      gates.splice(0).forEach((resume) => resume())
    },
    get record() {
      return record
    },
  }
  return service
}

const TASK = { id: 't1', name: '评审会', remark: '', status: 'TO_DO', priority: '' }

describe('createSaveQueue', () => {
  it.each([
    [
      'name then remark while the first is in flight',
      [{ name: '新名字' }, { remark: '带上周报' }],
      { name: '新名字', remark: '带上周报' },
    ],
    ['the same field twice keeps the later value', [{ name: '一' }, { name: '二' }], { name: '二' }],
    [
      'three edits of three fields',
      [{ name: 'A' }, { remark: 'B' }, { longTermFlag: 'YES' }],
      { name: 'A', remark: 'B', longTermFlag: 'YES' },
    ],
  ])('%s: no edit is lost', async (_, edits, expected) => {
    const service = fakeService(TASK)
    service.held = true
    const queue = createSaveQueue(service)
    const saves = edits.map((fields) => queue.saveFields('t1', fields))
    expect(queue.idle).toBe(false)
    await tick()
    // only the first save has started: the second waits for the first to finish
    expect(service.get).toHaveBeenCalledTimes(1)
    expect(service.modify).not.toHaveBeenCalled()
    service.release()
    await Promise.all(saves)
    expect(service.record).toMatchObject({ ...TASK, ...expected })
    expect(service.modify).toHaveBeenCalledTimes(edits.length)
    expect(queue.idle).toBe(true)
  })

  it('a refused save rejects with the service message, and the next save still runs on the fresh record', async () => {
    const service = fakeService(TASK)
    const queue = createSaveQueue(service)
    service.refuse = '名称已存在'
    const failed = queue.saveFields('t1', { name: '重复' })
    await expect(failed).rejects.toMatchObject({ response: { data: { message: '名称已存在' } } })
    service.refuse = ''
    await expect(queue.saveFields('t1', { remark: '照常' })).resolves.toMatchObject({ name: '评审会', remark: '照常' })
    expect(service.record.name).toBe('评审会')
  })

  it('a task the service no longer answers fails with the load text and sends nothing', async () => {
    const queue = createSaveQueue({ get: async () => ({ data: null }), modify: vi.fn() })
    await expect(queue.saveFields('gone', { name: 'x' })).rejects.toThrow(LOAD_FAILED_TEXT)
  })

  it('one-field requests wait for the whole-record saves before them, so no old value is written back', async () => {
    const service = fakeService(TASK)
    service.held = true
    const queue = createSaveQueue(service)
    const order = []
    const rename = queue.saveFields('t1', { name: '改名' }).then(() => order.push('rename'))
    const status = queue.run(async () => {
      order.push('status sent')
      service.record.status = 'COMPLETED'
    })
    await tick()
    expect(order).toEqual([])
    service.release()
    await Promise.all([rename, status])
    expect(order).toEqual(['rename', 'status sent'])
    expect(service.record).toMatchObject({ name: '改名', status: 'COMPLETED' })
  })

  it('an edit whose card closed still saves, and its outcome goes to the released listener', async () => {
    const service = fakeService(TASK)
    service.held = true
    const onReleased = vi.fn()
    const queue = createSaveQueue({ get: service.get, modify: service.modify, onReleased })
    const card = {}
    const kept = queue.saveFields('t1', { name: '关闭前输入' }, { owner: card })
    const other = {}
    const alive = queue.saveFields('t1', { remark: '另一张卡' }, { owner: other })
    queue.release(card)
    service.release()
    await Promise.all([kept, alive])
    expect(service.record).toMatchObject({ name: '关闭前输入', remark: '另一张卡' })
    expect(onReleased).toHaveBeenCalledTimes(1)
    expect(onReleased).toHaveBeenCalledWith({ taskId: 't1', ok: true, error: undefined })

    service.refuse = '已被删除'
    await expect(queue.saveFields('t1', { name: 'x' }, { owner: card })).rejects.toThrow()
    await tick()
    expect(onReleased).toHaveBeenLastCalledWith(expect.objectContaining({ taskId: 't1', ok: false }))
  })
})
