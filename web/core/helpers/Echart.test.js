import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { KeepAlive, defineComponent, h, nextTick, reactive, ref } from 'vue'
import { createPinia, setActivePinia } from 'pinia'

// the size the chart was last drawn at; a box of another size is drawn again on resize
const drawnSize = { width: 300, height: 200 }
const chart = {
  setOption: vi.fn(),
  resize: vi.fn(),
  dispose: vi.fn(),
  on: vi.fn(),
  getWidth: vi.fn(() => drawnSize.width),
  getHeight: vi.fn(() => drawnSize.height),
}
vi.mock('./echarts.js', async (importOriginal) => {
  const original = await importOriginal()
  return { ...original, echarts: { init: vi.fn(() => chart) } }
})

import Echart, { ASIDE_RELEASE_MS } from './Echart.js'
import { echarts } from './echarts.js'
import { fakeIntersection } from '../composables/testing/fakeIntersection.js'
import { useAppStoreWithOut } from '../stores/app.js'
import { store } from '../stores/pinia.js'

const intersection = fakeIntersection()
// Every chart box watched comes into view; the charts are made once the library came, each in a
// task of its own.
async function seeCharts() {
  for (const observer of intersection.observers) for (const el of observer.watched) intersection.near.add(el)
  intersection.observers.forEach((observer) => observer.report())
  await vi.dynamicImportSettled()
  await vi.advanceTimersByTimeAsync(10)
}
// mounted and scrolled into view
async function mountSeen(component, options) {
  const wrapper = mount(component, options)
  await seeCharts()
  return wrapper
}

beforeEach(() => {
  vi.useFakeTimers()
  intersection.reset()
  vi.stubGlobal('IntersectionObserver', intersection.FakeObserver)
  localStorage.clear()
  setActivePinia(store)
  useAppStoreWithOut().setIsDark(false)
  for (const fn of Object.values(chart)) fn.mockClear()
  echarts.init.mockClear()
  Object.assign(drawnSize, { width: 300, height: 200 })
})
afterEach(() => {
  vi.unstubAllGlobals()
  vi.useRealTimers()
  document.body.innerHTML = ''
  setActivePinia(createPinia())
})

describe('Echart', () => {
  it('sizes itself and draws the options with the dark mode of the application', async () => {
    const options = { series: [] }
    const wrapper = await mountSeen(Echart, { props: { options, width: 300 } })
    expect(wrapper.attributes('style')).toContain('width: 300px')
    expect(wrapper.attributes('style')).toContain('height: 500px')
    expect(wrapper.classes()).toContain('v-echart')
    expect(chart.setOption).toHaveBeenLastCalledWith(expect.objectContaining({ darkMode: 'auto' }))
    expect(options.darkMode).toBe('auto')

    useAppStoreWithOut().setIsDark(true)
    await nextTick()
    expect(chart.setOption).toHaveBeenLastCalledWith(expect.objectContaining({ darkMode: true }))
    wrapper.unmount()
  })

  it('draws again after a deep change of the options', async () => {
    const options = reactive({ series: [{ data: [1] }] })
    const wrapper = await mountSeen(Echart, { props: { options } })
    chart.setOption.mockClear()
    options.series[0].data.push(2)
    await nextTick()
    expect(chart.setOption).toHaveBeenCalledTimes(1)
    wrapper.unmount()
  })

  it('draws new options in place of the old ones without merging, and hands a click to @click', async () => {
    const onClick = vi.fn()
    const wrapper = await mountSeen(Echart, { props: { options: { series: [{ data: [1] }, { data: [2] }] }, onClick } })
    const next = { series: [{ data: [3] }] }
    await wrapper.setProps({ options: next })
    expect(chart.setOption).toHaveBeenLastCalledWith(next, { notMerge: true })
    expect(next.darkMode).toBe('auto')

    expect(chart.on).toHaveBeenCalledWith('click', expect.any(Function))
    chart.on.mock.calls[0][1]({ name: '工作', value: 2 })
    expect(onClick).toHaveBeenCalledWith({ name: '工作', value: 2 })
    wrapper.unmount()
  })

  it('resizes 100 ms after the last window resize and when the menu finishes folding', async () => {
    const content = document.createElement('div')
    content.className = 'v-layout-content'
    document.body.appendChild(content)
    const wrapper = await mountSeen(Echart, { props: { options: {} }, attachTo: document.body })
    window.dispatchEvent(new Event('resize'))
    vi.advanceTimersByTime(60)
    window.dispatchEvent(new Event('resize'))
    vi.advanceTimersByTime(99)
    expect(chart.resize).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(chart.resize).toHaveBeenCalledTimes(1)

    const transition = new Event('transitionend')
    transition.propertyName = 'width'
    content.dispatchEvent(transition)
    expect(chart.resize).toHaveBeenCalledTimes(2)

    wrapper.unmount()
    expect(chart.dispose).toHaveBeenCalledTimes(1)
    window.dispatchEvent(new Event('resize'))
    content.dispatchEvent(transition)
    vi.advanceTimersByTime(200)
    expect(chart.resize).toHaveBeenCalledTimes(2)
  })

  it('lies under a loading mask that reads 加载中… while it is loading, and without one after', async () => {
    const wrapper = mount(Echart, { props: { options: {}, loading: true }, attachTo: document.body })
    await nextTick()
    await nextTick()
    expect(wrapper.attributes('data-chart-loading')).toBe('')
    expect(wrapper.find('.el-loading-mask').exists()).toBe(true)
    expect(wrapper.find('.el-loading-text').text()).toBe('加载中…')
    await wrapper.setProps({ loading: false })
    expect(wrapper.attributes('data-chart-loading')).toBeUndefined()
    vi.runAllTimers()
    await nextTick()
    expect(wrapper.find('.el-loading-mask').exists()).toBe(false)
    wrapper.unmount()
  })

  // A chart no one can see gives its canvas back; it must come back with the options as they are
  // by then, its click handler and the current dark mode. A page back from the side soon is shown
  // as it was, without drawing anew.
  it('releases its chart once its page has been put aside a while or the window is hidden, and draws it anew when shown', async () => {
    const content = document.createElement('div')
    content.className = 'v-layout-content'
    document.body.appendChild(content)
    const options = reactive({ series: [{ data: [1] }] })
    const onClick = vi.fn()
    const ChartPage = defineComponent({ name: 'ChartPage', setup: () => () => h(Echart, { options, onClick }) })
    const OtherPage = defineComponent({ name: 'OtherPage', setup: () => () => h('p', 'other') })
    const shown = ref('chart')
    const wrapper = await mountSeen(
      defineComponent({
        setup: () => () => h(KeepAlive, null, [shown.value === 'chart' ? h(ChartPage) : h(OtherPage)]),
      }),
      { attachTo: document.body },
    )
    expect(echarts.init).toHaveBeenCalledTimes(1)

    shown.value = 'other'
    await nextTick()
    chart.resize.mockClear() // sized when first shown
    const transition = new Event('transitionend')
    transition.propertyName = 'width'
    content.dispatchEvent(transition) // the menu folds while the page is aside: nothing to size
    expect(chart.resize).not.toHaveBeenCalled()
    vi.advanceTimersByTime(ASIDE_RELEASE_MS - 1)
    shown.value = 'chart'
    await nextTick()
    expect(chart.dispose).not.toHaveBeenCalled()
    expect(echarts.init).toHaveBeenCalledTimes(1)
    expect(chart.resize).toHaveBeenCalled()
    vi.advanceTimersByTime(ASIDE_RELEASE_MS) // shown meanwhile: the earlier release is off
    expect(chart.dispose).not.toHaveBeenCalled()

    // back at the size it was drawn at: shown as it is, not laid out and drawn again
    const box = wrapper.find('.v-echart__canvas').element
    Object.assign(drawnSize, { width: box.clientWidth, height: box.clientHeight })
    chart.resize.mockClear()
    shown.value = 'other'
    await nextTick()
    shown.value = 'chart'
    await nextTick()
    window.dispatchEvent(new Event('resize'))
    vi.advanceTimersByTime(100)
    expect(chart.resize).not.toHaveBeenCalled()
    Object.assign(drawnSize, { width: 300, height: 200 })

    shown.value = 'other'
    await nextTick()
    vi.advanceTimersByTime(ASIDE_RELEASE_MS - 1)
    expect(chart.dispose).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(chart.dispose).toHaveBeenCalledTimes(1)
    options.series[0].data.push(2) // changed while put aside: nothing to draw on
    useAppStoreWithOut().setIsDark(true)
    await nextTick()
    chart.setOption.mockClear()

    shown.value = 'chart'
    await nextTick()
    await seeCharts() // drawn anew in the chart queue's next task
    expect(echarts.init).toHaveBeenCalledTimes(2)
    expect(chart.setOption).toHaveBeenLastCalledWith(
      expect.objectContaining({ series: [{ data: [1, 2] }], darkMode: true }),
    )
    expect(chart.on).toHaveBeenLastCalledWith('click', expect.any(Function))

    let hidden = true
    const visibility = vi.spyOn(document, 'hidden', 'get').mockImplementation(() => hidden)
    document.dispatchEvent(new Event('visibilitychange'))
    expect(chart.dispose).toHaveBeenCalledTimes(2)
    hidden = false
    document.dispatchEvent(new Event('visibilitychange'))
    await seeCharts()
    expect(echarts.init).toHaveBeenCalledTimes(3)
    document.dispatchEvent(new Event('visibilitychange')) // shown again: the chart it has stays
    await seeCharts()
    expect(echarts.init).toHaveBeenCalledTimes(3)
    visibility.mockRestore()

    wrapper.unmount()
    expect(chart.dispose).toHaveBeenCalledTimes(3)
  })

  // A page of many charts: those out of view are made when scrolled to, and those seen together are
  // made one per task, so the window draws frames and takes input between them (the real clock).
  it('is made only once its box is seen, each chart in a task of its own; one gone before its turn is never made', async () => {
    vi.useRealTimers()
    const Charts = defineComponent({
      props: { count: { type: Number, default: 3 } },
      setup: (props) => () =>
        h(
          'div',
          Array.from({ length: props.count }, (_, i) => h(Echart, { key: i, options: { series: [{ data: [i] }] } })),
        ),
    })
    const wrapper = mount(Charts, { attachTo: document.body })
    const [first, second, third] = wrapper.findAll('.v-echart__canvas').map((w) => w.element)
    const events = []
    echarts.init.mockImplementation((el) => {
      events.push(el)
      return chart
    })
    const tasks = () => new Promise((resolve) => setTimeout(resolve, 20))
    await vi.dynamicImportSettled()
    await tasks()
    expect(events).toEqual([]) // nothing in view yet

    intersection.near.add(first)
    intersection.near.add(second)
    intersection.observers.forEach((observer) => observer.report())
    await vi.dynamicImportSettled()
    // a task queued now runs after the first chart's and before the second's
    setTimeout(() => events.push('another task'), 0)
    await tasks()
    expect(events).toEqual([first, 'another task', second])
    expect(chart.setOption).toHaveBeenCalledTimes(2) // each made with its options in its task

    // the third scrolled to, then taken away before its turn: it is never made
    intersection.near.add(third)
    intersection.observers.forEach((observer) => observer.report())
    await wrapper.setProps({ count: 2 })
    await vi.dynamicImportSettled()
    await tasks()
    expect(events).toEqual([first, 'another task', second])
    wrapper.unmount()
    echarts.init.mockImplementation(() => chart)
  })
})
