import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { AlarmClock, Trophy } from '@element-plus/icons-vue'
import { splitGlyphs } from './glyphs.js'
import GlyphText from './GlyphText.vue'

describe('splitGlyphs', () => {
  it.each([
    ['⏰ 今日小时分布', [{ glyph: '⏰', icon: AlarmClock }, { text: ' 今日小时分布' }]],
    ['🎉 今日全部完成', [{ glyph: '🎉', icon: Trophy }, { text: ' 今日全部完成' }]],
    ['还剩 2 项待复习', [{ text: '还剩 2 项待复习' }]],
    ['✓ 完成 ⏰', [{ text: '✓ 完成 ' }, { glyph: '⏰', icon: AlarmClock }]],
    ['', []],
    [undefined, []],
  ])('%j', (text, parts) => {
    expect(splitGlyphs(text)).toEqual(parts)
  })
})

describe('GlyphText', () => {
  it('draws the pictograph as an icon labelled with it, and keeps the words as text', () => {
    const wrapper = mount(GlyphText, { props: { text: '🎉 全部完成' } })
    const icon = wrapper.get('[role="img"]')
    expect(icon.attributes('aria-label')).toBe('🎉')
    expect(icon.find('svg').exists()).toBe(true)
    expect(wrapper.text()).toBe('全部完成')
    expect(wrapper.html()).not.toContain('🎉 ')
  })
})
