import { describe, it, expect, afterEach } from 'vitest'
import { mount } from '@vue/test-utils'
import { nextTick } from 'vue'
import EmptyState from './EmptyState.vue'

afterEach(() => {
  document.body.innerHTML = ''
})

const mounted = async (props) => {
  const wrapper = mount(EmptyState, { props, attachTo: document.body })
  await nextTick()
  await nextTick()
  return wrapper
}

describe('EmptyState', () => {
  it.each([
    ['with a picture', {}, 'el-empty'],
    ['as plain text', { plain: true }, 'empty-state--plain'],
  ])('says it is loading, not empty, until its first answer (%s)', async (_, extra, emptyClass) => {
    const wrapper = await mounted({ loading: true, description: '还没有目标', ...extra })
    expect(wrapper.attributes('data-empty-state')).toBe('loading')
    expect(wrapper.find('.el-loading-mask').exists()).toBe(true)
    expect(wrapper.text()).toContain('加载中…')
    expect(wrapper.text()).not.toContain('还没有目标')

    await wrapper.setProps({ loading: false })
    expect(wrapper.attributes('data-empty-state')).toBe('empty')
    expect(wrapper.classes()).toContain(emptyClass)
    expect(wrapper.text()).toContain('还没有目标')
    expect(wrapper.text()).not.toContain('加载中…')
    wrapper.unmount()
  })

  it('reads 暂无数据 when the page names no empty text', async () => {
    const wrapper = await mounted({ plain: true })
    expect(wrapper.text()).toBe('暂无数据')
    wrapper.unmount()
  })
})
