// The kept board shown again: an answer equal to what is shown draws no card again, and one that
// differs draws again only the cards whose task changed.
import { afterEach, describe, expect, test, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { defineComponent, h, KeepAlive, shallowRef } from 'vue'
import { fakeIntersection } from '@/core/composables/testing/fakeIntersection.js'
import { BOARD_CHUNK } from './planningRules.js'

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
// the forms, each answering what it was opened with
const opened = vi.hoisted(() => [])
const form = (name) => ({
  default: {
    name,
    setup(_, { expose }) {
      expose({ init: (...args) => opened.push([name, ...args]) })
      return () => null
    },
  },
})
vi.mock('../task/add.vue', () => form('TaskAdd'))
vi.mock('../task/modify.vue', () => form('TaskModify'))
vi.mock('@/modules/tasklog/view/taskLog/add.vue', () => form('TaskLogAdd'))

const Board = (await import('./listByStatus.vue')).default

// Drawings of the cards: a card drawn again (its task changed, or it moved to another column)
// counts once.
let drawn = 0
const countCards = {
  beforeMount() {
    if (this.$options.name === 'StatusCard') drawn += 1
  },
  beforeUpdate() {
    if (this.$options.name === 'StatusCard') drawn += 1
  },
}

afterEach(() => {
  drawn = 0
  opened.length = 0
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
    global: { plugins: [ElementPlus], mixins: [countCards] },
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
    const many = 2 * BOARD_CHUNK + 5
    const few = BOARD_CHUNK - 4
    service.tasks = [
      ...Array.from({ length: many }, (_, i) => task(`a${i}`, 'TODO')),
      ...Array.from({ length: few }, (_, i) => task(`b${i}`, 'DONE')),
    ]
    const { w } = await keptBoard()
    const drawnIn = (code) =>
      document.querySelectorAll(`.status-board__column[data-status="${code}"] .status-card`).length
    expect([drawnIn('TODO'), drawnIn('DONE')]).toEqual([BOARD_CHUNK, few])
    expect(markerOf('TODO').textContent.trim()).toBe(`还有 ${many - BOARD_CHUNK} 项，向下滚动显示`)
    expect(markerOf('DONE').textContent.trim()).toBe('')
    const reportAll = () => observers.forEach((o) => o.report([...o.watched]))
    // scrolled, but the column's end is still far: nothing more
    reportAll()
    await flushPromises()
    expect(drawnIn('TODO')).toBe(BOARD_CHUNK)
    // the end comes near: the next chunk, which pushes the end away again
    near.add(markerOf('TODO'))
    reportAll()
    near.clear()
    await flushPromises()
    expect(drawnIn('TODO')).toBe(2 * BOARD_CHUNK)
    // near again: the rest
    near.add(markerOf('TODO'))
    reportAll()
    await flushPromises()
    expect([drawnIn('TODO'), drawnIn('DONE')]).toEqual([many, few])
    expect(markerOf('TODO').textContent.trim()).toBe('')
    w.unmount()
  })
})

describe("a card's heavy parts", () => {
  const made = (w, name) => w.findAllComponents({ name }).length
  const HEAVY = ['ElDropdown', 'ElPopover', 'ElTooltip', 'TaskAdd', 'TaskModify', 'TaskLogAdd']

  test('menus, the subtask popover and the forms are made on first use, and then work', async () => {
    service.tasks = [
      { ...task('t1', 'TODO', '写周报'), childrenCount: 2, handledChildrenCount: 1 },
      { ...task('c1', 'TODO', '收集数据'), parentId: 't1', parentIdName: '写周报' },
      task('t2', 'DONE', '交发票'),
      { ...task('c2', 'DONE', '核对金额'), parentId: 't1', parentIdName: '写周报' },
    ]
    const { w } = await keptBoard()
    expect(document.querySelectorAll('.status-card')).toHaveLength(4)
    expect(HEAVY.map((name) => [name, made(w, name)])).toEqual(HEAVY.map((name) => [name, 0]))

    // the click on a card's "…" makes that card's menu alone, open
    const card = (id) => document.querySelector(`.status-card[data-id="${id}"]`)
    card('t2').querySelector('.status-card__more').click()
    await flushPromises()
    expect(made(w, 'ElDropdown')).toBe(1)
    await vi.waitFor(() => {
      const items = [...document.querySelectorAll('.el-dropdown-menu__item')].map((el) => el.textContent.trim())
      expect(items).toEqual(['记录用时', '复制任务', '删除任务'])
    })

    // the subtask count makes the popover, which lists the subtasks
    card('t1').querySelector('.status-card__children').click()
    await flushPromises()
    expect(made(w, 'ElPopover')).toBe(1)
    await vi.waitFor(() => {
      const names = [...document.querySelectorAll('.el-popover .el-table__row')].map((r) =>
        r.cells[0].textContent.trim(),
      )
      expect(names).toEqual(['收集数据', '核对金额'])
    })

    // a card's name opens the modify form, made then; "+" the add form
    card('t2').querySelector('.status-card__name').click()
    document.querySelector('.status-board__column[data-status="TODO"] .status-board__add').click()
    await vi.waitFor(() => expect(opened).toHaveLength(2))
    expect(opened).toEqual([
      ['TaskModify', 't2'],
      ['TaskAdd', { status: 'TODO' }],
    ])
    expect(made(w, 'TaskLogAdd')).toBe(0)
    w.unmount()
  })
})
