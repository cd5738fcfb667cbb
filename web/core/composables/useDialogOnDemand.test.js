import { afterEach, describe, expect, it } from 'vitest'
import { createApp, defineComponent, h, nextTick, reactive } from 'vue'
import { flushPromises } from '@vue/test-utils'
import { useDialogOnDemand } from './useDialogOnDemand.js'

// A dialog component as the list pages have them: `init` opens it, `dlg` is its state.
const made = []
const calls = []
const Dialog = defineComponent({
  setup(_, { expose }) {
    const dlg = reactive({ visible: false })
    made.push(dlg)
    expose({
      dlg,
      init: (...args) => {
        calls.push(args)
        dlg.visible = true
        return `opened ${args.join(' ')}`
      },
    })
    return () => h('div', { class: 'dialog' }, dlg.visible ? 'open' : 'closed')
  },
})

let app = null
let loads = 0
// as an import() answers
const importDialog = () => Promise.resolve({ __esModule: true, default: Dialog })
function mountPage(load = importDialog) {
  let form
  const root = document.createElement('div')
  document.body.appendChild(root)
  app = createApp({
    setup() {
      form = useDialogOnDemand(() => {
        loads++
        return load()
      })
      return () => h('main', [form.made.value ? h(form.component, { ref: form.instance }) : null])
    },
  })
  app.mount(root)
  return { form, root }
}

afterEach(() => {
  app?.unmount()
  app = null
  made.length = 0
  calls.length = 0
  loads = 0
  document.body.innerHTML = ''
})

describe('useDialogOnDemand', () => {
  it('makes nothing with the page: no code fetched, no dialog set up, no state', async () => {
    const { form, root } = mountPage()
    await flushPromises()
    expect(loads).toBe(0)
    expect(made).toHaveLength(0)
    expect(root.querySelector('.dialog')).toBeNull()
    expect(form.dlg).toBeUndefined()
  })

  it('the first init makes the dialog and opens it with its arguments; later ones reuse it', async () => {
    const { form, root } = mountPage()
    expect(await form.init('modify', 7)).toBe('opened modify 7')
    await nextTick()
    expect(root.querySelector('.dialog').textContent).toBe('open')
    expect(form.dlg.visible).toBe(true)

    expect(await form.init('view', 8)).toBe('opened view 8')
    expect(loads).toBe(1)
    expect(made).toHaveLength(1)
    expect(calls).toEqual([
      ['modify', 7],
      ['view', 8],
    ])
  })

  it('two inits asked before the dialog is mounted both reach it, in order, on one dialog', async () => {
    const { form } = mountPage()
    const answers = await Promise.all([form.init(1), form.init(2)])
    expect(answers).toEqual(['opened 1', 'opened 2'])
    expect(made).toHaveLength(1)
    expect(calls).toEqual([[1], [2]])
  })

  it('make answers the mounted component, for a call other than init', async () => {
    const { form, root } = mountPage()
    const dialog = await form.make()
    expect(root.querySelector('.dialog').textContent).toBe('closed')
    expect(dialog.init('x')).toBe('opened x')
    expect(await form.make()).toBe(dialog)
    expect(loads).toBe(1)
  })

  it('a dialog whose code fails to load rejects, shows nothing, and the next call loads it again', async () => {
    let fail = true
    const { form, root } = mountPage(() => (fail ? Promise.reject(new Error('chunk gone')) : importDialog()))
    await expect(form.init(1)).rejects.toThrow('chunk gone')
    await nextTick()
    expect(form.made.value).toBe(false)
    expect(root.querySelector('.dialog')).toBeNull()

    fail = false
    expect(await form.init(2)).toBe('opened 2')
    expect(loads).toBe(2)
    expect(calls).toEqual([[2]])
  })
})
