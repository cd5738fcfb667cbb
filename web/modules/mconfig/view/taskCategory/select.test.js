import { beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'

const list = vi.fn()
vi.mock('@/core/api', () => ({
  apiOf: (moduleCode, entityType) =>
    `${moduleCode}.${entityType}` === 'mconfig.taskCategory' ? { list: (...args) => list(...args) } : undefined,
}))
const { default: TaskCategorySelect } = await import('./select.vue')

const mountSelect = (props) => mount(TaskCategorySelect, { props, global: { plugins: [ElementPlus] } })

describe('TaskCategorySelect', () => {
  beforeEach(() => list.mockReset())

  it('asks for the list once mounted and offers every category', async () => {
    list.mockResolvedValue({
      data: [
        { id: 'a', name: '工作' },
        { id: 'b', name: '生活' },
      ],
    })
    const wrapper = mountSelect({ modelValue: '' })
    await flushPromises()
    expect(list).toHaveBeenCalledTimes(1)
    // the select is made when first used (a box of its look until then), its options when it opens
    expect(wrapper.findAllComponents({ name: 'ElSelect' })).toHaveLength(0)
    await wrapper.find('[data-select-on-demand]').trigger('click')
    await flushPromises()
    expect(wrapper.findAllComponents({ name: 'ElSelect' })).toHaveLength(1)
    expect(wrapper.findAllComponents({ name: 'ElOption' }).map((o) => o.props('label'))).toEqual(['工作', '生活'])
    expect(wrapper.emitted('update:modelValue')).toBeUndefined()
  })

  it('picks a sole category by itself, with its name', async () => {
    list.mockResolvedValue({ data: [{ id: 'a', name: '工作' }] })
    const wrapper = mountSelect({ modelValue: '' })
    await flushPromises()
    expect(wrapper.emitted('update:modelValue')).toEqual([['a']])
    expect(wrapper.emitted('my-change')).toEqual([['a', '工作']])
  })

  it('a multiple select holds the sole category as a list; a failed list offers nothing', async () => {
    list.mockResolvedValueOnce({ data: [{ id: 'a', name: '工作' }] })
    const multiple = mountSelect({ modelValue: [], multiple: true })
    await flushPromises()
    expect(multiple.emitted('update:modelValue')).toEqual([[['a']]])
    list.mockRejectedValueOnce(new Error('down'))
    const failed = mountSelect({ modelValue: '' })
    await flushPromises()
    expect(failed.findAllComponents({ name: 'ElOption' })).toHaveLength(0)
  })

  it('is disabled when read-only', async () => {
    list.mockResolvedValue({ data: [] })
    const wrapper = mountSelect({ modelValue: '', readonly: true })
    await flushPromises()
    await wrapper.find('[data-select-on-demand]').trigger('click')
    await flushPromises()
    expect(wrapper.find('[data-select-on-demand] .el-select__wrapper').classes()).toContain('is-disabled')
    expect(wrapper.findAllComponents({ name: 'ElSelect' })).toHaveLength(0)
  })
})
