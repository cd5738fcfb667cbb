import { describe, expect, test, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { ElSelect } from 'element-plus'
import { mountKit } from './testing/mountKit.js'
import { fakeApi } from '../mixins/testing/fakes.js'
import SelectOnDemand from './SelectOnDemand.vue'
import DictionarySelect from './DictionarySelect.vue'
import GoalSelect from '@/modules/goal/view/goal/select.vue'

const OPTIONS = [
  { value: 'A', label: '甲' },
  { value: 'B', label: '乙' },
  { value: 'C', label: '丙' },
]
const listed = () => [...document.querySelectorAll('.el-select-dropdown__item')].map((e) => e.textContent.trim())

describe('a form select made when first used', () => {
  test.each([
    { name: 'a chosen value shows its label', props: { modelValue: 'B' }, shown: '乙' },
    { name: 'nothing chosen shows the placeholder', props: { modelValue: '', placeholder: '全部' }, shown: '全部' },
    { name: 'a value the options lack shows itself', props: { modelValue: 'Z' }, shown: 'Z' },
    {
      name: 'several chosen show the first and how many more',
      props: { modelValue: ['C', 'A'], multiple: true },
      shown: '丙+ 1',
    },
  ])('$name, and no select is made', ({ props, shown }) => {
    const wrapper = mountKit(SelectOnDemand, { props: { options: OPTIONS, stays: true, ...props } })
    expect(wrapper.findComponent(ElSelect).exists()).toBe(false)
    expect(wrapper.find('.el-select__selection').text().replace(/\s+/g, '')).toBe(shown.replace(/\s+/g, ''))
    wrapper.unmount()
  })

  test.each([{ filterable: true }, { filterable: false }])(
    'the box is laid out as the select it becomes (filterable: $filterable)',
    async ({ filterable }) => {
      // the select itself is the oracle: its text box shows when it filters, and gives it its width
      const wrapper = mountKit(SelectOnDemand, {
        props: { options: OPTIONS, stays: true, modelValue: '', ...(filterable ? { filterable: '' } : {}) },
        attachTo: document.body,
      })
      const hidden = () => wrapper.find('.el-select__input-wrapper').classes('is-hidden')
      const box = hidden()
      await wrapper.find('.el-select__wrapper').trigger('click')
      await flushPromises()
      expect(wrapper.findComponent(ElSelect).exists()).toBe(true)
      expect(box).toBe(hidden())
      expect(box).toBe(!filterable)
      wrapper.unmount()
    },
  )

  test('a click makes the select with its list open; a choice is emitted and the select stays once its list closes', async () => {
    const wrapper = mountKit(SelectOnDemand, {
      props: { options: OPTIONS, stays: true, modelValue: '', clearable: true },
      attachTo: document.body,
    })
    await wrapper.find('.el-select__wrapper').trigger('click')
    await flushPromises()
    expect(wrapper.findAllComponents(ElSelect)).toHaveLength(1)
    expect(wrapper.emitted('visible-change')).toEqual([[true]])
    expect(listed()).toEqual(['甲', '乙', '丙'])
    document.querySelectorAll('.el-select-dropdown__item')[1].click()
    await flushPromises()
    expect(wrapper.emitted('update:modelValue')).toEqual([['B']])
    expect(wrapper.emitted('visible-change').at(-1)).toEqual([false])
    expect(wrapper.findAllComponents(ElSelect)).toHaveLength(1)
    wrapper.unmount()
  })

  test.each([
    { multiple: false, empty: undefined },
    { multiple: true, empty: [] },
  ])('a clearable one (multiple: $multiple) clears without a select being made', async ({ multiple, empty }) => {
    const wrapper = mountKit(SelectOnDemand, {
      props: { options: OPTIONS, stays: true, clearable: true, multiple, modelValue: multiple ? ['A'] : 'A' },
    })
    await wrapper.find('.el-select__clear').trigger('click')
    expect(wrapper.emitted('update:modelValue')).toEqual([[empty]])
    expect(wrapper.emitted('clear')).toHaveLength(1)
    expect(wrapper.findComponent(ElSelect).exists()).toBe(false)
  })

  test('a disabled one is not made by a click', async () => {
    const wrapper = mountKit(SelectOnDemand, { props: { options: OPTIONS, stays: true, disabled: true } })
    await wrapper.find('.el-select__wrapper').trigger('click')
    await flushPromises()
    expect(wrapper.findComponent(ElSelect).exists()).toBe(false)
    expect(wrapper.find('.el-select__wrapper').classes()).toContain('is-disabled')
  })
})

describe('the shared selects make theirs when first used', () => {
  test('a dictionary select shows the chosen label with no select made; a click makes one and asks again', async () => {
    const dictionaryType = fakeApi({
      getItem: {
        data: [
          { code: 'A', label: '甲' },
          { code: 'B', label: '乙' },
        ],
      },
    })
    const wrapper = mountKit(DictionarySelect, {
      props: { code: 'Status', modelValue: 'B' },
      api: { system: { dictionaryType } },
      attachTo: document.body,
    })
    await flushPromises()
    expect(wrapper.findComponent(ElSelect).exists()).toBe(false)
    expect(wrapper.text()).toContain('乙')
    await wrapper.find('.el-select__wrapper').trigger('click')
    await flushPromises()
    expect(wrapper.findAllComponents(ElSelect)).toHaveLength(1)
    expect(dictionaryType.calls).toHaveLength(2)
    expect(listed()).toEqual(['甲', '乙'])
    wrapper.unmount()
  })

  test('a goal select made later asks for the goals in progress when its list opens', async () => {
    const api = { list: vi.fn(async () => ({ data: [{ id: 'g1', name: '跑完半马' }] })), get: vi.fn() }
    const wrapper = mountKit(GoalSelect, {
      props: { autoLoad: false },
      api: { goal: { goal: api } },
      attachTo: document.body,
    })
    await flushPromises()
    expect(wrapper.findComponent(ElSelect).exists()).toBe(false)
    expect(api.list).not.toHaveBeenCalled()
    await wrapper.find('.el-select__wrapper').trigger('click')
    await flushPromises()
    expect(api.list).toHaveBeenCalledWith({ status: 'IN_PROGRESS' })
    expect(listed()).toEqual(['跑完半马'])
    wrapper.unmount()
  })
})
