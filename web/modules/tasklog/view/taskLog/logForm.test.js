import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { store } from '@/core/stores/pinia.js'
import { useConfigStore } from '@/core/stores/config.js'
import { setStoreApi } from '@/core/stores/services.js'
import LogFormDialog from './LogFormDialog.vue'

// The category select and the attachment list talk to the shared API objects, not to `$api`:
// answer them here so that no request leaves the test.
vi.mock('@/core/api', async (original) => {
  const real = await original()
  const empty = () => Promise.resolve({ data: [] })
  const shared = {
    'mconfig.taskCategory': { ...real.api.mconfig.taskCategory, list: empty },
    'support.attachment': { ...real.api.support.attachment, list: empty },
  }
  return {
    ...real,
    apiOf: (moduleCode, entityType) => shared[`${moduleCode}.${entityType}`] ?? real.apiOf(moduleCode, entityType),
  }
})

const TASKS = {
  rec: { id: 'rec', name: '晨跑', category: 'c-sport', recurringFlag: 'YES' },
  once: { id: 'once', name: '写周报', category: 'c-work', recurringFlag: 'NO' },
}
const STORED = {
  id: 'l9',
  taskId: 'once',
  startTime: '2024-05-01 09:00:00',
  endTime: '2024-05-01 10:00:00',
  duration: 1,
  setTaskCompleteFlag: true,
  createTaskFlag: true,
  taskName: 'x',
}

function apis() {
  const taskLog = {
    init: vi.fn().mockResolvedValue({ data: { id: 'new1' } }),
    get: vi.fn().mockResolvedValue({ data: { ...STORED } }),
    add: vi.fn().mockResolvedValue({ data: { id: 'new1' } }),
    modify: vi.fn().mockResolvedValue({ data: { ...STORED } }),
    lastProgress: vi.fn().mockResolvedValue({ data: null }),
    listWithScope: vi.fn().mockResolvedValue({ data: [] }),
  }
  const task = {
    get: vi.fn((id) => Promise.resolve({ data: TASKS[id] })),
    getNewestTaskList: vi.fn().mockResolvedValue({ data: [] }),
  }
  return {
    tasklog: { taskLog },
    personaltask: { task },
    mconfig: {
      taskCategory: { list: vi.fn().mockResolvedValue({ data: [] }) },
      tavikConfig: { getMyConfig: vi.fn().mockResolvedValue({ data: {} }) },
      featureConfig: { getMyConfig: vi.fn().mockResolvedValue({ data: [] }) },
    },
  }
}

function mountForm(kind, $api) {
  setStoreApi($api)
  return mount(LogFormDialog, {
    props: { kind },
    attachTo: document.body,
    global: { plugins: [store, ElementPlus], directives: { permission: {} }, config: { globalProperties: { $api } } },
  })
}

// Whole dialogs with the component library mount slowly on a busy machine.
describe('log form: opening and linking', { timeout: 60000 }, () => {
  let config
  beforeEach(() => {
    config = useConfigStore(store)
    config.tavikConfig = { startTime: '08:00' }
    config.featureMap = {}
  })
  afterEach(() => {
    document.body.innerHTML = ''
  })

  it.each([
    [
      'a repeating task ticks "标记任务完成" and brings its category',
      { taskId: 'rec' },
      { setTaskCompleteFlag: true, category: 'c-sport' },
    ],
    ['another task clears it', { taskId: 'once' }, { setTaskCompleteFlag: false, category: 'c-work' }],
    [
      'a category of the prefill stays',
      { taskId: 'rec', category: 'c-mine' },
      { setTaskCompleteFlag: true, category: 'c-mine' },
    ],
    [
      'empty fields are not applied',
      { taskId: '', progress: '', sourceType: 'tomato', startTime: '2024-05-01 14:00:00' },
      { sourceType: 'tomato', endTime: '2024-05-01 14:30:00', duration: 0.5 },
    ],
  ])('add form: %s', async (_, prefill, expected) => {
    const $api = apis()
    const w = mountForm('add', $api)
    await flushPromises()
    await w.vm.init(prefill)
    await flushPromises()
    expect(w.vm.form.entityData).toMatchObject(expected)
    expect(w.vm.form.visible).toBe(true)
    // the id that init gave is excluded from the last-progress lookup made on opening
    expect($api.tasklog.taskLog.lastProgress).toHaveBeenCalledWith(prefill.taskId || '', expect.any(String), 'new1')
    w.unmount()
  })

  it('a suggestion without the flag asks for the task before setting the box', async () => {
    const $api = apis()
    const w = mountForm('add', $api)
    await flushPromises()
    await w.vm.init()
    w.vm.form.entityData.taskId = 'rec'
    w.vm.form.taskChange('rec', { id: 'rec', value: '晨跑', category: 'c-sport' })
    expect(w.vm.form.entityData.setTaskCompleteFlag).toBeUndefined()
    await flushPromises()
    expect($api.personaltask.task.get).toHaveBeenCalledWith('rec')
    expect(w.vm.form.entityData.setTaskCompleteFlag).toBe(true)
    w.unmount()
  })

  it('the edit form never presets the box, lays new times over the record once and clears task follow-ups with the task feature off', async () => {
    config.featureMap = { task: false }
    const $api = apis()
    const w = mountForm('modify', $api)
    await flushPromises()
    w.vm.overlapPrefill = { startTime: '2024-05-01 11:00:00', endTime: '2024-05-01 12:30:00' }
    await w.vm.init('l9')
    await flushPromises()
    expect(w.vm.form.entityData).toMatchObject({
      startTime: '2024-05-01 11:00:00',
      endTime: '2024-05-01 12:30:00',
      duration: 1.5,
      setTaskCompleteFlag: false,
      createTaskFlag: false,
      taskName: '',
    })
    expect(w.vm.overlapPrefill).toBeNull()
    w.vm.form.taskChange('rec', TASKS.rec)
    expect(w.vm.form.entityData.setTaskCompleteFlag).toBe(false)
    // the linked task shows read-only
    expect(document.body.querySelector('.task-log-form__task-readonly')?.textContent).toContain('已关联任务')
    w.unmount()
  })
})

describe('log form: saving', { timeout: 60000 }, () => {
  beforeEach(() => {
    useConfigStore(store).featureMap = {}
  })
  afterEach(() => {
    document.body.innerHTML = ''
  })

  it('refuses a second precheck and treats a dialog closed while pending as "取消"', async () => {
    const $api = apis()
    $api.tasklog.taskLog.listWithScope.mockResolvedValue({
      data: [{ id: 'other', startTime: '2024-05-01 09:00:00', endTime: '2024-05-01 10:00:00' }],
    })
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {})
    const w = mountForm('add', $api)
    await flushPromises()
    await w.vm.init({ startTime: '2024-05-01 09:30:00', endTime: '2024-05-01 10:30:00' })
    const f = w.vm.form
    const first = f.save()
    await flushPromises()
    expect(f.overlapDialogVisible).toBe(true)
    expect(await f.save()).toBe(false)
    expect(errors).toHaveBeenCalledWith('[mixin] 保存 失败:', 'duplicate')
    f.onOverlapDialogClosed()
    expect(await first).toBe(false)
    expect(f.overlapDecision).toBeNull()
    expect(f.overlapPrechecking).toBe(false)
    expect($api.tasklog.taskLog.add).not.toHaveBeenCalled()
    // "忽略并继续保存" goes on to the POST
    const again = f.save()
    await flushPromises()
    f.onOverlapIgnore()
    expect(await again).toBe(true)
    expect($api.tasklog.taskLog.add).toHaveBeenCalledTimes(1)
    errors.mockRestore()
    w.unmount()
  })

  it('an overlap query that fails lets the save go on', async () => {
    const $api = apis()
    $api.tasklog.taskLog.listWithScope.mockRejectedValue(new Error('down'))
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    const w = mountForm('add', $api)
    await flushPromises()
    await w.vm.init({ startTime: '2024-05-01 09:30:00' })
    expect(await w.vm.form.submit()).toBe(true)
    expect($api.tasklog.taskLog.add).toHaveBeenCalledWith(
      expect.objectContaining({ id: 'new1', startTime: '2024-05-01 09:30:00', duration: 0.5 }),
    )
    warn.mockRestore()
    w.unmount()
  })
})
