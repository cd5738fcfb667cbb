import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { defineComponent, h } from 'vue'
import ElementPlus, { ElMessageBox } from 'element-plus'
import TaskDetailAttachmentPanel from './TaskDetailAttachmentPanel.vue'
import TaskDetailLinkPanel from './TaskDetailLinkPanel.vue'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))
const { showToast } = await import('@/core/request/toast.js')

// The page core's uploader and the task picker have their own tests; here they only show what
// the panels hand them and let a test raise their events.
const UploaderStub = defineComponent({
  name: 'AttachmentUploader',
  props: ['entityType', 'entityId', 'moduleCode', 'maxFileSize', 'maxFileCount', 'currentCount'],
  emits: ['file-complete'],
  setup: () => () => h('div', { class: 'uploader-stub' }),
})
const PickerStub = defineComponent({
  name: 'task-reference',
  props: ['modelValue'],
  emits: ['update:modelValue'],
  setup: (props) => () => h('div', { class: 'picker-stub', 'data-value': props.modelValue }),
})

let attachment
let task
let wrapper
beforeEach(() => {
  showToast.mockClear()
  attachment = {
    list: vi.fn(async () => ({
      data: [
        { id: 'a1', name: '计划.pdf', size: '1.2MB' },
        { id: 'a2', name: '图.png', size: '80KB' },
      ],
    })),
    download: vi.fn(async () => undefined),
  }
  task = {
    get: vi.fn(async () => ({ data: { id: 't1', name: '写方案', parentId: 'p1', remark: 'r' } })),
    modify: vi.fn(async () => ({ data: {} })),
    removeAttachment: vi.fn(async () => ({})),
  }
})
afterEach(() => {
  wrapper?.unmount()
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

const mountWith = (component, props) => {
  wrapper = mount(component, {
    props,
    attachTo: document.body,
    global: {
      plugins: [ElementPlus],
      stubs: { AttachmentUploader: UploaderStub, TaskReference: PickerStub },
      config: { globalProperties: { $api: { support: { attachment }, personaltask: { task } } } },
    },
  })
  return wrapper
}

describe('attachment panel', () => {
  test('lists the files with the count, gives the uploader the limits, and reloads after an upload', async () => {
    const w = mountWith(TaskDetailAttachmentPanel, { taskId: 't1' })
    await flushPromises()
    expect(attachment.list).toHaveBeenCalledWith({ entityId: 't1' })
    expect(w.find('.attachment-panel__count').text()).toBe('2/5')
    expect(w.findAll('.attachment-panel__name').map((n) => n.attributes('title'))).toEqual(['计划.pdf', '图.png'])
    expect(w.findComponent(UploaderStub).props()).toMatchObject({
      entityType: 'task',
      moduleCode: 'personaltask',
      entityId: 't1',
      maxFileSize: 20,
      maxFileCount: 5,
      currentCount: 2,
    })
    attachment.list.mockResolvedValueOnce({
      data: [
        { id: 'a1', name: '计划.pdf' },
        { id: 'a2', name: '图.png' },
        { id: 'a3', name: '新.txt' },
      ],
    })
    w.findComponent(UploaderStub).vm.$emit('file-complete', {})
    await flushPromises()
    expect(w.find('.attachment-panel__count').text()).toBe('3/5')
    expect(w.findComponent(UploaderStub).props('currentCount')).toBe(3)
    expect(w.emitted('changed')).toEqual([['t1']])
    await w.find('button[title="下载附件"]').trigger('click')
    expect(attachment.download).toHaveBeenCalledWith('a1')
    await w.find('button[aria-label="关闭附件面板"]').trigger('click')
    expect(w.emitted('cancel')).toHaveLength(1)
  })

  test('delete asks first, removes through the task, reloads and reports; a refusal deletes nothing; a failure says so', async () => {
    const confirm = vi.spyOn(ElMessageBox, 'confirm').mockRejectedValueOnce('cancel')
    const w = mountWith(TaskDetailAttachmentPanel, { taskId: 't1' })
    await flushPromises()
    await w.find('button[title="删除附件"]').trigger('click')
    await flushPromises()
    expect(confirm).toHaveBeenCalledWith(
      '确定删除附件「计划.pdf」吗？',
      '确认删除',
      expect.objectContaining({ type: 'warning' }),
    )
    expect(task.removeAttachment).not.toHaveBeenCalled()
    confirm.mockResolvedValue('confirm')
    await w.find('button[title="删除附件"]').trigger('click')
    await flushPromises()
    expect(task.removeAttachment).toHaveBeenCalledWith('t1', 'a1')
    expect(showToast).toHaveBeenLastCalledWith('success', '已删除附件')
    expect(w.emitted('changed')).toEqual([['t1']])
    task.removeAttachment.mockRejectedValueOnce(new Error('x'))
    await w.find('button[title="删除附件"]').trigger('click')
    await flushPromises()
    expect(showToast).toHaveBeenLastCalledWith('error', '删除附件失败，请重试')
    expect(w.emitted('changed')).toHaveLength(1)
  })

  test('an empty list invites an upload; a failed load empties it with the error line', async () => {
    attachment.list.mockResolvedValueOnce({ data: [] })
    const w = mountWith(TaskDetailAttachmentPanel, { taskId: 't1' })
    await flushPromises()
    expect(w.text()).toContain('暂无附件，可直接上传')
    attachment.list.mockRejectedValueOnce(new Error('down'))
    await w.setProps({ taskId: 't2' })
    await flushPromises()
    expect(w.text()).toContain('附件加载失败，请重试')
    expect(w.find('.attachment-panel__count').text()).toBe('0/5')
  })
})

describe('parent link dialog', () => {
  const dialog = () => document.querySelector('.task-detail-link-panel')
  const button = (text) => [...dialog().querySelectorAll('button')].find((b) => b.textContent.trim() === text)

  test('starts at the current parent and saves the choice over the fetched task', async () => {
    const w = mountWith(TaskDetailLinkPanel, { task: { id: 't1', parentId: 'p1' }, modelValue: false })
    await w.setProps({ modelValue: true })
    await flushPromises()
    expect(dialog().textContent).toContain('选择当前任务的上级任务，保存后立即生效。')
    expect(w.findComponent(PickerStub).props('modelValue')).toBe('p1')
    w.findComponent(PickerStub).vm.$emit('update:modelValue', 'p2')
    await flushPromises()
    button('保存').click()
    await flushPromises()
    expect(task.modify).toHaveBeenCalledWith({ id: 't1', name: '写方案', parentId: 'p2', remark: 'r' })
    expect(showToast).toHaveBeenLastCalledWith('success', '已更新关联任务')
    expect(w.emitted('update:modelValue')).toEqual([[false]])
    expect(w.emitted('saved')).toEqual([['t1']])
  })

  test('clearing the choice sends a null parent; a refusal stays inside the open dialog with the service message', async () => {
    task.modify.mockRejectedValueOnce({ response: { data: { message: '任务不能作为自己的上级任务' } } })
    const w = mountWith(TaskDetailLinkPanel, { task: { id: 't1', parentId: 'p1' }, modelValue: false })
    await w.setProps({ modelValue: true })
    await flushPromises()
    w.findComponent(PickerStub).vm.$emit('update:modelValue', '')
    await flushPromises()
    button('保存').click()
    await flushPromises()
    expect(task.modify).toHaveBeenCalledWith(expect.objectContaining({ id: 't1', parentId: null }))
    expect(dialog().querySelector('[role="alert"]').textContent).toBe('任务不能作为自己的上级任务')
    expect(w.emitted('saved')).toBeUndefined()
    task.get.mockRejectedValueOnce(new Error('x'))
    button('保存').click()
    await flushPromises()
    expect(dialog().querySelector('[role="alert"]').textContent).toBe('保存关联任务失败，请重试')
    button('取消').click()
    await flushPromises()
    expect(w.emitted('update:modelValue')).toEqual([[false]])
  })
})
