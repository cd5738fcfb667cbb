import { describe, it, expect } from 'vitest'
import { mount, flushPromises } from '@vue/test-utils'
import Icon from './Icon.vue'
import { registerIconCollections } from '@/core/boot/iconCollections.js'

describe('Icon', () => {
  it('draws a sprite symbol for "svg-icon:" names', () => {
    const wrapper = mount(Icon, { props: { icon: 'svg-icon:bell', size: 20, color: 'red' } })
    expect(wrapper.classes()).toContain('v-icon')
    expect(wrapper.find('use').attributes('href')).toBe('#icon-bell')
    expect(wrapper.find('svg').attributes('width')).toBe('20')
    expect(wrapper.attributes('style')).toContain('color: red')
  })

  it('leaves a placeholder for an icon no collection holds, and draws it once registered', async () => {
    const wrapper = mount(Icon, { props: { icon: 'test:dot' } })
    expect(wrapper.find('span.iconify').attributes('data-icon')).toBe('test:dot')
    const added = await registerIconCollections([
      { prefix: 'test', icons: { dot: { body: '<circle cx="8" cy="8" r="4"/>' } }, width: 16, height: 16 },
      { nonsense: true },
    ])
    expect(added).toEqual(['test'])
    await flushPromises()
    expect(wrapper.find('span.iconify').exists()).toBe(false)
    expect(wrapper.find('svg').exists()).toBe(true)
  })
})
