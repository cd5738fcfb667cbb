import { afterEach, describe, expect, it } from 'vitest'
import { createApp, defineComponent, h, KeepAlive, nextTick, ref, shallowRef } from 'vue'
import { usePageListener } from './usePageListener.js'

// Two pages behind a KeepAlive, as the tab bar keeps them; the first listens to the window's keys
// and the document's visibility, the second to the window's keys too.
const heard = []
const Listening = defineComponent({
  name: 'Listening',
  setup() {
    usePageListener(window, 'keydown', (event) => heard.push(['first', event.key]))
    usePageListener(document, 'visibilitychange', () => heard.push(['first', 'visibility']))
    return () => h('div', 'first')
  },
})
const Other = defineComponent({
  name: 'Other',
  setup() {
    usePageListener(window, 'keydown', (event) => heard.push(['other', event.key]))
    return () => h('div', 'other')
  },
})

let app = null
async function mountTabs({ kept = ['Listening', 'Other'] } = {}) {
  const shown = shallowRef(Listening)
  const present = ref(true)
  const root = document.createElement('div')
  document.body.appendChild(root)
  app = createApp({ setup: () => () => (present.value ? h(KeepAlive, { include: kept }, [h(shown.value)]) : null) })
  app.mount(root)
  await nextTick()
  const show = async (page) => {
    shown.value = page
    await nextTick()
    await nextTick()
  }
  const closeAll = async () => {
    present.value = false
    await nextTick()
  }
  return { show, closeAll }
}
const press = (key) => window.dispatchEvent(new KeyboardEvent('keydown', { key }))

afterEach(() => {
  heard.length = 0
  app?.unmount()
  app = null
})

describe('usePageListener', () => {
  it('a kept page hears the window only while it is the page shown', async () => {
    const tabs = await mountTabs()
    press('ArrowRight')
    document.dispatchEvent(new Event('visibilitychange'))
    expect(heard).toEqual([
      ['first', 'ArrowRight'],
      ['first', 'visibility'],
    ])

    heard.length = 0
    await tabs.show(Other)
    press('ArrowRight')
    document.dispatchEvent(new Event('visibilitychange'))
    expect(heard).toEqual([['other', 'ArrowRight']])

    heard.length = 0
    await tabs.show(Listening)
    press('ArrowLeft')
    expect(heard).toEqual([['first', 'ArrowLeft']])
  })

  it('a page that is not kept hears while mounted and stops when unmounted', async () => {
    const tabs = await mountTabs({ kept: [] })
    press('a')
    await tabs.show(Other)
    press('b')
    await tabs.closeAll()
    press('c')
    expect(heard).toEqual([
      ['first', 'a'],
      ['other', 'b'],
    ])
  })

  it('a kept page that is closed hears nothing more', async () => {
    const tabs = await mountTabs()
    await tabs.closeAll()
    press('x')
    document.dispatchEvent(new Event('visibilitychange'))
    expect(heard).toEqual([])
  })
})
