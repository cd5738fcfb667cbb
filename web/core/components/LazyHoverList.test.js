import { afterEach, describe, it, expect, vi } from 'vitest'
import { h } from 'vue'
import { flushPromises, mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import LazyHoverList from './LazyHoverList.vue'
import RowModifyRemove from './RowModifyRemove.vue'
import { mountKit } from './testing/mountKit.js'

const mountList = (load) =>
  mount(LazyHoverList, {
    props: { load, empty: '暂无附件' },
    slots: { reference: () => h('span', 'ref'), default: ({ item }) => h('i', { class: 'item' }, item.name) },
    // the pop-up's own transition runs, as in the page: its opening is what asks for the items
    global: { plugins: [ElementPlus], stubs: { transition: false } },
    attachTo: document.body,
  })

// the pop-up's content lives in the document body, apart from the reference
const shownItems = () => [...document.body.querySelectorAll('.lazy-hover-list .item')].map((el) => el.textContent)
const popperText = () => document.body.querySelector('.lazy-hover-list')?.textContent ?? ''
// the pointer over the reference, until the pop-up shows (it opens after a timer of its own)
async function hover(wrapper) {
  await wrapper.find('span').trigger('mouseenter')
  await vi.waitFor(() => expect(document.body.querySelector('.lazy-hover-list')).not.toBeNull())
  await flushPromises()
}

afterEach(() => {
  document.body.innerHTML = ''
})

describe('LazyHoverList', () => {
  it('makes no pop-up until the pointer comes over the row, then asks for the items once and lists them', async () => {
    const load = vi.fn().mockResolvedValue([
      { id: 1, name: 'a.pdf' },
      { id: 2, name: 'b.png' },
    ])
    const wrapper = mountList(load)
    await flushPromises()
    // a list holds one per row: nothing of the pop-up is made (or placed) with the row
    expect(document.body.querySelector('.lazy-hover-list, .el-popover')).toBeNull()
    expect(load).not.toHaveBeenCalled()
    await hover(wrapper)
    await vi.waitFor(() => expect(shownItems()).toEqual(['a.pdf', 'b.png']))
    expect(load).toHaveBeenCalledTimes(1)
    await wrapper.vm.open()
    await flushPromises()
    expect(load).toHaveBeenCalledTimes(1)
    wrapper.unmount()
  })

  it.each([
    ['a failed load', () => Promise.reject(new Error('offline'))],
    ['an empty answer', () => Promise.resolve([])],
    ['no answer at all', () => Promise.resolve(undefined)],
  ])('shows the empty text after %s', async (_, load) => {
    const wrapper = mountList(load)
    await hover(wrapper)
    expect(shownItems()).toEqual([])
    expect(popperText()).toContain('暂无附件')
    wrapper.unmount()
  })

  it('asks once while a first load is still under way', async () => {
    let settle
    const load = vi.fn(() => new Promise((resolve) => (settle = resolve)))
    const wrapper = mountList(load)
    wrapper.vm.open()
    wrapper.vm.open()
    settle([{ id: 1, name: 'a.pdf' }])
    await flushPromises()
    expect(load).toHaveBeenCalledTimes(1)
    await hover(wrapper)
    expect(load).toHaveBeenCalledTimes(1)
    expect(shownItems()).toEqual(['a.pdf'])
    wrapper.unmount()
  })
})

describe('RowModifyRemove', () => {
  it('shows each link only with its permission and keeps the click off the row', async () => {
    const rowClick = vi.fn()
    const Row = {
      components: { RowModifyRemove },
      emits: ['modify', 'remove'],
      template: `<div @click="rowClick"><RowModifyRemove page-code="m:e:" class-prefix="p" @modify="$emit('modify')" @remove="$emit('remove')" /></div>`,
      setup: () => ({ rowClick }),
    }
    const both = mountKit(Row, { granted: ['m:e:modify', 'm:e:remove'] })
    await both.find('.p__modify').trigger('click')
    await both.find('.p__remove').trigger('click')
    expect(both.emitted('modify')).toHaveLength(1)
    expect(both.emitted('remove')).toHaveLength(1)
    expect(rowClick).not.toHaveBeenCalled()

    const modifyOnly = mountKit(Row, { granted: ['m:e:modify'] })
    expect(modifyOnly.find('.p__modify').exists()).toBe(true)
    expect(modifyOnly.find('.p__remove').exists()).toBe(false)
  })
})
