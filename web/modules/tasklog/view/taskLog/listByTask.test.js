import { describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia } from 'pinia'
import ElementPlus from 'element-plus'
import ListByTask from './listByTask.vue'

function mountList(records = []) {
  const taskLog = {
    page: vi.fn().mockResolvedValue({ data: { records, total: records.length } }),
    remove: vi.fn().mockResolvedValue({}),
    init: vi.fn(),
    get: vi.fn(),
    lastProgress: vi.fn().mockResolvedValue({ data: null }),
  }
  const wrapper = mount(ListByTask, {
    global: {
      plugins: [createPinia(), ElementPlus],
      directives: { permission: {} },
      config: {
        globalProperties: {
          $api: {
            tasklog: { taskLog },
            personaltask: { task: {} },
            mconfig: { taskCategory: { list: vi.fn().mockResolvedValue({ data: [] }) } },
          },
        },
      },
    },
  })
  return { wrapper, taskLog }
}

describe('TaskLogListByTask', () => {
  it('asks nothing before init, then pages the task’s logs newest first, five at a time', async () => {
    const { wrapper, taskLog } = mountList([
      {
        id: 'a',
        startTime: '2024-05-01 09:00:00',
        endTime: '2024-05-01 10:00:00',
        duration: 1,
        progress: '第一行\n第二行',
      },
      { id: 'b', startTime: '2024-04-30 09:00:00', endTime: '2024-04-30 10:00:00', duration: 1, progress: '' },
    ])
    await flushPromises()
    expect(taskLog.page).not.toHaveBeenCalled()
    expect(wrapper.findAll('.el-table__body .el-table__row')).toHaveLength(0)

    await wrapper.vm.init('t1')
    await flushPromises()
    expect(taskLog.page).toHaveBeenCalledTimes(1)
    expect(taskLog.page.mock.calls[0][0]).toMatchObject({
      taskId: 't1',
      pageNum: 1,
      pageSize: 5,
      sort_field: 'startTime',
      sort_sortType: 'descending',
    })
    const rows = wrapper.findAll('.el-table__body .el-table__row')
    expect(rows).toHaveLength(2)
    // an empty progress shows an empty cell without a tooltip trigger
    expect(rows[1].find('.task-log-by-task__progress').exists()).toBe(false)
    expect(rows[0].find('.task-log-by-task__progress').text()).toContain('第一行')

    // another task: same page size, the new task
    await wrapper.vm.init('t2')
    await flushPromises()
    expect(taskLog.page.mock.calls[1][0]).toMatchObject({ taskId: 't2', pageSize: 5 })
    wrapper.unmount()
  })
})
