import { describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { mountKit } from '../testing/mountKit.js'
import { fakeApi } from '../../mixins/testing/fakes.js'
import TreeMultiPicker from './TreeMultiPicker.vue'
import TreePicker from './TreePicker.vue'

vi.setConfig({ testTimeout: 60000 })

const TREE = [
  {
    id: 'r',
    label: '总部',
    children: [
      { id: 'a', label: '研发部', children: [] },
      {
        id: 'b',
        label: '市场部',
        children: [
          { id: 'b1', label: '华东', children: [] },
          { id: 'b2', label: '华南', children: [] },
        ],
      },
    ],
  },
]

describe('tree pickers in the page', () => {
  test('a multi picker bound to a leaf and its parent stores the half-ticked parents, then the leaf', async () => {
    const api = fakeApi({ tree: { data: TREE } })
    const wrapper = mountKit(TreeMultiPicker, {
      props: { modelValue: 'b,b1', entityType: 'organization', api },
      attachTo: document.body,
    })
    expect(wrapper.find('.reference-field input').element.value).toBe('已选择[ 2 ]条')
    await wrapper.find('.reference-field__open').trigger('click')
    await flushPromises()
    document.body.querySelector('.picker-confirm').click()
    await flushPromises()
    expect(wrapper.emitted('update:modelValue')).toEqual([['r,b,b1']])
    wrapper.unmount()
  })

  test('filtering the tree with a text no label holds leaves it empty; emptying shows it again', async () => {
    const api = fakeApi({ tree: { data: TREE } })
    const wrapper = mountKit(TreePicker, { props: { entityType: 'organization', api }, attachTo: document.body })
    await wrapper.find('.reference-field__open').trigger('click')
    await flushPromises()
    const visibleNodes = () =>
      [...document.body.querySelectorAll('.el-tree-node')].filter((n) => n.style.display !== 'none').length
    expect(visibleNodes()).toBeGreaterThan(0)
    const input = document.body.querySelector('.el-dialog .el-input__inner')
    for (const [text, empty] of [
      ['不存在', true],
      ['', false],
    ]) {
      input.value = text
      input.dispatchEvent(new Event('input'))
      await flushPromises()
      expect(visibleNodes() === 0).toBe(empty)
    }
    wrapper.unmount()
  })
})
