import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { KeepAlive, defineComponent, h, nextTick, ref } from 'vue'
import ElementPlus from 'element-plus'
import TaskChipList from './TaskChipList.vue'
import { WINDOW_CHUNK } from '@/core/composables/useWindowedList.js'
import { fakeIntersection } from '@/core/composables/testing/fakeIntersection.js'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))
const { showToast } = await import('@/core/request/toast.js')

/** A load the test answers by hand, one call at a time, in any order. */
function handLoad() {
  const calls = []
  const load = vi.fn(
    () =>
      new Promise((resolve, reject) => {
        calls.push({ resolve, reject })
      }),
  )
  const answer = (i, names) => calls[i].resolve({ data: names.map((name, n) => ({ id: `${name}-${n}`, name })) })
  const refuse = (i) => calls[i].reject(new Error('down'))
  return { load, answer, refuse }
}

const props = (load) => ({
  title: '收集箱',
  load,
  remove: vi.fn(),
  removeConfirm: '删除？',
  emptyText: '暂无未排期任务',
  loadError: '加载收集箱失败',
  dragError: '拖拽失败',
})

let wrapper
beforeEach(() => showToast.mockClear())
afterEach(() => {
  wrapper?.unmount()
  wrapper = null
  document.body.innerHTML = ''
})

const mountList = (load) => {
  wrapper = mount(TaskChipList, { props: props(load), attachTo: document.body, global: { plugins: [ElementPlus] } })
  return wrapper
}
const chips = (w) => w.findAll('.task-chip__name').map((c) => c.text())
// the mask is hidden at once when loading ends and taken out of the page after its fade
const masked = (w) => {
  const mask = w.find('.task-chip-list__chips .el-loading-mask')
  return mask.exists() && mask.element.style.display !== 'none'
}
const retryButton = (w) => w.findAll('button').find((b) => b.text() === '重试')

describe('chip list loads', () => {
  test('masked until its first answer, never shown empty meanwhile; an empty answer says so', async () => {
    const { load, answer } = handLoad()
    const w = mountList(load)
    await flushPromises()
    expect(masked(w)).toBe(true)
    expect(w.text()).not.toContain('暂无未排期任务')
    answer(0, [])
    await flushPromises()
    expect(masked(w)).toBe(false)
    expect(w.text()).toContain('暂无未排期任务')
  })

  test('a failed load says so with a toast and 重试, which loads again', async () => {
    const { load, answer, refuse } = handLoad()
    const w = mountList(load)
    refuse(0)
    await flushPromises()
    expect(w.find('.task-chip-list__error').text()).toContain('加载失败')
    expect(showToast).toHaveBeenCalledWith('error', '加载收集箱失败')
    expect(w.text()).not.toContain('暂无未排期任务')
    await retryButton(w).trigger('click')
    answer(1, ['买胶带'])
    await flushPromises()
    expect(w.find('.task-chip-list__error').exists()).toBe(false)
    expect(chips(w)).toEqual(['买胶带'])
  })

  test.each([
    ['answers', (l) => l.answer(0, ['旧的'])],
    ['fails', (l) => l.refuse(0)],
  ])('an older load that %s after a newer one changes nothing; the mask waits for the newest', async (_, settleOld) => {
    const l = handLoad()
    const w = mountList(l.load)
    await flushPromises()
    w.vm.loadData()
    settleOld(l)
    await flushPromises()
    expect(masked(w)).toBe(true)
    expect(chips(w)).toEqual([])
    expect(w.find('.task-chip-list__error').exists()).toBe(false)
    expect(showToast).not.toHaveBeenCalled()
    l.answer(1, ['新的'])
    await flushPromises()
    expect(chips(w)).toEqual(['新的'])
    expect(masked(w)).toBe(false)
    expect(w.find('.task-chip-list__error').exists()).toBe(false)
  })

  // shown again it asks again: in place (the chips stay, no mask) after an answer, afresh after a failure
  test.each([
    ['answers', (l) => l.answer(0, ['买胶带']), false, (w) => expect(chips(w)).toEqual(['买胶带'])],
    ['fails', (l) => l.refuse(0), true, () => {}],
  ])(
    'a list put aside while its load runs asks again when it is back (the load %s)',
    async (_, settle, maskedAgain, check) => {
      const l = handLoad()
      const shown = ref(true)
      const Other = defineComponent({ setup: () => () => h('p', 'other') })
      const Host = defineComponent({
        setup: () => () => h(KeepAlive, null, [shown.value ? h(TaskChipList, props(l.load)) : h(Other)]),
      })
      wrapper = mount(Host, { attachTo: document.body, global: { plugins: [ElementPlus] } })
      await flushPromises()
      shown.value = false
      await nextTick()
      settle(l)
      await flushPromises()
      expect(showToast).not.toHaveBeenCalled() // nothing speaks for a list that is not shown
      shown.value = true
      await flushPromises()
      expect(l.load).toHaveBeenCalledTimes(2)
      expect(masked(wrapper)).toBe(maskedAgain)
      check(wrapper)
    },
  )
})

describe('a list of hundreds of tasks', () => {
  // the browser's report of whether the list's end lies near the window
  const { FakeObserver, reset } = fakeIntersection()
  afterEach(() => {
    vi.unstubAllGlobals()
    reset()
  })

  test('draws a chunk of chips and makes one tooltip, when the pointer first rests on a chip', async () => {
    vi.stubGlobal('IntersectionObserver', FakeObserver)
    const { load, answer } = handLoad()
    const w = mountList(load)
    const names = Array.from({ length: 3 * WINDOW_CHUNK }, (_, i) => `任务${i}`)
    answer(0, names)
    await flushPromises()
    expect(chips(w)).toEqual(names.slice(0, WINDOW_CHUNK))
    expect(w.find('.windowed-list-more').text()).toBe(`还有 ${2 * WINDOW_CHUNK} 项，向下滚动显示`)
    expect(w.findAllComponents({ name: 'ElTooltip' })).toHaveLength(0)

    vi.useFakeTimers()
    try {
      const chip = w.findAll('.task-chip')[3]
      await chip.trigger('mouseenter')
      vi.advanceTimersByTime(200)
    } finally {
      vi.useRealTimers()
    }
    await flushPromises()
    expect(w.findAllComponents({ name: 'ElTooltip' })).toHaveLength(1)
    const tooltip = w.findComponent({ name: 'ElTooltip' })
    expect([tooltip.props('content'), tooltip.props('virtualRef')]).toEqual([
      '任务3',
      w.findAll('.task-chip')[3].element,
    ])
  })
})
