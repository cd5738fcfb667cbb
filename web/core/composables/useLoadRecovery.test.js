import { afterEach, describe, expect, it, vi } from 'vitest'
import { createApp, defineComponent, h, KeepAlive, nextTick, onMounted, shallowRef } from 'vue'
import { usePageLoad } from './usePageLoad.js'
import { useEventSourceLoad } from './useEventSourceLoad.js'
import { serviceWatch } from '../request/serviceState.js'

// A page that loads its parts on mount through usePageLoad, from answers the test scripts: each load
// of a part takes the next entry of its script ('ok' or 'fail'; 'dead' fails every time; an ended
// script answers 'ok'). Parts load in the order given, so the first answers first. Each load of the
// part named `rows` is noted in `calls`.
function pageWith(script, calls) {
  const scripts = Array.isArray(script) ? { rows: script } : script
  return defineComponent({
    name: 'Loading',
    setup() {
      const { load } = usePageLoad({ reload: () => run() })
      const outcome = (key) => (scripts[key][0] === 'dead' ? 'fail' : (scripts[key].shift() ?? 'ok'))
      function loadPart(key) {
        if (key === 'rows') calls.push('load')
        const answer = outcome(key)
        return load(key, () => (answer === 'ok' ? Promise.resolve([]) : Promise.reject(new Error('down'))))
      }
      function run() {
        return Promise.all(Object.keys(scripts).map(loadPart))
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
  afterEach(() => vi.useRealTimers())

  it.each([
    ['loads again when it is shown again', ['fail'], 'show again', ['load', 'load']],
    ['loads again when the service answers again', ['fail'], 'service back', ['load', 'load']],
    ['is left alone when its load succeeded, service back', ['ok'], 'service back', ['load']],
  ])('%s', async (_, script, event, expected) => {
    vi.useFakeTimers()
    const calls = []
    const Page = pageWith(script, calls)
    const show = await mountTabs(Page)
    if (event === 'show again') {
      await show(Other)
      await show(Page)
    } else {
      await vi.advanceTimersByTimeAsync(5000) // an outage of a few seconds
      await serviceBack()
    }
    expect(calls).toEqual(expected)
  })

  it('stops trying once a reload succeeds, and hears nothing after it is gone', async () => {
    vi.useFakeTimers()
    const calls = []
    const Page = pageWith(['fail', 'ok'], calls)
    await mountTabs(Page)
    await vi.advanceTimersByTimeAsync(5000)
    await serviceBack()
    await vi.advanceTimersByTimeAsync(5000)
    await serviceBack()
    expect(calls).toEqual(['load', 'load'])

    const failing = pageWith(['fail'], calls)
    app.unmount()
    app = null
    calls.length = 0
    await mountTabs(failing)
    app.unmount()
    app = null
    await vi.advanceTimersByTimeAsync(5000)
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

  it('keeps its rows when the quiet load fails, and asks again quietly once the service is back', async () => {
    vi.useFakeTimers()
    const { seen } = await shownAgain()
    seen.answers.shift().reject(new Error('down'))
    await settle()
    expect(seen.state.rows.value).toEqual(['first'])
    expect(seen.state.failed.rows).toBe(false)

    await vi.advanceTimersByTimeAsync(5000)
    await serviceBack()
    expect(seen.answers).toHaveLength(1)
    expect(seen.state.loading.rows).toBe(false)
    expect(seen.state.rows.value).toEqual(['first'])
    seen.answers.shift().resolve(['after the outage'])
    await settle()
    expect(seen.state.rows.value).toEqual(['after the outage'])
    await serviceBack()
    expect(seen.answers).toHaveLength(0)
    vi.useRealTimers()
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

  // The service counts as back every `everyMs` for `forMs`; answers when the part `rows` was asked,
  // in ms from the first ask.
  async function backOften(script, { everyMs = 100, forMs }) {
    vi.useFakeTimers()
    const at = []
    const started = Date.now()
    await mountTabs(pageWith(script, { push: () => at.push(Date.now() - started) }))
    for (let t = 0; t < forMs; t += everyMs) {
      await serviceBack()
      await vi.advanceTimersByTimeAsync(everyMs)
    }
    return at
  }

  it.each([
    // one ask, then a wait of 1 s, 2 s, 4 s, 8 s after each failure: not at every answer of the service
    ['asks once, then after a growing wait', ['dead'], 16000, [0, 1000, 3000, 7000, 15000]],
    // the part that answers (first) does not start the waits again while the dead one is failed
    [
      'waits the same while another part of it answers',
      { other: [], rows: ['dead'] },
      16000,
      [0, 1000, 3000, 7000, 15000],
    ],
    // once a reload succeeded, the page is left alone
    ['stops once a reload succeeded', ['fail', 'fail', 'ok'], 16000, [0, 1000, 3000]],
  ])('%s', async (_, script, forMs, expected) => {
    expect(await backOften(script, { forMs })).toEqual(expected)
  })

  it('a calendar whose event source stays dead waits the same', async () => {
    vi.useFakeTimers()
    const at = []
    const started = Date.now()
    const Calendar = defineComponent({
      name: 'Calendar',
      setup() {
        const ask = () =>
          events(
            {},
            () => {},
            () => {},
          )
        const { events } = useEventSourceLoad(
          () => {
            at.push(Date.now() - started)
            return Promise.reject(new Error('no answer'))
          },
          () => ({ refetchEvents: ask }),
        )
        onMounted(ask)
        return () => h('div', 'calendar')
      },
    })
    await mountTabs(Calendar)
    for (let t = 0; t < 16000; t += 100) {
      await serviceBack()
      await vi.advanceTimersByTimeAsync(100)
    }
    expect(at).toEqual([0, 1000, 3000, 7000, 15000])
  })

  it('waits from the first again after a success', async () => {
    vi.useFakeTimers()
    const at = []
    const started = Date.now()
    const Page = pageWith(['fail', 'fail', 'ok', 'fail', 'fail'], { push: () => at.push(Date.now() - started) })
    const show = await mountTabs(Page)
    const backFor = async (ms) => {
      for (let t = 0; t < ms; t += 100) {
        await serviceBack()
        await vi.advanceTimersByTimeAsync(100)
      }
    }
    await backFor(5000) // asked at 0, 1 s (failed) and 3 s (answered)
    await show(Other)
    await show(Page) // asked at 5 s: failed; then 1 s, not 4 s, before the next ask
    await backFor(3000)
    expect(at).toEqual([0, 1000, 3000, 5000, 6000, 8000])
  })

  it('leaves no wait behind when the page is gone', async () => {
    vi.useFakeTimers()
    const calls = []
    await mountTabs(pageWith(['fail', 'fail'], calls))
    await serviceBack() // waits 1 s
    expect(calls).toHaveLength(1)
    expect(vi.getTimerCount()).toBe(1)
    app.unmount()
    app = null
    expect(vi.getTimerCount()).toBe(0)
    await vi.advanceTimersByTimeAsync(60_000)
    expect(calls).toHaveLength(1)
  })
})
