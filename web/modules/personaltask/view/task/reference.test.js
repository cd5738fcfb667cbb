import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { mountKit } from '@/core/components/testing/mountKit.js'
import { setStoreApi } from '@/core/stores/services.js'
import { useConfigStore } from '@/core/stores/config.js'
import TaskReference from './reference.vue'
import { recentMetaText, suggestionText } from '../../components/recentTaskText.js'

vi.setConfig({ testTimeout: 60000 })

const RECENT = [
  { id: 't1', name: '写周报', status: 'TO_DO', statusName: '未开始', code: 'T-1' },
  { id: 't2', name: '读书', status: 'IN_PROGRESS' },
  { id: 't3', name: '跑步', status: 'PENDING', statusName: '待安排', code: 'T-3' },
]

let newest
let taskApi
beforeEach(() => {
  setActivePinia(createPinia())
  const config = useConfigStore()
  config.tavikConfig = { entryStyle: 'FULL' }
  config.featureMap = {}
  config.refreshCache = async () => null
  newest = vi.fn(async () => ({ data: RECENT }))
  setStoreApi({ personaltask: { task: { getNewestTaskList: newest } } })
  taskApi = {
    get: vi.fn(async (id) => ({ data: RECENT.find((t) => t.id === id) })),
    searchForReference: vi.fn(async () => ({ data: [] })),
  }
})
afterEach(() => setStoreApi(null))

const mountPicker = (props = {}) =>
  mountKit(TaskReference, { props, api: { personaltask: { task: taskApi } }, attachTo: document.body })

describe('task picker', () => {
  test('two pickers mounted at once load the recent tasks once; "上次任务" picks the newest', async () => {
    const a = mountPicker()
    const b = mountPicker()
    await flushPromises()
    expect(newest).toHaveBeenCalledTimes(1)
    await a.find('.task-reference__last').trigger('click')
    await flushPromises()
    expect(a.emitted('update:modelValue')).toEqual([['t1']])
    expect(a.emitted('my-change')[0]).toEqual(['t1', RECENT[0]])
    expect(a.find('input').element.value).toBe('写周报')
    a.unmount()
    b.unmount()
  })

  test('the bound id shows the task name; clearing empties it and says so', async () => {
    const w = mountPicker({ modelValue: 't3' })
    await flushPromises()
    expect(w.find('input').element.value).toBe('跑步')
    await w.find('button[aria-label="清空"]').trigger('click')
    expect(w.emitted('update:modelValue')).toEqual([['']])
    expect(w.emitted('my-change')).toEqual([['']])
    expect(w.find('input').element.value).toBe('')
    w.unmount()
  })

  test('with one recent task the last-task link works and the chevron is disabled', async () => {
    newest.mockResolvedValue({ data: [RECENT[0]] })
    const w = mountPicker()
    await flushPromises()
    expect(w.find('.task-reference__last').classes()).not.toContain('is-disabled')
    expect(w.find('.task-reference__more').classes()).toContain('is-disabled')
    w.unmount()
  })

  test.each([
    [RECENT[0], '写周报 · 未开始 · T-1', '未开始 · T-1'],
    [RECENT[1], '读书 · IN_PROGRESS', 'IN_PROGRESS'],
    [{ name: '<b>x</b>', statusName: ' ', status: '' }, '<b>x</b>', ''],
  ])('texts of %j', (task, suggestion, meta) => {
    expect(suggestionText(task)).toBe(suggestion)
    expect(recentMetaText(task)).toBe(meta)
  })
})
