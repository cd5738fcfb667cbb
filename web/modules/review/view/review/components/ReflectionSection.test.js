import { describe, expect, test, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { defineComponent, h } from 'vue'
import ElementPlus from 'element-plus'

vi.mock('@/core/request/toast.js', () => ({ showToast: vi.fn() }))
// The dictation button records speech; here it only reports what a recording would.
vi.mock('@/modules/voicetask/view/voiceDictationButton.vue', () => ({
  default: defineComponent({
    name: 'FakeDictation',
    emits: ['result', 'error', 'phase'],
    setup: () => () => h('button', { class: 'fake-dictation' }),
  }),
}))
const { showToast } = await import('@/core/request/toast.js')
const { default: ReflectionSection } = await import('./ReflectionSection.vue')

function mountSection(mode = 'modify', record = {}) {
  setActivePinia(createPinia())
  return mount(ReflectionSection, {
    props: { entityData: { reflectionTemplate: 'GENERAL', reflection: '', ...record }, mode, periodType: 'WEEKLY' },
    global: { plugins: [ElementPlus] },
  })
}

describe('reflection dictation', () => {
  test('a recognised text goes on a new line of its field, past any length, and is written into the record', async () => {
    const long = '想'.repeat(3000)
    const wrapper = mountSection('modify', { reflection: long })
    const button = () => wrapper.find('[data-field="reflection"]').findComponent({ name: 'FakeDictation' })
    const first = button().vm
    first.$emit('phase', 'recording')
    await wrapper.vm.$nextTick()
    // the button keeps its recording: marking the field does not draw it afresh
    expect(button().vm).toBe(first)
    expect(wrapper.find('[data-field="reflection"] .el-textarea').classes()).toContain('is-dictating')
    button().vm.$emit('result', '  明天早点开始  ')
    await wrapper.vm.$nextTick()
    button().vm.$emit('phase', 'idle')
    await wrapper.vm.$nextTick()
    expect(wrapper.find('[data-field="reflection"] .el-textarea').classes()).not.toContain('is-dictating')
    const written = wrapper.emitted('update:entityData').at(-1)[0]
    expect(written.reflection).toBe(`${long}\n明天早点开始`)
    expect(wrapper.find('[data-field="reflection"] textarea').element.value).toBe(`${long}\n明天早点开始`)
  })

  test('an error is a warning with its text; view mode offers no dictation', async () => {
    const wrapper = mountSection()
    wrapper.findComponent({ name: 'FakeDictation' }).vm.$emit('error', '未检测到语音')
    expect(showToast).toHaveBeenCalledWith('warning', '未检测到语音')
    expect(mountSection('view').findAllComponents({ name: 'FakeDictation' })).toHaveLength(0)
  })
})
