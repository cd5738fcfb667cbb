import { describe, expect, test, vi } from 'vitest'
import { defineComponent, h, provide } from 'vue'
import { flushPromises } from '@vue/test-utils'
import { ElSelect } from 'element-plus'
import { mountKit } from './testing/mountKit.js'
import ListPager from './ListPager.vue'

function mountPager(props) {
  const pageSizeChange = vi.fn()
  const pageChange = vi.fn()
  const Host = defineComponent({
    setup() {
      provide('pageSizeChange', pageSizeChange)
      provide('pageChange', pageChange)
      return () => h(ListPager, props)
    },
  })
  return { wrapper: mountKit(Host, { attachTo: document.body }), pageSizeChange, pageChange }
}

describe('list pager', () => {
  test('shows the page size with no select made; the select is made on a click and a new size is asked for', async () => {
    const { wrapper, pageSizeChange } = mountPager({ pageNum: 1, pageSize: 10, pageTotal: 95 })
    expect(wrapper.findComponent(ElSelect).exists()).toBe(false)
    // (the component library's own language here: English)
    expect(wrapper.find('.el-pagination__sizes').text()).toBe('10/page')
    expect(wrapper.find('.el-pagination__total').text()).toBe('Total 95')
    await wrapper.find('.el-pagination__sizes .el-select__wrapper').trigger('click')
    await flushPromises()
    expect(wrapper.findAllComponents(ElSelect)).toHaveLength(1)
    const items = [...document.querySelectorAll('.el-select-dropdown__item')]
    expect(items.map((e) => e.textContent.trim())).toEqual(['5/page', '10/page', '20/page', '50/page', '100/page'])
    items[2].click()
    await flushPromises()
    expect(pageSizeChange.mock.calls).toEqual([[20]])
    wrapper.unmount()
  })
})
