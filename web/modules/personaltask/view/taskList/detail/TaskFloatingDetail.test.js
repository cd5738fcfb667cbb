import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import ElementPlus, { ElMessageBox } from 'element-plus'
import TaskFloatingDetail from './TaskFloatingDetail.vue'
import TaskDetailPane from './TaskDetailPane.vue'
import { clearLookups } from './lookups.js'
import { busyTasks, clearUnsavedTexts } from './detailState.js'

const toasts = []
vi.mock('@/core/request/toast.js', async (original) => ({
  ...(await original()),
  showToast: (type, message) => toasts.push([type, message]),
}))
const push = vi.fn()
vi.mock('vue-router', () => ({ useRouter: () => ({ push }) }))

const TASK = {
  id: 't1',
  name: '评审会',
  remark: '',
  status: 'TO_DO',
  priority: 'MEDIUM',
  priorityName: '',
  topFlag: 'NO',
  longTermFlag: 'NO',
  startTime: '2024-05-01 09:00:00',
  endTime: '2024-05-01 10:30:00',
  plannedDuration: 1.25,
  actualDuration: 0,
  remindFlag: 'NO',
  code: 'T-1',
}

function refused(message) {
  const error = new Error('Request failed with status code 400')
  error.response = { data: { message } }
  return error
}

function fakeApi(record = TASK) {
  let stored = { ...record }
  const task = {
    get: vi.fn(async () => ({ data: { ...stored } })),
    modify: vi.fn(async (sent) => {
      stored = { ...sent }
    }),
    changeStatus: vi.fn(async () => ({})),
    changePriority: vi.fn(async () => ({})),
    updateTopFlag: vi.fn(async () => ({})),
    updatePlannedDuration: vi.fn(async () => ({})),
    assign: vi.fn(async () => ({})),
    assignGoal: vi.fn(async () => ({})),
    addSingleByCopy: vi.fn(async () => ({})),
    remove: vi.fn(async () => ({})),
    get stored() {
      return stored
    },
  }
  return {
    personaltask: {
      task,
      taskReminder: { listByTask: vi.fn(async () => ({ data: [] })), sync: vi.fn(async () => ({})) },
    },
    mconfig: { taskCategory: { list: vi.fn(async () => ({ data: [{ id: 'c1', name: '工作' }] })) } },
    system: { dictionaryType: { getItem: vi.fn(async () => ({ data: [] })) } },
    goal: { goal: { list: vi.fn(async () => ({ data: [] })) } },
    tasklog: { taskLog: { getListByTask: vi.fn(async () => ({ data: [] })) } },
  }
}

function mountCard(props = {}, api = fakeApi(props.task)) {
  const wrapper = mount(TaskFloatingDetail, {
    props: { task: TASK, inline: true, ...props },
    attachTo: document.body,
    global: {
      plugins: [ElementPlus],
      config: { globalProperties: { $api: api } },
      stubs: { GoalSelect: true, AttachmentViewer: true },
    },
  })
  return { wrapper, api, task: api.personaltask.task }
}
const nameInput = (w) => w.find('input[aria-label="任务名称，离开输入框后自动保存"]')
async function typeName(w, value) {
  const input = nameInput(w)
  await input.trigger('focus')
  input.element.value = value
  await input.trigger('input')
  await input.trigger('blur')
  await flushPromises()
}
const rowNamed = (w, label) => w.findAll('.task-property-row').find((r) => r.attributes('data-row') === label)

beforeEach(() => {
  setActivePinia(createPinia())
  clearLookups()
  toasts.length = 0
  busyTasks.clear()
  clearUnsavedTexts()
})
afterEach(() => {
  document.body.innerHTML = ''
})

describe('TaskFloatingDetail name', () => {
  it.each([
    ['spaces only: the old name comes back with a warning', '   ', '评审会', ['warning', '任务名称不能为空'], 0],
    ['the same name trimmed: nothing is saved', '  评审会 ', '评审会', null, 0],
    ['a new name is saved as a whole record', ' 新评审会 ', '新评审会', null, 1],
  ])('%s', async (_, typed, shown, toast, saves) => {
    const { wrapper, task } = mountCard()
    await flushPromises()
    await typeName(wrapper, typed)
    expect(nameInput(wrapper).element.value).toBe(shown)
    expect(task.modify).toHaveBeenCalledTimes(saves)
    if (saves) {
      expect(task.modify.mock.calls[0][0]).toMatchObject({ ...TASK, name: '新评审会', id: 't1' })
      expect(wrapper.emitted('changed')).toEqual([['t1']])
    }
    if (toast) expect(toasts).toContainEqual(toast)
    else expect(toasts.filter(([type]) => type !== 'success')).toEqual([])
  })

  const remarkBox = (w) => w.find('textarea[aria-label="任务备注，离开输入框后自动保存"]')
  async function typeRemark(w, value) {
    const box = remarkBox(w)
    await box.trigger('focus')
    await box.setValue(value)
    await box.trigger('blur')
    await flushPromises()
  }
  async function leaveAgain(field) {
    await field.trigger('focus')
    await field.trigger('blur')
    await flushPromises()
  }

  it.each([
    ['name', typeName, nameInput, '改个名', refused('名称含有敏感词'), '名称含有敏感词，已保留输入的内容，请重试'],
    ['name', typeName, nameInput, '改个名', new Error('Network Error'), 'Network Error，已保留输入的内容，请重试'],
    [
      'remark',
      typeRemark,
      remarkBox,
      '带上周报\n和会议纪要',
      Object.assign(new Error('timeout'), { isAxiosError: true }),
      '保存任务备注失败，已保留输入的内容，请重试',
    ],
  ])(
    'a refused %s save keeps the typed text, says so, and leaving the field again sends it',
    async (field, type, element, typed, error, toast) => {
      const { wrapper, task } = mountCard()
      task.modify.mockRejectedValueOnce(error)
      await flushPromises()
      await type(wrapper, typed)
      expect(element(wrapper).element.value).toBe(typed)
      expect(toasts).toEqual([['error', toast]])
      expect(wrapper.emitted('changed')).toBeUndefined()

      // Closed and opened again, the card still shows the typed text.
      wrapper.unmount()
      const again = mountCard({}, { ...fakeApi(), personaltask: { ...fakeApi().personaltask, task } })
      await flushPromises()
      expect(element(again.wrapper).element.value).toBe(typed)

      await leaveAgain(element(again.wrapper))
      expect(task.modify).toHaveBeenCalledTimes(2)
      expect(task.modify.mock.calls[1][0]).toMatchObject({ id: 't1', [field]: typed })
      expect(task.stored[field]).toBe(typed)
      expect(again.wrapper.emitted('changed')).toEqual([['t1']])

      // Saved: leaving once more sends nothing.
      await leaveAgain(element(again.wrapper))
      expect(task.modify).toHaveBeenCalledTimes(2)
    },
  )

  it('typing the stored text back after a refused save drops the kept text without a request', async () => {
    const { wrapper, task } = mountCard()
    task.modify.mockRejectedValueOnce(refused('名称含有敏感词'))
    await flushPromises()
    await typeName(wrapper, '改个名')
    await typeName(wrapper, '评审会')
    expect(task.modify).toHaveBeenCalledTimes(1)
    await leaveAgain(nameInput(wrapper))
    expect(task.modify).toHaveBeenCalledTimes(1)
    expect(nameInput(wrapper).element.value).toBe('评审会')
  })

  it('Escape cancels the edit', async () => {
    const { wrapper, task } = mountCard()
    await flushPromises()
    const input = nameInput(wrapper)
    await input.trigger('focus')
    input.element.value = '不要了'
    await input.trigger('input')
    await input.trigger('keydown', { key: 'Escape' })
    await input.trigger('blur')
    await flushPromises()
    expect(input.element.value).toBe('评审会')
    expect(task.modify).not.toHaveBeenCalled()
  })
})

describe('TaskFloatingDetail rows and actions', () => {
  it('shows the schedule and planned hours; saving 0 hours clears them', async () => {
    const { wrapper, task } = mountCard()
    await flushPromises()
    expect(rowNamed(wrapper, '安排').attributes('aria-label')).toBe('安排：5/1 09:00 → 10:30')
    expect(rowNamed(wrapper, '计划时长').attributes('aria-label')).toBe('计划时长：1.25 小时')
    await rowNamed(wrapper, '计划时长').trigger('click')
    await flushPromises()
    const spin = document.querySelector('input[aria-label="计划时长（小时）"]')
    spin.value = '0'
    spin.dispatchEvent(new Event('input'))
    spin.dispatchEvent(new Event('change'))
    await flushPromises()
    document.querySelector('.task-floating-detail__planned .el-button--primary').click()
    await flushPromises()
    expect(task.updatePlannedDuration).toHaveBeenCalledWith('t1', 0)
    expect(toasts.at(-1)).toEqual(['success', '已清除计划时长'])
    expect(rowNamed(wrapper, '计划时长').attributes('aria-label')).toBe('计划时长：未设置')
  })

  it('clearing the schedule rolls back and reports when the service refuses', async () => {
    const { wrapper, task } = mountCard()
    task.assign.mockRejectedValueOnce(refused(''))
    await flushPromises()
    await rowNamed(wrapper, '安排').find('.task-property-row__clear').trigger('click')
    await flushPromises()
    expect(task.assign).toHaveBeenCalledWith('t1', '', '')
    expect(toasts.at(-1)).toEqual(['error', '清除安排失败，请重试'])
    expect(rowNamed(wrapper, '安排').attributes('aria-label')).toBe('安排：5/1 09:00 → 10:30')
  })

  it('pin waits for a running name save, and is refused while another pin runs', async () => {
    const { wrapper, task } = mountCard()
    await flushPromises()
    let finishModify
    task.modify.mockImplementationOnce(
      () =>
        new Promise((resolve) => {
          finishModify = resolve
        }),
    )
    await typeName(wrapper, '新名字')
    const pin = wrapper.find('.task-floating-detail__pin')
    await pin.trigger('click')
    await pin.trigger('click')
    await flushPromises()
    expect(task.updateTopFlag).not.toHaveBeenCalled()
    expect(pin.attributes('disabled')).toBeDefined()
    finishModify()
    await flushPromises()
    expect(task.updateTopFlag).toHaveBeenCalledTimes(1)
    expect(task.updateTopFlag).toHaveBeenCalledWith('t1', 'YES')
    expect(pin.text()).toBe('取消置顶')
    expect(toasts.at(-1)).toEqual(['success', '已置顶'])
  })

  it('"收集箱" is absent for a PENDING task that is not long-term, present otherwise', async () => {
    const footer = (w) => w.findAll('.task-floating-detail__footer button').map((b) => b.text())
    const pending = mountCard({ task: { ...TASK, status: 'PENDING', startTime: '', endTime: '' } })
    await flushPromises()
    expect(footer(pending.wrapper)).not.toContain('收集箱')
    const longTerm = mountCard({ task: { ...TASK, status: 'PENDING', longTermFlag: 'YES' } })
    await flushPromises()
    expect(footer(longTerm.wrapper)).toContain('收集箱')
  })

  it('delete asks first, then removes, reports and closes', async () => {
    const confirm = vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm')
    const { wrapper, task } = mountCard()
    await flushPromises()
    const remove = wrapper.findAll('.task-floating-detail__footer button').find((b) => b.text() === '删除')
    await remove.trigger('click')
    await flushPromises()
    expect(confirm).toHaveBeenCalledWith(
      '确定删除任务「评审会」吗？',
      '确认删除',
      expect.objectContaining({ type: 'warning' }),
    )
    expect(task.remove).toHaveBeenCalledWith('t1')
    expect(wrapper.emitted('changed')).toEqual([['t1']])
    expect(wrapper.emitted('close')).toHaveLength(1)
    expect(toasts.at(-1)).toEqual(['success', '已删除任务'])
    confirm.mockRestore()
  })

  it('a task switch reloads reminders and logs for the new task only', async () => {
    const api = fakeApi()
    api.personaltask.taskReminder.listByTask.mockResolvedValue({
      data: [{ remindType: 'AT_START', remindTypeName: '开始时' }],
    })
    api.tasklog.taskLog.getListByTask.mockResolvedValue({
      data: [{ id: 'l1', duration: 1.5, startTime: '2024-05-01 09:00:00', endTime: '2024-05-01 10:30:00' }],
    })
    const { wrapper } = mountCard({}, api)
    await flushPromises()
    expect(api.personaltask.taskReminder.listByTask).not.toHaveBeenCalled()
    expect(api.tasklog.taskLog.getListByTask).not.toHaveBeenCalled()
    await wrapper.setProps({ task: { ...TASK, id: 't2', remindFlag: 'YES', actualDuration: 1.5 } })
    await flushPromises()
    expect(api.personaltask.taskReminder.listByTask).toHaveBeenCalledWith('t2')
    expect(api.tasklog.taskLog.getListByTask).toHaveBeenCalledWith('t2')
    expect(rowNamed(wrapper, '提醒').attributes('aria-label')).toBe('提醒：开始时')
    expect(rowNamed(wrapper, '日志').attributes('aria-label')).toBe('日志：共 1 条 · 实际 1.5 小时')
  })
})

describe('TaskFloatingDetail lookups that could not be read', () => {
  const down = () => Promise.reject(new Error('Network Error'))
  // each part the card reads beside the task: the row that shows it, a task that makes the card
  // read it, its read, its answer and what the row then says
  const PARTS = [
    {
      row: '归属目标',
      task: { goalId: 'g1' },
      read: (api) => api.goal.goal.list,
      answer: { data: [{ id: 'g1', name: '年度读书计划' }] },
      shown: '归属目标：年度读书计划',
    },
    {
      row: '提醒',
      task: { remindFlag: 'YES' },
      read: (api) => api.personaltask.taskReminder.listByTask,
      answer: { data: [{ remindType: 'AT_START', remindTypeName: '开始时' }] },
      shown: '提醒：开始时',
    },
    {
      row: '日志',
      task: { actualDuration: 1.5 },
      read: (api) => api.tasklog.taskLog.getListByTask,
      answer: { data: [{ id: 'l1', duration: 1.5, startTime: '2024-05-01 09:00:00', endTime: '2024-05-01 10:30:00' }] },
      shown: '日志：共 1 条 · 实际 1.5 小时',
    },
  ]

  it.each(PARTS)('$row: a failed read says 加载失败 with 重试, and 重试 shows the answer', async (part) => {
    const api = fakeApi()
    part.read(api).mockImplementation(down)
    const { wrapper } = mountCard({ task: { ...TASK, ...part.task } }, api)
    await flushPromises()
    const row = rowNamed(wrapper, part.row)
    expect(row.attributes('aria-label')).toBe(`${part.row}：加载失败`)
    const failed = row.find('[data-empty-state="failed"]')
    expect(failed.exists()).toBe(true)
    part.read(api).mockResolvedValue(part.answer)
    await failed.find('button').trigger('click')
    await flushPromises()
    expect(rowNamed(wrapper, part.row).attributes('aria-label')).toBe(part.shown)
    expect(rowNamed(wrapper, part.row).find('[data-empty-state]').exists()).toBe(false)
    expect(wrapper.emitted('close')).toBeUndefined()
  })

  it('the log dialog says 加载失败 with 重试, never 暂无日志, and 重试 lists the logs', async () => {
    const api = fakeApi()
    const logs = api.tasklog.taskLog.getListByTask
    logs.mockImplementation(down)
    const { wrapper } = mountCard({ task: { ...TASK, actualDuration: 1.5 } }, api)
    await flushPromises()
    await rowNamed(wrapper, '日志').trigger('click')
    await flushPromises()
    const dialog = () => document.querySelector('.task-log-dialog')
    expect(dialog().querySelector('[data-empty-state="failed"]')).not.toBeNull()
    expect(dialog().textContent).not.toContain('暂无日志')
    logs.mockResolvedValue(PARTS[2].answer)
    dialog().querySelector('[data-empty-state="failed"] button').click()
    await flushPromises()
    expect(dialog().querySelectorAll('.task-log-dialog__line')).toHaveLength(1)
  })
})

describe('TaskDetailPane', () => {
  it('reads the stored width within its bounds, shows the empty state, and double click resets it', async () => {
    localStorage.setItem('taskDetailPaneWidth', '900')
    const host = document.createElement('div')
    Object.defineProperty(host, 'clientWidth', { value: 1200 })
    document.body.appendChild(host)
    const wrapper = mount(TaskDetailPane, { props: { task: null }, attachTo: host, global: { plugins: [ElementPlus] } })
    await flushPromises()
    const pane = wrapper.find('.task-detail-pane')
    expect(pane.attributes('style')).toContain('width: 560px')
    expect(wrapper.text()).toContain('未选择任务')
    const handle = wrapper.find('[role="separator"]')
    await handle.trigger('keydown', { key: 'ArrowLeft' })
    expect(pane.attributes('style')).toContain('width: 544px')
    expect(localStorage.getItem('taskDetailPaneWidth')).toBe('544')
    await handle.trigger('dblclick')
    expect(pane.attributes('style')).toContain('width: 420px')
    expect(localStorage.getItem('taskDetailPaneWidth')).toBeNull()
    wrapper.unmount()
  })
})
