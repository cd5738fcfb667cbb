// The kept board shown again: an answer equal to what is shown draws no card again, and one that
// differs draws again only the cards whose task changed.
import { afterEach, describe, expect, test, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { defineComponent, h, KeepAlive, shallowRef } from 'vue'
import { fakeIntersection } from '@/core/composables/testing/fakeIntersection.js'

vi.setConfig({ testTimeout: 60000 })

const service = vi.hoisted(() => ({ tasks: [] }))
vi.mock('@/core/api', () => ({
  apiOf: () => ({
    getItem: async () => ({
      data: [
        { code: 'TODO', label: '待办' },
        { code: 'DONE', label: '已完成' },
      ],
    }),
  }),
}))
vi.mock('../../api.js', () => ({
  taskApi: () => ({ listWithChildren: async () => ({ data: structuredClone(service.tasks) }) }),
}))
vi.mock('../task/add.vue', () => ({ default: { name: 'TaskAdd', render: () => null } }))
vi.mock('../task/modify.vue', () => ({ default: { name: 'TaskModify', render: () => null } }))
vi.mock('@/modules/tasklog/view/taskLog/add.vue', () => ({ default: { name: 'TaskLogAdd', render: () => null } }))

const Board = (await import('./listByStatus.vue')).default

// Drawings of the cards' status menus: a card drawn again draws its status menu (whose trigger
// shows the task's status) again.
let drawn = 0
const CountingDropdown = defineComponent({
  name: 'ElDropdown',
  setup(_, { slots }) {
    return () => {
      const trigger = slots.default?.()
      if (trigger?.[0]?.props?.class === 'status-card__flag') drawn += 1
      return h('span', trigger)
    }
  },
})

afterEach(() => {
  drawn = 0
  document.body.innerHTML = ''
})

const task = (id, status, name = `任务${id}`) => ({ id, name, status, statusName: status, parentId: null })

// The board in a kept tab bar beside another page. The router's view hands the page a new listener
// each time it is shown, as the real one does.
async function keptBoard() {
  const Other = defineComponent({ name: 'Other', render: () => h('div') })
  const shown = shallowRef(Board)
  const Host = defineComponent({
    setup: () => () => h(KeepAlive, null, [h(shown.value, { onVnodeUnmounted: () => {} })]),
  })
  const w = mount(Host, {
    attachTo: document.body,
    global: { plugins: [ElementPlus], stubs: { ElDropdown: CountingDropdown } },
  })
  await flushPromises()
  const showAgain = async () => {
    shown.value = Other
    await flushPromises()
    drawn = 0
    shown.value = Board
    await flushPromises()
    await flushPromises()
  }
  return { w, showAgain }
}

describe('the kept board shown again', () => {
  test.each([
    { change: 'an equal answer', edit: () => {}, redrawn: 0 },
    { change: 'one task renamed', edit: (tasks) => (tasks[1].name = '改名'), redrawn: 1 },
    { change: 'one task moved to another column', edit: (tasks) => (tasks[0].status = 'DONE'), redrawn: 1 },
  ])('$change draws again only the cards that changed', async ({ edit, redrawn }) => {
    service.tasks = [task('t1', 'TODO'), task('t2', 'TODO'), task('t3', 'DONE')]
    const { w, showAgain } = await keptBoard()
    expect(document.querySelectorAll('.status-card')).toHaveLength(3)
    edit(service.tasks)
    await showAgain()
    expect(drawn).toBe(redrawn)
    const shownCards = [...document.querySelectorAll('.status-board__column')].map((column) => [
      column.dataset.status,
      [...column.querySelectorAll('.status-card__name')].map((n) => n.textContent),
    ])
    const expected = ['TODO', 'DONE'].map((code) => [
      code,
      service.tasks.filter((t) => t.status === code).map((t) => t.name),
    ])
    expect(shownCards).toEqual(expected)
    w.unmount()
  })
})

describe('a board of many tasks', () => {
  // The browser's report of which "还有 N 项" lines lie near the board's visible part.
  const { near, observers, FakeObserver, reset } = fakeIntersection()
  const markerOf = (code) => document.querySelector(`.status-board__column[data-status="${code}"] .windowed-list-more`)
  afterEach(() => {
    vi.unstubAllGlobals()
    reset()
  })

  test('draws its cards a chunk per column, and more as the end of a column comes near', async () => {
    vi.stubGlobal('IntersectionObserver', FakeObserver)
    service.tasks = [
      ...Array.from({ length: 120 }, (_, i) => task(`a${i}`, 'TODO')),
      ...Array.from({ length: 30 }, (_, i) => task(`b${i}`, 'DONE')),
    ]
    const { w } = await keptBoard()
    const drawnIn = (code) =>
      document.querySelectorAll(`.status-board__column[data-status="${code}"] .status-card`).length
    expect([drawnIn('TODO'), drawnIn('DONE')]).toEqual([50, 30])
    expect(markerOf('TODO').textContent.trim()).toBe('还有 70 项，向下滚动显示')
    expect(markerOf('DONE').textContent.trim()).toBe('')
    const reportAll = () => observers.forEach((o) => o.report([...o.watched]))
    // scrolled, but the column's end is still far: nothing more
    reportAll()
    await flushPromises()
    expect(drawnIn('TODO')).toBe(50)
    // the end comes near: the next chunk, which pushes the end away again
    near.add(markerOf('TODO'))
    reportAll()
    near.clear()
    await flushPromises()
    expect(drawnIn('TODO')).toBe(100)
    // near again: the rest
    near.add(markerOf('TODO'))
    reportAll()
    await flushPromises()
    expect([drawnIn('TODO'), drawnIn('DONE')]).toEqual([120, 30])
    expect(markerOf('TODO').textContent.trim()).toBe('')
    w.unmount()
  })
})
