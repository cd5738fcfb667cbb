import { afterEach, describe, expect, it, vi } from 'vitest'
import { createApp, defineComponent, h, KeepAlive, nextTick, onMounted, shallowRef } from 'vue'
import { usePageLoad } from './usePageLoad.js'
import { serviceWatch } from '../request/serviceState.js'

// A page that loads one part on mount through usePageLoad, from answers the test scripts: each
// load takes the next entry of `script` ('ok' or 'fail').
function pageWith(script, calls) {
  return defineComponent({
    name: 'Loading',
    setup() {
      const { load } = usePageLoad({ reload: () => run() })
      function run() {
        calls.push('load')
        const outcome = script.shift() ?? 'ok'
        return load('rows', () => (outcome === 'ok' ? Promise.resolve([]) : Promise.reject(new Error('down'))))
      }
      onMounted(run)
      return () => h('div', 'page')
    },
  })
}
const Other = defineComponent({ name: 'Other', render: () => h('div', 'other') })

let app = null
async function mountTabs(page) {
  const shown = shallowRef(page)
  const root = document.createElement('div')
  document.body.appendChild(root)
  app = createApp({ setup: () => () => h(KeepAlive, null, [h(shown.value)]) })
  app.mount(root)
  await settle()
  return async (next) => {
    shown.value = next
    await settle()
  }
}
const settle = async () => {
  for (let i = 0; i < 5; i += 1) await nextTick()
}
const serviceBack = async () => {
  serviceWatch.noteOutage()
  serviceWatch.noteAnswer()
  await settle()
}

afterEach(() => {
  app?.unmount()
  app = null
})

describe('a page whose load failed', () => {
  it.each([
    ['loads again when it is shown again', ['fail'], 'show again', ['load', 'load']],
    ['loads again when the service answers again', ['fail'], 'service back', ['load', 'load']],
    ['is left alone when its load succeeded, service back', ['ok'], 'service back', ['load']],
  ])('%s', async (_, script, event, expected) => {
    const calls = []
    const Page = pageWith(script, calls)
    const show = await mountTabs(Page)
    if (event === 'show again') {
      await show(Other)
      await show(Page)
    } else await serviceBack()
    expect(calls).toEqual(expected)
  })

  it('stops trying once a reload succeeds, and hears nothing after it is gone', async () => {
    const calls = []
    const Page = pageWith(['fail', 'ok'], calls)
    await mountTabs(Page)
    await serviceBack()
    await serviceBack()
    expect(calls).toEqual(['load', 'load'])

    const failing = pageWith(['fail'], calls)
    app.unmount()
    app = null
    calls.length = 0
    await mountTabs(failing)
    app.unmount()
    app = null
    await serviceBack()
    expect(calls).toEqual(['load'])
  })
})

// A page that shows rows loaded through usePageLoad; every load waits for the test to answer it.
function keptPage(seen) {
  return defineComponent({
    name: 'Kept',
    setup() {
      const { load, loading, failed } = usePageLoad({ reload: () => run() })
      const rows = shallowRef(['stale'])
      function run() {
        return load(
          'rows',
          (current) =>
            new Promise((resolve, reject) => seen.answers.push({ resolve, reject })).then((answer) => {
              if (current()) rows.value = answer
            }),
          '加载失败：',
          () => (rows.value = []),
        )
      }
      seen.state = { rows, loading, failed }
      onMounted(run)
      return () => h('div', 'kept')
    },
  })
}

describe('a kept page that loaded well, shown again', () => {
  async function shownAgain() {
    const seen = { answers: [] }
    const Page = keptPage(seen)
    const show = await mountTabs(Page)
    seen.answers.shift().resolve(['first'])
    await settle()
    await show(Other)
    await show(Page)
    return { seen, show, Page }
  }

  it('asks again without a busy flag and shows the rows it had until the answer', async () => {
    const { seen } = await shownAgain()
    expect(seen.answers).toHaveLength(1)
    expect(seen.state.loading.rows).toBe(false)
    expect(seen.state.rows.value).toEqual(['first'])
    seen.answers.shift().resolve(['second'])
    await settle()
    expect(seen.state.rows.value).toEqual(['second'])
  })

  it('keeps its rows when the quiet load fails', async () => {
    const { seen } = await shownAgain()
    seen.answers.shift().reject(new Error('down'))
    await settle()
    expect(seen.state.rows.value).toEqual(['first'])
    expect(seen.state.failed.rows).toBe(false)
  })

  it('drops an answer that comes after the user left it again', async () => {
    const { seen, show } = await shownAgain()
    await show(Other)
    seen.answers.shift().resolve(['late'])
    await settle()
    expect(seen.state.rows.value).toEqual(['first'])
  })
})

describe('a page that keeps failing while the service answers other requests', () => {
  afterEach(() => vi.useRealTimers())

  // The service counts as back every `everyMs` for `forMs`; answers when the page loaded, in ms.
  async function backOften(script, { everyMs = 100, forMs }) {
    vi.useFakeTimers()
    const calls = []
    const at = []
    const started = Date.now()
    await mountTabs(pageWith(script, { push: (c) => (calls.push(c), at.push(Date.now() - started)) }))
    for (let t = 0; t < forMs; t += everyMs) {
      await serviceBack()
      await vi.advanceTimersByTimeAsync(everyMs)
    }
    return at
  }

  it.each([
    // the first reload at once, then after 1 s, 2 s and 4 s: not at every answer of the service
    ['asks again after a growing wait', ['fail', 'fail', 'fail', 'fail', 'fail'], 8000, [0, 0, 1000, 3000, 7000]],
    // once a reload succeeded, the page is left alone
    ['stops once a reload succeeded', ['fail', 'fail', 'ok'], 8000, [0, 0, 1000]],
  ])('%s', async (_, script, forMs, expected) => {
    expect(await backOften(script, { forMs })).toEqual(expected)
  })

  it('leaves no wait behind when the page is gone', async () => {
    vi.useFakeTimers()
    const calls = []
    await mountTabs(pageWith(['fail', 'fail'], calls))
    await serviceBack()
    await serviceBack() // waits 1 s
    expect(calls).toHaveLength(2)
    expect(vi.getTimerCount()).toBe(1)
    app.unmount()
    app = null
    expect(vi.getTimerCount()).toBe(0)
    await vi.advanceTimersByTimeAsync(60_000)
    expect(calls).toHaveLength(2)
  })
})
