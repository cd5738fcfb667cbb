// The month grid with a list already in when it is made: the grid first, its events a frame later.
// The grid itself stands in here: it records what it is given, as the real one asks for its events
// when made and again on each refetch.
import { afterEach, describe, expect, test, vi } from 'vitest'
import { defineComponent, h, nextTick } from 'vue'
import { mount } from '@vue/test-utils'

vi.mock('@/core/calendar/holidays.js', () => ({ fetchHolidayDays: async () => [] }))

const given = []
vi.mock('@fullcalendar/vue3', () => ({
  default: defineComponent({
    props: { options: Object },
    setup(props, { expose }) {
      const ask = () =>
        props.options.events({ start: new Date(2026, 10, 30), end: new Date(2027, 0, 11) }, (events) =>
          given.push(events.length),
        )
      ask()
      expose({ getApi: () => ({ refetchEvents: ask, updateSize: () => {} }) })
      return () => h('div', { class: 'fc' })
    },
  }),
}))

const MonthCalendar = (await import('./monthCalendar.vue')).default

const list = Array.from({ length: 40 }, (_, i) => ({
  id: `a-${i}`,
  name: `纪念日 ${i}`,
  dateType: 'SOLAR',
  repeatType: 'YEARLY',
  status: 'ACTIVE',
  targetDate: `2000-12-${String((i % 28) + 1).padStart(2, '0')}`,
}))

// frames run by hand; the task after a frame runs with its frame
const frames = []
async function runFrame() {
  frames.splice(0).forEach((run) => run())
  await vi.runOnlyPendingTimersAsync()
  await nextTick()
}

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  given.length = 0
})

describe('month grid made with the list already in', () => {
  test('is drawn without events, and the events come in the task after the next frame, once', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    vi.stubGlobal('requestAnimationFrame', (run) => frames.push(run))
    const wrapper = mount(MonthCalendar, { props: { list } })
    // the language set-ups, each in a frame of its own, then the grid
    for (let i = 0; i < 3 && !wrapper.find('.fc').exists(); i++) await runFrame()
    expect(wrapper.find('.fc').exists()).toBe(true)
    expect(given).toEqual([0])
    await runFrame()
    expect(given.length).toBe(2)
    expect(given[1]).toBeGreaterThan(0)
    await runFrame()
    expect(given.length).toBe(2)
    wrapper.unmount()
  })
})
