import { describe, expect, test, vi, beforeEach } from 'vitest'
import { defineComponent, h } from 'vue'
import { mount, flushPromises } from '@vue/test-utils'

const listCalls = []
let rows = []
vi.mock('./attachmentApi.js', () => ({
  attachmentApi: () => ({
    list: async (query) => {
      listCalls.push(query)
      return { data: rows.slice() }
    },
    download: () => {},
  }),
  removeAttachment: async () => {},
}))

const { default: AttachmentManagerAndUploader } = await import('./AttachmentManagerAndUploader.vue')
const { default: AttachmentListUploader } = await import('@/modules/support/view/attachment/attachmentListUploader.vue')

// The uploader itself is not under test: a stand-in shows the limit it was given and can finish a file.
const Uploader = defineComponent({
  name: 'AttachmentUploader',
  props: ['currentCount', 'maxFileCount', 'entityId'],
  emits: ['file-complete'],
  setup: (props) => () => h('div', { 'data-uploader': props.currentCount }),
})

beforeEach(() => {
  listCalls.length = 0
  rows = [{ id: 'a1', name: '合同.pdf', size: 1024 }]
})

describe('attachments above an uploader, as a table or as the short list', () => {
  test.each([
    ['the manager-and-uploader shows the table', AttachmentManagerAndUploader, {}, 'table'],
    ['the list-uploader shows the short list with delete', AttachmentListUploader, {}, 'short'],
    ['the list-uploader passes a hidden delete on', AttachmentListUploader, { showDelete: false }, 'short'],
  ])(
    '%s; the file count feeds the limit and a finished upload reloads the list',
    async (_, component, extra, style) => {
      const wrapper = mount(component, {
        props: { entityId: 'log-1', entityType: 'taskLog', moduleCode: 'tasklog', maxFileCount: 5, ...extra },
        global: { stubs: { AttachmentUploader: Uploader } },
      })
      await flushPromises()
      expect(wrapper.find('[data-attachment-manager]').exists()).toBe(style === 'table')
      expect(wrapper.find('[data-attachment-list]').exists()).toBe(style === 'short')
      if (style === 'short')
        expect(wrapper.findComponent({ name: 'AttachmentList' }).props('showDelete')).toBe(extra.showDelete !== false)
      expect(wrapper.text()).toContain('合同.pdf')
      expect(wrapper.find('[data-uploader]').attributes('data-uploader')).toBe('1')

      rows.push({ id: 'a2', name: '照片.png', size: 2048 })
      wrapper.findComponent(Uploader).vm.$emit('file-complete', { name: '照片.png' })
      await flushPromises()
      expect(listCalls).toEqual([{ entityId: 'log-1' }, { entityId: 'log-1' }])
      expect(wrapper.text()).toContain('照片.png')
      expect(wrapper.find('[data-uploader]').attributes('data-uploader')).toBe('2')
    },
  )
})
