import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import TaskPropertyRow from './TaskPropertyRow.vue'
import TaskPropertyGroup from './TaskPropertyGroup.vue'

describe('TaskPropertyRow', () => {
  it.each([
    [
      'interactive with a value',
      { label: '重复', value: '每天' },
      { role: 'button', label: '重复：每天', chevron: true },
    ],
    [
      'empty value shows the placeholder',
      { label: '提醒', value: '', placeholder: '无提醒' },
      { role: 'button', label: '提醒：无提醒', chevron: true },
    ],
    [
      'read only',
      { label: '编码', value: 'T-1', readonly: true },
      { role: undefined, label: '编码：T-1', chevron: false },
    ],
    [
      'not expandable',
      { label: '长期任务', value: '未开启', expandable: false },
      { role: undefined, label: '长期任务：未开启', chevron: false },
    ],
  ])('%s', async (_, props, expected) => {
    const wrapper = mount(TaskPropertyRow, { props })
    const row = wrapper.find('.task-property-row')
    expect(row.attributes('role')).toBe(expected.role)
    expect(row.attributes('aria-label')).toBe(expected.label)
    expect(wrapper.find('.task-property-row__chevron').exists()).toBe(expected.chevron)
    await row.trigger('click')
    await row.trigger('keydown', { key: 'Enter' })
    await row.trigger('keydown', { key: ' ' })
    await row.trigger('keydown', { key: 'a' })
    expect(wrapper.emitted('activate')?.length ?? 0).toBe(expected.chevron ? 3 : 0)
  })

  it('the clear button clears without activating, and only shows with a value', async () => {
    const wrapper = mount(TaskPropertyRow, { props: { label: '安排', value: '5/1', cleareable: true } })
    await wrapper.find('button[aria-label="清除安排"]').trigger('click')
    expect(wrapper.emitted('clear')).toHaveLength(1)
    expect(wrapper.emitted('activate')).toBeUndefined()
    await wrapper.setProps({ value: '' })
    expect(wrapper.find('button[aria-label="清除安排"]').exists()).toBe(false)
    await wrapper.setProps({ value: '5/1', readonly: true })
    expect(wrapper.find('button[aria-label="清除安排"]').exists()).toBe(false)
  })
})

describe('TaskPropertyGroup', () => {
  it('toggles its body, reports it, and follows the prop', async () => {
    const wrapper = mount(TaskPropertyGroup, {
      props: { title: '基本信息', summary: '待办' },
      slots: { default: '<p class="inside">x</p>' },
    })
    const header = wrapper.find('button')
    expect(header.text()).toBe('▸基本信息：待办')
    expect(header.attributes('aria-expanded')).toBe('false')
    await header.trigger('click')
    expect(wrapper.emitted('update:collapsed')).toEqual([[false]])
    expect(wrapper.find('.task-property-group__body').isVisible()).toBe(true)
    // the host's v-model takes the change, then collapses the group again (a task switch)
    await wrapper.setProps({ collapsed: false })
    expect(header.attributes('aria-expanded')).toBe('true')
    await wrapper.setProps({ collapsed: true })
    expect(header.attributes('aria-expanded')).toBe('false')
  })
})
