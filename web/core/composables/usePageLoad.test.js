import { describe, expect, it, vi } from 'vitest'
import { usePageLoad } from './usePageLoad.js'

const failing = (message) => () => Promise.reject(message === undefined ? {} : new Error(message))

describe('usePageLoad', () => {
  it('keeps the flag of a load on while it runs and answers its value', async () => {
    const { loading, load, error } = usePageLoad()
    let finish
    const pending = load('trend', () => new Promise((resolve) => (finish = resolve)), '加载失败：')
    expect(loading.trend).toBe(true)
    finish({ data: [1] })
    await expect(pending).resolves.toEqual({ data: [1] })
    expect(loading.trend).toBe(false)
    expect(error.value).toBe('')
  })

  it.each([
    ['a failure text shows with the message', '加载趋势数据失败：', 'boom', '加载趋势数据失败：boom'],
    ['a failure without a message says so', '获取留存数据失败：', undefined, '获取留存数据失败：未知错误'],
    ['a failure without a text stays silent', '', 'boom', ''],
  ])('%s', async (_, failText, message, shown) => {
    const { loading, load, error } = usePageLoad()
    const onFail = vi.fn()
    await expect(load('part', failing(message), failText, onFail)).resolves.toBeUndefined()
    expect(onFail).toHaveBeenCalledTimes(1)
    expect(error.value).toBe(shown)
    expect(loading.part).toBe(false)
  })

  it('lets the last failure win and leaves it when a silent part fails after it', async () => {
    const { load, error } = usePageLoad()
    await load('a', failing('first'), 'A：')
    await load('b', failing('second'), 'B：')
    await load('c', failing('third'))
    expect(error.value).toBe('B：second')
  })

  it('runs the failure callback before the error shows', async () => {
    const { load, error } = usePageLoad()
    const seen = []
    await load('a', failing('x'), 'A：', () => seen.push(error.value))
    expect(seen).toEqual([''])
    expect(error.value).toBe('A：x')
  })

  it('counts a part as pending until its first answer or failure, and while a later load runs', async () => {
    const { loaded, pending, load } = usePageLoad()
    expect(pending('chart')).toBe(true)
    let finish
    const first = load('chart', () => new Promise((resolve) => (finish = resolve)))
    expect(loaded.chart).toBeFalsy()
    expect(pending('chart')).toBe(true)
    finish([])
    await first
    expect(loaded.chart).toBe(true)
    expect(pending('chart')).toBe(false)

    await load('other', failing('boom'))
    expect(loaded.other).toBe(true)
    expect(pending('other')).toBe(false)

    const again = load('chart', () => new Promise((resolve) => (finish = resolve)))
    expect(pending('chart')).toBe(true)
    expect(loaded.chart).toBe(true)
    finish([])
    await again
    expect(pending('chart')).toBe(false)
  })

  it('marks a part failed while its last load failed, until an answer clears it', async () => {
    const { failed, load } = usePageLoad()
    expect(failed.list).toBeFalsy()
    await load('list', failing('down'))
    expect(failed.list).toBe(true)
    await load('other', () => Promise.resolve([]))
    expect([failed.list, failed.other]).toEqual([true, false])
    await load('list', () => Promise.resolve([]))
    expect(failed.list).toBe(false)
  })

  it('keeps the mask of a part up until its newest load settles, in whichever order they answer', async () => {
    const { loading, failed, load } = usePageLoad()
    const answers = []
    const start = () => load('list', () => new Promise((resolve, reject) => answers.push({ resolve, reject })))
    const older = start()
    const newer = start()
    answers[0].reject(new Error('old'))
    await older
    expect([loading.list, failed.list]).toEqual([true, undefined])
    answers[1].resolve([])
    await newer
    expect([loading.list, failed.list]).toEqual([false, false])

    const first = start()
    const second = start()
    answers[3].resolve([])
    await second
    expect(loading.list).toBe(false)
    answers[2].reject(new Error('late'))
    await first
    expect([loading.list, failed.list]).toEqual([false, false])
  })
})

describe('what a page draws from its loads', () => {
  const ok = (value) => () => Promise.resolve(value)

  it.each([
    // [outcomes of the part's loads in order, answered after them]
    ['nothing asked yet', [], false],
    ['an answer', ['ok'], true],
    ['a failure', ['fail'], false],
    ['a failure after an answer', ['ok', 'fail'], false],
    ['an answer after a failure', ['fail', 'ok'], true],
  ])('a part counts as answered after %s', async (_, outcomes, expected) => {
    const { answered, load } = usePageLoad()
    for (const outcome of outcomes) await load('figures', outcome === 'ok' ? ok({}) : failing('down'))
    expect(Boolean(answered.figures)).toBe(expected)
  })

  it('is not answered while its first load is on its way', async () => {
    const { answered, load } = usePageLoad()
    let finish
    const first = load('goals', () => new Promise((resolve) => (finish = resolve)))
    expect(Boolean(answered.goals)).toBe(false)
    finish([])
    await first
    expect(answered.goals).toBe(true)
  })

  it('takes the failure alert away once a load succeeds and no part is failed any more', async () => {
    const { error, load } = usePageLoad()
    await load('trend', failing('down'), '获取趋势失败：')
    await load('detail', failing('down'), '获取明细失败：')
    await load('trend', ok([]))
    expect(error.value).toBe('获取明细失败：down')
    await load('detail', ok([]))
    expect(error.value).toBe('')
  })

  it('loads again only the parts that failed, with the one 重试', async () => {
    const reload = vi.fn()
    const { retry, load, failed } = usePageLoad({ reload })
    const asked = []
    let upcoming = 'ok'
    let archived = 'fail'
    const part = (key, outcome) => () => {
      asked.push(key)
      return outcome() === 'ok' ? Promise.resolve([]) : Promise.reject(new Error('down'))
    }
    await load(
      'upcoming',
      part('upcoming', () => upcoming),
    )
    await load(
      'archived',
      part('archived', () => archived),
    )
    asked.length = 0
    archived = 'ok'
    upcoming = 'fail'
    await retry()
    expect(asked).toEqual(['archived'])
    expect([failed.upcoming, failed.archived]).toEqual([false, false])
    expect(reload).not.toHaveBeenCalled()
  })
})
