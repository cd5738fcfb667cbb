import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { defineComponent, h } from 'vue'
import ElementPlus from 'element-plus'
import TaskSubtaskTree from './TaskSubtaskTree.vue'
import TaskSubtaskRow from './TaskSubtaskRow.vue'
import { SUBTASK_SCHEDULE_PANEL } from './schedulePanel.js'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))
const { showToast } = await import('@/core/request/toast.js')

/** A small task store answering like the task API object. */
function fakeTasks(seed) {
  const records = new Map(seed.map((t) => [t.id, { ...t }]))
  let next = 1
  const childrenOf = (id) => [...records.values()].filter((t) => t.parentId === id)
  const shown = (t) => ({ ...t, childrenCount: childrenOf(t.id).length })
  const api = {
    records,
    init: vi.fn(async () => ({ data: { priority: '', remark: '' } })),
    add: vi.fn(async (body) => {
      const id = `n${next++}`
      records.set(id, { ...body, id })
      return { data: { id } }
    }),
    get: vi.fn(async (id) => ({ data: records.has(id) ? shown(records.get(id)) : {} })),
    modify: vi.fn(async (body) => {
      records.set(body.id, { ...records.get(body.id), ...body })
      return { data: {} }
    }),
    remove: vi.fn(async (id) => {
      records.delete(id)
      return {}
    }),
    getChildren: vi.fn(async (id) => ({ data: childrenOf(id).map(shown) })),
    changeStatus: vi.fn(async (id, status) => {
      records.get(id).status = status
      return {}
    }),
  }
  return api
}

let api
let wrapper
beforeEach(() => {
  showToast.mockClear()
  api = fakeTasks([
    { id: 'p', name: '写方案' },
    { id: 'c1', name: '查资料', parentId: 'p', status: 'COMPLETED', startTime: '2026-12-14 00:00:00' },
    { id: 'c2', name: '列提纲', parentId: 'p', status: 'TO_DO' },
  ])
})
afterEach(() => {
  wrapper?.unmount()
  document.body.innerHTML = ''
})

const mountTree = (props = {}, provide = {}) => {
  wrapper = mount(TaskSubtaskTree, {
    props: { taskId: 'p', expectedCount: 2, ...props },
    attachTo: document.body,
    global: {
      plugins: [ElementPlus],
      provide,
      config: { globalProperties: { $api: { personaltask: { task: api } } } },
    },
  })
  return wrapper
}
const addButton = (w) => w.findAll('button').find((b) => b.text() === '添加子任务')
const composerInputs = (w) => w.findAll('.is-composer input.subtask-title')
const lastSummary = (w) => w.emitted('summary').at(-1)[0]

describe('subtask tree with composer', () => {
  test('add, name with Enter, a second placeholder focused; closing deletes only the untouched one', async () => {
    const w = mountTree()
    await flushPromises()
    expect(w.findAll('.task-subtask-row:not(.is-composer) input.subtask-title').map((i) => i.element.value)).toEqual([
      '查资料',
      '列提纲',
    ])
    await addButton(w).trigger('click')
    await flushPromises()
    expect(api.add).toHaveBeenCalledWith(expect.objectContaining({ name: '未命名子任务', parentId: 'p' }))
    expect(lastSummary(w)).toEqual({ total: 3, done: 1 })
    // the new subtask shows once: as a composer row, not also as a loaded child
    expect(w.findAll('[data-subtask-id="n1"]')).toHaveLength(1)
    const first = composerInputs(w)[0]
    expect(document.activeElement).toBe(first.element)
    expect(first.attributes('aria-label')).toBe('子任务标题，当前为系统默认名占位')
    await first.setValue('找参考')
    await first.trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(api.records.get('n1').name).toBe('找参考')
    expect(composerInputs(w)).toHaveLength(2)
    expect(document.activeElement).toBe(composerInputs(w)[1].element)
    expect(w.emitted('changed').every(([id]) => id === 'p')).toBe(true)

    w.unmount()
    wrapper = null
    await flushPromises()
    expect(api.remove.mock.calls).toEqual([['n2']])
    expect([...api.records.keys()]).toEqual(['p', 'c1', 'c2', 'n1'])
  })

  test('a placeholder whose date was set survives the closing, and so does one named elsewhere meanwhile', async () => {
    const Panel = defineComponent({
      props: ['task', 'anchorRect'],
      emits: ['saved', 'close'],
      setup:
        (props, { emit }) =>
        () =>
          h('button', { class: 'panel-stub', onClick: () => emit('saved', props.task.id) }, '保存日期'),
    })
    const w = mountTree({}, { [SUBTASK_SCHEDULE_PANEL]: Panel })
    await flushPromises()
    await addButton(w).trigger('click')
    await flushPromises()
    await addButton(w).trigger('click')
    await flushPromises()
    const dateButton = w.findAll('.is-composer .subtask-date')[0]
    expect(dateButton.attributes('aria-label')).toBe('设置日期：今天')
    await dateButton.trigger('click')
    api.records.get('n1').startTime = '2030-03-20 00:00:00'
    await w.find('.panel-stub').trigger('click')
    await flushPromises()
    expect(w.findAll('.is-composer .subtask-date')[0].attributes('aria-label')).toBe('设置日期：3月20日')
    api.records.get('n2').name = '别处起的名'
    w.unmount()
    wrapper = null
    await flushPromises()
    expect(api.remove).not.toHaveBeenCalled()
  })

  test('a failed first load shows the retry line; 重试 loads again', async () => {
    api.getChildren.mockRejectedValueOnce(new Error('down'))
    const w = mountTree()
    await flushPromises()
    expect(w.find('[role="alert"]').text()).toContain('子任务加载失败')
    await w
      .findAll('button')
      .find((b) => b.text() === '重试')
      .trigger('click')
    await flushPromises()
    expect(w.find('[role="alert"]').exists()).toBe(false)
    expect(w.findAll('.task-subtask-row:not(.is-composer)')).toHaveLength(2)
  })

  test('a failed reload after an answer keeps the children on show, without the retry line', async () => {
    const w = mountTree()
    await flushPromises()
    api.getChildren.mockRejectedValueOnce(new Error('down'))
    await w.vm.reload()
    await flushPromises()
    expect(w.find('[role="alert"]').exists()).toBe(false)
    expect(w.findAll('.task-subtask-row:not(.is-composer)')).toHaveLength(2)
  })

  test('an answer for the task shown before comes too late to be drawn; the hint waits for the new one', async () => {
    api.records.set('g1', { id: 'g1', name: '孙任务', parentId: 'c2' })
    const held = []
    const hold = (id) => new Promise((resolve) => held.push(() => resolve({ data: [{ ...api.records.get(id) }] })))
    api.getChildren.mockImplementationOnce(() => hold('c1')).mockImplementationOnce(() => hold('g1'))
    const w = mountTree()
    await flushPromises()
    await w.setProps({ taskId: 'c2', expectedCount: 1 })
    held[0]() // the answer for "p"
    await flushPromises()
    expect(w.findAll('.task-subtask-row:not(.is-composer)')).toHaveLength(0)
    expect(w.find('[role="status"]').text()).toBe('子任务加载中…')
    held[1]()
    await flushPromises()
    expect(w.find('[role="status"]').exists()).toBe(false)
    expect(w.findAll('.task-subtask-row:not(.is-composer) input.subtask-title').map((i) => i.element.value)).toEqual([
      '孙任务',
    ])
  })

  test('a failed creation says so and adds no row', async () => {
    api.add.mockResolvedValueOnce({ data: {} })
    const w = mountTree()
    await flushPromises()
    await addButton(w).trigger('click')
    await flushPromises()
    expect(showToast).toHaveBeenLastCalledWith('error', '添加子任务失败，请重试')
    expect(composerInputs(w)).toHaveLength(0)
  })

  test('children with children nest one level deeper and collapse with the chevron', async () => {
    api.records.set('g1', { id: 'g1', name: '孙任务', parentId: 'c2' })
    const w = mountTree()
    await flushPromises()
    expect(w.find('.task-subtask-tree[data-depth="1"]').exists()).toBe(true)
    expect(w.find('[data-subtask-id="g1"]').attributes('style')).toContain('padding-left: 16px')
    const chevron = w.find('button[aria-label="收起子任务"]')
    await chevron.trigger('click')
    expect(w.find('.task-subtask-tree[data-depth="1"]').exists()).toBe(false)
    expect(w.find('button[aria-label="展开子任务"]').exists()).toBe(true)
  })
})

describe('existing subtask row', () => {
  const mountRow = (task, props = {}) => {
    wrapper = mount(TaskSubtaskRow, {
      props: { task, depth: 6, ...props },
      attachTo: document.body,
      global: { plugins: [ElementPlus], config: { globalProperties: { $api: { personaltask: { task: api } } } } },
    })
    return wrapper
  }

  test('renaming: Enter saves and asks for a sibling; empty text restores; a failure restores with its message', async () => {
    const w = mountRow(api.records.get('c2'))
    expect(w.attributes('style')).toContain('padding-left: 80px')
    const input = w.find('input.subtask-title')
    await input.setValue('   ')
    await input.trigger('blur')
    expect(input.element.value).toBe('列提纲')
    await input.setValue('列详细提纲')
    await input.trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(api.modify).toHaveBeenCalledWith(expect.objectContaining({ id: 'c2', name: '列详细提纲', parentId: 'p' }))
    expect(w.emitted('changed')).toEqual([['c2']])
    expect(w.emitted('add-sibling')).toHaveLength(1)
    api.modify.mockRejectedValueOnce(new Error('x'))
    await input.setValue('再改')
    await input.trigger('blur')
    await flushPromises()
    expect(input.element.value).toBe('列详细提纲')
    expect(showToast).toHaveBeenLastCalledWith('error', '保存子任务名称失败，请重试')
    await input.setValue('不要了')
    await input.trigger('keydown', { key: 'Escape' })
    expect(input.element.value).toBe('列详细提纲')
  })

  test('the checkbox completes a named subtask, restores on failure, and stays off for a placeholder', async () => {
    const w = mountRow(api.records.get('c2'))
    const box = () => w.find('input[type="checkbox"]')
    await box().setValue(true)
    await flushPromises()
    expect(api.changeStatus).toHaveBeenCalledWith('c2', 'COMPLETED')
    expect(w.classes()).toContain('is-done')
    api.changeStatus.mockRejectedValueOnce(new Error('x'))
    await box().setValue(false)
    await flushPromises()
    expect(showToast).toHaveBeenLastCalledWith('error', '恢复为待办失败，请重试')
    expect(w.classes()).toContain('is-done')
    await w.setProps({ task: { id: 'n9', name: '未命名子任务' } })
    expect(w.find('.subtask-check').attributes('aria-label')).toBe('命名后可将子任务标记完成')
    expect(box().element.disabled).toBe(true)
    expect(w.find('input.subtask-title').element.value).toBe('')
    expect(w.find('.subtask-date').text()).toBe('设置日期')
    await w.find('button[aria-label="打开子任务：未命名子任务"]').trigger('click')
    expect(w.emitted('open-task')).toEqual([['n9']])
  })
})
