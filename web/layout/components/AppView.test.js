import { afterEach, describe, expect, it } from 'vitest'
import { createApp, defineComponent, h, nextTick, reactive, ref } from 'vue'
import { createMemoryHistory, createRouter } from 'vue-router'
import { createPinia, setActivePinia } from 'pinia'
import { ElDialog } from 'element-plus'
import { LIVE_PAGE_LIMIT, useTagsViewStore } from '@/core/stores'
import { useKeepAliveWhileBusy, useTabViewState } from '@/core/composables/useTabViewState.js'
import AppView from './AppView.vue'

const PAGE_COUNT = LIVE_PAGE_LIMIT + 3
const created = {}
const busy = reactive({})

// A list page as the menus build them: named after its route, state of its own, view state kept
// with its tab (a filter), running work while `busy[name]`, and a dialog teleported to <body> that
// stays open when the user leaves the page.
const pageNamed = (name) =>
  defineComponent({
    name,
    setup() {
      created[name] = (created[name] ?? 0) + 1
      const typed = ref('')
      const filter = reactive({ text: '' })
      useTabViewState('filter', filter)
      useKeepAliveWhileBusy(() => busy[name])
      return () =>
        h('section', { 'data-page': name }, [
          h('input', { value: typed.value, onInput: (e) => (typed.value = e.target.value) }),
          h('input', { 'data-filter': '', value: filter.text, onInput: (e) => (filter.text = e.target.value) }),
          h(ElDialog, { modelValue: true, appendToBody: true, modalClass: `dialog-${name}` }, () => name),
        ])
    },
  })

const names = Array.from({ length: PAGE_COUNT }, (_, i) => `page${i}`)
let app

async function mountView() {
  const router = createRouter({
    history: createMemoryHistory(),
    routes: names.map((name) => ({ path: `/${name}`, name, component: pageNamed(name) })),
  })
  const pinia = createPinia()
  setActivePinia(pinia)
  const tags = useTagsViewStore()
  router.afterEach((to) => to.name && tags.addView(to))
  const root = document.createElement('div')
  document.body.appendChild(root)
  app = createApp({ render: () => h(AppView) })
  app.use(pinia).use(router)
  await router.push(`/${names[0]}`)
  app.mount(root)
  await router.isReady()
  return { router, tags, root }
}

const settle = async () => {
  for (let i = 0; i < 5; i++) await nextTick()
  await new Promise((resolve) => setTimeout(resolve, 0))
}

afterEach(() => {
  app?.unmount()
  document.body.innerHTML = ''
  for (const name of names) delete created[name]
  for (const name of Object.keys(busy)) delete busy[name]
})

async function typeInto(root, selector, text) {
  const input = root.querySelector(selector)
  input.value = text
  input.dispatchEvent(new Event('input'))
  await settle()
}

describe('pages kept alive in the content view', () => {
  it('keeps every tab but only the most recently shown pages, with their dialogs', async () => {
    const { router, tags, root } = await mountView()
    for (const name of names) {
      await router.push(`/${name}`)
      await settle()
    }
    expect(tags.getVisitedViews.map((v) => v.name)).toEqual(names)
    expect(Number(root.querySelector('[data-app-view]').dataset.livePages)).toBe(LIVE_PAGE_LIMIT)
    // the dialogs of the dropped pages left the document with them
    const dialogs = names.filter((name) => document.querySelector(`.dialog-${name}`))
    expect(dialogs).toEqual(names.slice(-LIVE_PAGE_LIMIT))
  })

  it('a page shown again within the limit keeps its state; a dropped one starts afresh', async () => {
    const { router, root } = await mountView()
    const typeInto = async (name, text) => {
      const input = root.querySelector(`[data-page="${name}"] input`)
      input.value = text
      input.dispatchEvent(new Event('input'))
      await settle()
    }
    await typeInto(names[0], 'first')
    for (const name of names.slice(1)) {
      await router.push(`/${name}`)
      await settle()
      await typeInto(name, `text of ${name}`)
    }
    const recent = names[PAGE_COUNT - 2]
    await router.push(`/${recent}`)
    await settle()
    expect(root.querySelector(`[data-page="${recent}"] input`).value).toBe(`text of ${recent}`)
    expect(created[recent]).toBe(1)

    await router.push(`/${names[0]}`)
    await settle()
    expect(root.querySelector(`[data-page="${names[0]}"] input`).value).toBe('')
    expect(created[names[0]]).toBe(2)
    expect(Number(root.querySelector('[data-app-view]').dataset.livePages)).toBe(LIVE_PAGE_LIMIT)
  })

  it('closing a tab ends its page at once', async () => {
    const { router, tags, root } = await mountView()
    await router.push(`/${names[1]}`)
    await settle()
    expect(root.querySelector('[data-app-view]').dataset.livePages).toBe('2')
    tags.delView({ path: `/${names[0]}` })
    await settle()
    expect(root.querySelector('[data-app-view]').dataset.livePages).toBe('1')
    expect(document.querySelector(`.dialog-${names[0]}`)).toBeNull()
  })

  it('a page holding running work stays alive beyond the bound while its tab is open', async () => {
    const { router, tags, root } = await mountView()
    await typeInto(root, `[data-page="${names[0]}"] input`, 'running')
    busy[names[0]] = true
    for (const name of names.slice(1)) {
      await router.push(`/${name}`)
      await settle()
    }
    expect(Number(root.querySelector('[data-app-view]').dataset.livePages)).toBe(LIVE_PAGE_LIMIT + 1)
    await router.push(`/${names[0]}`)
    await settle()
    expect(root.querySelector(`[data-page="${names[0]}"] input`).value).toBe('running')
    expect(created[names[0]]).toBe(1)

    // once its work is done it is one page among the others again; closing its tab ends it
    busy[names[0]] = false
    await settle()
    tags.delView({ path: `/${names[0]}` })
    await settle()
    expect(Number(root.querySelector('[data-app-view]').dataset.livePages)).toBe(LIVE_PAGE_LIMIT)
  })

  it('a page the bound dropped comes back with the view state kept with its tab', async () => {
    const { router, root } = await mountView()
    await typeInto(root, `[data-page="${names[0]}"] [data-filter]`, '晨跑')
    for (const name of names.slice(1)) {
      await router.push(`/${name}`)
      await settle()
    }
    await router.push(`/${names[0]}`)
    await settle()
    expect(created[names[0]]).toBe(2)
    expect(root.querySelector(`[data-page="${names[0]}"] [data-filter]`).value).toBe('晨跑')
    // what the page did not keep with its tab starts afresh
    expect(root.querySelector(`[data-page="${names[0]}"] input`).value).toBe('')
  })
})
