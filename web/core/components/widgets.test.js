import { beforeEach, describe, expect, test } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { mountKit } from './testing/mountKit.js'
import { fakeApi } from '../mixins/testing/fakes.js'
import { initialVisibleProps, markVisible, selectAllState } from './columnSettings.js'
import { mergeOptions, shownValue } from './dictionaryOptions.js'
import { filterIconNames } from './iconSearch.js'
import ColumnsController from './ColumnsController.vue'
import DictionarySelect from './DictionarySelect.vue'
import QueryText from './QueryText.vue'
import Dialog from './Dialog.vue'

const COLUMNS = ['a', 'b', 'c', 'd', 'e'].map((prop, i) => ({ prop, label: prop.toUpperCase(), show: i < 3 }))

beforeEach(() => localStorage.clear())

describe('column settings', () => {
  test.each([
    { name: 'nothing stored: the columns marked show', stored: undefined, want: ['a', 'b', 'c'] },
    { name: 'a stored array wins, in any order', stored: '["e","a"]', want: ['e', 'a'] },
    { name: 'not JSON counts as absent', stored: '{oops', want: ['a', 'b', 'c'] },
    { name: 'not an array of texts counts as absent', stored: '[1,2]', want: ['a', 'b', 'c'] },
    { name: 'an object counts as absent', stored: '{"a":1}', want: ['a', 'b', 'c'] },
  ])('$name', ({ stored, want }) => {
    if (stored !== undefined) localStorage.setItem('/p/table', stored)
    expect(initialVisibleProps('/p/table', COLUMNS)).toEqual(want)
  })

  test('visible columns keep the page order; a column missing from the setting is hidden', () => {
    expect(
      markVisible(COLUMNS, ['e', 'a'])
        .filter((c) => c.show)
        .map((c) => c.prop),
    ).toEqual(['a', 'e'])
  })

  test.each([
    [[], { all: false, indeterminate: false }],
    [['a'], { all: false, indeterminate: true }],
    [['a', 'b', 'c', 'd', 'e'], { all: true, indeterminate: false }],
  ])('全选 state of %j', (props, want) => {
    expect(selectAllState(COLUMNS, props)).toEqual(want)
  })

  test('confirming two of five columns stores them; a reload shows those two in page order', async () => {
    const wrapper = mountKit(ColumnsController, {
      props: { value: COLUMNS, tableKey: '/x/table' },
      attachTo: document.body,
    })
    expect(
      wrapper
        .emitted('input')[0][0]
        .filter((c) => c.show)
        .map((c) => c.prop),
    ).toEqual(['a', 'b', 'c'])
    const vm = wrapper.vm.$.setupState
    vm.ticked = ['d', 'b']
    vm.confirm()
    expect(JSON.parse(localStorage.getItem('/x/table'))).toEqual(['d', 'b'])
    const again = mountKit(ColumnsController, { props: { value: COLUMNS, tableKey: '/x/table' } })
    expect(
      again
        .emitted('input')[0][0]
        .filter((c) => c.show)
        .map((c) => c.prop),
    ).toEqual(['b', 'd'])
    wrapper.unmount()
  })
})

describe('dictionary options', () => {
  const items = [
    { code: 'A', label: '甲' },
    { code: 'B', label: '乙' },
  ]
  test.each([
    {
      name: 'extra codes the server has are listed once, with the server label',
      items,
      extra: [
        { code: 'A', label: 'x' },
        { code: 'C', label: '丙' },
      ],
      want: ['A:甲', 'B:乙', 'C:丙'],
    },
    { name: 'no items: the fallback', items: [], fallback: [{ code: 'F', label: '备' }], want: ['F:备'] },
    { name: 'not an array counts as empty', items: null, want: [] },
  ])('$name', ({ items: it, extra = [], fallback = [], want }) => {
    expect(mergeOptions(it, extra, fallback).map((o) => `${o.code}:${o.label}`)).toEqual(want)
  })

  test.each([
    ['A,,B', true, ['A', 'B']],
    [['A'], true, ['A']],
    ['', true, []],
    [null, false, ''],
    ['A', false, 'A'],
  ])('bound %j (multiple %s) shows %j', (value, multiple, want) => {
    expect(shownValue(value, multiple)).toEqual(want)
  })

  test.each([
    { name: 'one item fills an empty value', items: [{ code: 'ONLY', label: '唯一' }], bound: '', emitted: [['ONLY']] },
    {
      name: 'one item leaves a set value',
      items: [{ code: 'ONLY', label: '唯一' }],
      bound: 'OTHER',
      emitted: undefined,
    },
    { name: 'two items choose nothing', items, bound: '', emitted: undefined },
  ])('dictionary select: $name', async ({ items: it, bound, emitted }) => {
    const dictionaryType = fakeApi({ getItem: { data: it } })
    const wrapper = mountKit(DictionarySelect, {
      props: { code: 'Status', modelValue: bound },
      api: { system: { dictionaryType } },
    })
    await flushPromises()
    expect(dictionaryType.calls).toEqual([['getItem', 'Status']])
    expect(wrapper.emitted('update:modelValue')).toEqual(emitted)
  })

  test('a chosen code shows its label before the list was ever opened; the list is made only when opened', async () => {
    const dictionaryType = fakeApi({ getItem: { data: items } })
    const wrapper = mountKit(DictionarySelect, {
      props: { code: 'Status', modelValue: 'B' },
      api: { system: { dictionaryType } },
      attachTo: document.body,
    })
    await flushPromises()
    expect(wrapper.text()).toContain('乙')
    expect(document.querySelectorAll('.el-select-dropdown__item')).toHaveLength(0)
    await wrapper.find('.el-select__wrapper').trigger('click')
    await flushPromises()
    expect([...document.querySelectorAll('.el-select-dropdown__item')].map((e) => e.textContent.trim())).toEqual(
      items.map((i) => i.label),
    )
    wrapper.unmount()
  })

  test('opening the list asks for the items again: one added meanwhile is offered, a failed ask keeps those shown', async () => {
    const answers = [{ data: items }, { data: [...items, { code: 'C', label: '丙' }] }]
    const dictionaryType = fakeApi({
      getItem: () => (answers.length ? Promise.resolve(answers.shift()) : Promise.reject(new Error('down'))),
    })
    const wrapper = mountKit(DictionarySelect, {
      props: { code: 'Status' },
      api: { system: { dictionaryType } },
      attachTo: document.body,
    })
    await flushPromises()
    const listed = () => [...document.querySelectorAll('.el-select-dropdown__item')].map((e) => e.textContent.trim())
    const toggle = async () => {
      await wrapper.find('.el-select__wrapper').trigger('click')
      await flushPromises()
    }
    await toggle()
    expect(listed()).toEqual(['甲', '乙', '丙'])
    await toggle()
    await toggle()
    expect(dictionaryType.calls).toHaveLength(3)
    expect(listed()).toEqual(['甲', '乙', '丙'])
    wrapper.unmount()
  })

  test('a single choice emits the code and my-change with its label', async () => {
    const dictionaryType = fakeApi({ getItem: { data: items } })
    const wrapper = mountKit(DictionarySelect, { props: { code: 'Status' }, api: { system: { dictionaryType } } })
    await flushPromises()
    wrapper.vm.$.setupState.choose('B')
    expect(wrapper.emitted('my-change')).toEqual([['B', '乙']])
  })
})

describe('small widgets', () => {
  test('a query text shows the word without its operator; clearing emits empty text', async () => {
    const wrapper = mountKit(QueryText, { props: { modelValue: '(LK)word' } })
    const input = wrapper.find('input')
    expect(input.element.value).toBe('word')
    await input.setValue('new')
    await input.setValue('')
    expect(wrapper.emitted('update:modelValue')).toEqual([['(LK)new'], ['']])
  })

  test.each([
    [true, 'zmdi:fullscreen-exit'],
    [false, 'zmdi:fullscreen'],
  ])('a dialog opened with fullscreen %s shows %s', async (fullscreen, icon) => {
    const wrapper = mountKit(Dialog, { props: { modelValue: true, fullscreen, title: 'T' }, attachTo: document.body })
    await flushPromises()
    expect(document.body.querySelector('.v-dialog-fullscreen [data-icon]').dataset.icon).toBe(icon)
    wrapper.unmount()
  })

  test.each([
    ['', 3],
    ['edit', 1],
    ['E', 3],
    ['zz', 0],
  ])('icon search %j keeps %i names', (text, n) => {
    expect(filterIconNames(['Edit', 'Delete', 'Search'], text)).toHaveLength(n)
  })
})

describe('form widget registration', () => {
  test('registers every shared form widget under its name for designed forms', async () => {
    const { installWidgets } = await import('./index.js')
    const names = []
    installWidgets({ component: (name) => names.push(name) })
    expect(names).toEqual(
      expect.arrayContaining([
        'DictionarySelect',
        'DictionaryRadioGroup',
        'OrganizationSingleSelect',
        'OrganizationMultipleSelect',
        'UserSingleSelect',
        'IconPicker',
        'Editor',
        'AttachmentUploader',
        'AttachmentManager',
        'AttachmentViewer',
        'AttachmentManagerAndUploader',
        'CronExpression',
      ]),
    )
  })
})
