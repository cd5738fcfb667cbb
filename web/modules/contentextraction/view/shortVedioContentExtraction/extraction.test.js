import { afterEach, describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { mountKit } from '@/core/components/testing/mountKit.js'
import { fakeApi } from '@/core/mixins/testing/fakes.js'

const api = fakeApi({ parse: { data: { title: '标题', videoUrl: 'v', audioUrl: 'a' } } })
vi.mock('@/core/api', () => ({ apiOf: () => api }))
vi.mock('vue-router', () => ({ useRouter: () => ({ push: () => {} }) }))

const { default: Extraction } = await import('./extraction.vue')

afterEach(() => vi.restoreAllMocks())

describe('short video extraction page', () => {
  test('its text boxes are drawn without measuring the window, and typing still fills the record', async () => {
    const measured = vi.spyOn(window, 'getComputedStyle')
    const wrapper = mountKit(Extraction, { attachTo: document.body })
    await flushPromises()
    await new Promise((resolve) => setTimeout(resolve, 0))
    // each of the library's text areas read its style (and laid out a hidden copy) as it was made
    expect(measured.mock.calls.filter(([el]) => el?.tagName === 'TEXTAREA')).toHaveLength(0)
    expect(wrapper.findAll('textarea').map((t) => t.attributes('rows'))).toEqual(['3', '20'])
    await wrapper.find('textarea[data-field="inputContent"]').setValue('https://example.invalid/video/1')
    await wrapper.find('[data-action="parse"]').trigger('click')
    await flushPromises()
    expect(api.calls).toEqual([['parse', 'https://example.invalid/video/1']])
    await wrapper.find('textarea[data-field="content"]').setValue('识别的文字')
    expect(wrapper.find('[data-action="copy"]').attributes('disabled')).toBeUndefined()
    wrapper.unmount()
  })
})
