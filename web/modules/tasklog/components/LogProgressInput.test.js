import { afterEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { store } from '@/core/stores/pinia.js'
import { showToast } from '@/core/request/toast.js'
import LogProgressInput from './LogProgressInput.vue'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))

function mountInput(props, lastProgress) {
  const $api = {
    tasklog: { taskLog: { lastProgress } },
    personaltask: { task: { get: vi.fn(), getNewestTaskList: vi.fn().mockResolvedValue({ data: [] }) } },
    mconfig: { taskCategory: { list: vi.fn().mockResolvedValue({ data: [] }) } },
  }
  return mount(LogProgressInput, {
    props,
    attachTo: document.body,
    global: { plugins: [store, ElementPlus], config: { globalProperties: { $api } } },
  })
}

afterEach(() => {
  document.body.innerHTML = ''
})

describe('LogProgressInput', () => {
  it('shows the last progress as text and fills it on a new line', async () => {
    const record = {
      progress: '<img src=x onerror="window.hit=1">上次写的',
      startTime: '2024-05-01 09:00:00',
      taskIdName: '周报',
    }
    const lastProgress = vi.fn().mockResolvedValue({ data: record })
    const w = mountInput({ modelValue: 'abc', taskId: 't1', startTime: '2024-05-01 10:00:00' }, lastProgress)
    await w.find('.log-progress-input__view-last').trigger('click')
    await flushPromises()
    expect(lastProgress).toHaveBeenCalledWith('t1', '2024-05-01 10:00:00', '')
    const box = document.body.querySelector('.log-progress-input__last')
    expect(box.querySelector('.log-progress-input__last-text').textContent).toBe(record.progress)
    expect(box.querySelector('.log-progress-input__last-meta').textContent).toBe('2024-05-01 09:00:00 · 关联任务：周报')
    expect(box.querySelector('img')).toBeNull()

    await w.find('.log-progress-input__fill-last').trigger('click')
    await flushPromises()
    expect(w.emitted('update:modelValue').at(-1)).toEqual([`abc\n${record.progress}`])
    w.unmount()
  })

  it('treats a failed lookup like a missing record', async () => {
    const w = mountInput({ modelValue: '' }, vi.fn().mockRejectedValue(new Error('down')))
    await w.find('.log-progress-input__fill-last').trigger('click')
    await flushPromises()
    expect(showToast).toHaveBeenCalledWith('info', '没有可复用的上次进展')
    expect(w.emitted('update:modelValue')).toBeUndefined()
    w.unmount()
  })

  it('re-picking the same task keeps a category chosen by hand; another task brings its own', async () => {
    const w = mountInput({ modelValue: '', taskId: 't1', category: 'c-hand' }, vi.fn())
    const vm = w.findComponent({ name: 'LogProgressInput' }).vm
    w.findComponent({ name: 'TaskCategorySelect' }).vm.$emit('my-change', 'c-hand', '手选')
    w.findComponent({ name: 'task-reference' }).vm.$emit('my-change', 't1', {
      id: 't1',
      name: '周报',
      category: 'c-task',
    })
    expect(w.emitted('update:category')).toBeUndefined()
    expect(w.emitted('update:categoryName')).toEqual([['手选']])
    w.findComponent({ name: 'task-reference' }).vm.$emit('my-change', 't2', {
      id: 't2',
      value: '一个很长很长很长很长很长很长很长很长很长的任务名称',
      category: 'c-two',
    })
    expect(w.emitted('update:category')).toEqual([['c-two']])
    expect(w.emitted('update:taskName').at(-1)[0]).toHaveLength(24)
    expect(vm).toBeTruthy()
    w.unmount()
  })
})
