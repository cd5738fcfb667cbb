// Test doubles for the mixins: an API object whose requests the test resolves by hand, and a
// host component that runs a composable in a real setup.
import { defineComponent, h } from 'vue'
import { mount } from '@vue/test-utils'

/** An API object whose every operation records its call and answers what `answers` give. */
export function fakeApi(answers = {}) {
  const calls = []
  const api = new Proxy(
    {},
    {
      get(_t, name) {
        if (name === 'then') return undefined
        if (name === 'calls') return calls
        return (...args) => {
          calls.push([name, ...args])
          const answer = answers[name]
          return typeof answer === 'function' ? answer(...args) : Promise.resolve(answer ?? { data: null })
        }
      },
    },
  )
  return api
}

/** A promise the test settles later. */
export function deferred() {
  let resolve
  let reject
  const promise = new Promise((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

/** Mounts a component whose setup runs `composable(props, emit)`; answers [wrapper, result]. */
export function host(composable, { props = {}, propDefs = {} } = {}) {
  let result
  const Comp = defineComponent({
    props: propDefs,
    emits: ['refresh', 'closed', 'update:modelValue', 'my-change', 'change', 'change-selected', 'confirm'],
    setup(p, { emit }) {
      result = composable(p, emit)
      return () => h('div')
    },
  })
  const wrapper = mount(Comp, { props })
  return [wrapper, result]
}
