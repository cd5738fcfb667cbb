import { describe, it, expect, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { nextTick, ref } from 'vue'
import { createPermissionDirective, hasPermission, isPermissionDenied } from './permission.js'
import { cutNumberText, enterNumber } from './enterNumber.js'

describe('hasPermission', () => {
  it.each([
    [['a:b:add'], 'a:b:add', true],
    [['a:b:add'], 'a:b:remove', false],
    [['a:b:add'], ['x', 'a:b:add'], true],
    [['a:b:add'], ['x', 'y'], false],
    [['*.*.*'], 'anything', true],
    [['*.*.*'], ['x', 'y'], true],
    [['a', '*.*.*'], 'b', false],
    [[], 'a', false],
    [undefined, 'a', false],
    [null, ['a'], false],
  ])('%j allows %j: %s', (granted, required, allowed) => {
    expect(hasPermission(granted, required)).toBe(allowed)
  })
})

describe('v-permission', () => {
  function mountWith(granted, template, data) {
    return mount(
      { template, data },
      {
        attachTo: document.body,
        global: { directives: { permission: createPermissionDirective(() => granted) } },
      },
    )
  }

  it.each([
    ['single allowed', ['sys:add'], "'sys:add'", false],
    ['single missing', ['sys:add'], "'sys:del'", true],
    ['list shares one', ['sys:add'], "['sys:del', 'sys:add']", false],
    ['wildcard first with a list', ['*.*.*', 'x'], "['a', 'b']", false],
    ['no user cached', undefined, "'sys:add'", true],
  ])('%s', (_label, granted, value, hidden) => {
    const wrapper = mountWith(granted, `<div><button v-permission="${value}">go</button></div>`)
    expect(isPermissionDenied(wrapper.find('button').element)).toBe(hidden)
    wrapper.unmount()
  })

  it('rejects an empty value and leaves the element', () => {
    const directive = createPermissionDirective(
      () => [],
      (key) => (key === 'permission.hasPermission' ? '请设置操作权限值' : key),
    )
    const el = document.createElement('button')
    expect(() => directive.mounted(el, { value: '' })).toThrow('请设置操作权限值')
    expect(() => directive.mounted(el, { value: [] })).toThrow('请设置操作权限值')
    expect(isPermissionDenied(el)).toBe(false)
  })

  it('a hidden element survives sibling v-if toggles, re-renders and unmount', async () => {
    const errors = vi.spyOn(console, 'warn').mockImplementation(() => {})
    const before = ref(false)
    const after = ref(true)
    const label = ref('one')
    const wrapper = mount(
      {
        setup: () => ({ before, after, label }),
        template: `<div class="row">
        <i v-if="before">B</i>
        <button v-permission="'sys:del'" :title="label">{{ label }}</button>
        <i v-if="after">A</i>
        <button v-permission="'sys:add'">ok</button>
      </div>`,
      },
      { attachTo: document.body, global: { directives: { permission: createPermissionDirective(() => ['sys:add']) } } },
    )

    const texts = () =>
      [...wrapper.element.children].map((c) => `${c.textContent}${isPermissionDenied(c) ? '(hidden)' : ''}`)
    expect(texts()).toEqual(['one(hidden)', 'A', 'ok'])
    before.value = true
    await nextTick()
    after.value = false
    label.value = 'two'
    await nextTick()
    expect(texts()).toEqual(['B', 'two(hidden)', 'ok'])
    before.value = false
    after.value = true
    await nextTick()
    expect(texts()).toEqual(['two(hidden)', 'A', 'ok'])
    expect(wrapper.find('button').attributes('title')).toBe('two')
    wrapper.unmount()
    expect(document.body.querySelector('.row')).toBeNull()
    expect(errors).not.toHaveBeenCalled()
    errors.mockRestore()
  })

  it('keyed lists can insert and move items around hidden ones', async () => {
    const items = ref([
      { id: 1, code: 'no' },
      { id: 2, code: 'ok' },
    ])
    const wrapper = mount(
      {
        setup: () => ({ items }),
        template: `<div><button v-for="it in items" :key="it.id" v-permission="it.code">{{ it.id }}</button></div>`,
      },
      { attachTo: document.body, global: { directives: { permission: createPermissionDirective(() => ['ok']) } } },
    )
    const shown = () => wrapper.findAll('button').map((b) => `${b.text()}${isPermissionDenied(b.element) ? '-' : '+'}`)
    items.value = [{ id: 0, code: 'ok' }, ...items.value]
    await nextTick()
    expect(shown()).toEqual(['0+', '1-', '2+'])
    items.value = [...items.value].reverse()
    await nextTick()
    expect(shown()).toEqual(['2+', '1-', '0+'])
    items.value = items.value.filter((it) => it.id !== 1)
    await nextTick()
    expect(shown()).toEqual(['2+', '0+'])
    wrapper.unmount()
  })

  it('hides through a stylesheet rule the element cannot override', () => {
    const wrapper = mountWith([], `<div><button v-permission="'x'" style="display:block">go</button></div>`)
    const rule = [...document.head.querySelectorAll('style')].map((s) => s.textContent).join('')
    expect(rule).toContain('[data-permission-denied]{display:none!important}')
    expect(wrapper.find('button').attributes()).toMatchObject({
      'data-permission-denied': '',
      inert: '',
      'aria-hidden': 'true',
    })
    wrapper.unmount()
  })
})

describe('v-enterNumber', () => {
  it.each([
    ['12.345', 2, '12.34'],
    ['-7', 2, '-7'],
    ['+3.5', 2, '+3.5'],
    ['12.', 2, '12.'],
    ['abc', 2, ''],
    ['-', 2, '-'],
    ['--1', 2, ''],
    ['12a3', 2, '12'],
    ['1.5', 0, '1'],
    ['007.1234', undefined, '007.1234'],
    ['', 2, ''],
    [null, 2, ''],
  ])('%j with N=%s -> %j', (value, places, out) => {
    expect(cutNumberText(value, places)).toBe(out)
  })

  function mountInput(places) {
    const onInput = vi.fn()
    const wrapper = mount(
      {
        template: `<div v-enterNumber="places"><input @input="onInput($event.target.value)"></div>`,
        data: () => ({ places }),
        methods: { onInput },
      },
      { global: { directives: { enterNumber } } },
    )
    return { wrapper, onInput, input: wrapper.find('input').element }
  }

  it('cuts the typed value and tells bound models once', () => {
    const { wrapper, onInput, input } = mountInput(2)
    input.value = '12.345'
    input.dispatchEvent(new Event('input', { bubbles: true }))
    expect(input.value).toBe('12.34')
    // The page's own listener sees the typed text first, then the cut one from the synthetic event.
    expect(onInput.mock.calls.map((c) => c[0])).toEqual(['12.345', '12.34'])
    wrapper.unmount()
  })

  it('sends no extra event for a conforming value', () => {
    const { wrapper, onInput, input } = mountInput(2)
    input.value = '12.3'
    input.dispatchEvent(new Event('input', { bubbles: true }))
    expect(onInput).toHaveBeenCalledOnce()
    wrapper.unmount()
  })

  it('stops listening once unmounted', () => {
    const { wrapper, input } = mountInput(0)
    wrapper.unmount()
    input.value = '1.5'
    input.dispatchEvent(new Event('input'))
    expect(input.value).toBe('1.5')
  })
})
