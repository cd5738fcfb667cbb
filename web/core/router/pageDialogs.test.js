import { describe, expect, it } from 'vitest'
import { createApp, defineComponent, h, KeepAlive, nextTick, ref, Teleport } from 'vue'
import { createMemoryHistory, createRouter, RouterView } from 'vue-router'
import { ElDialog } from 'element-plus'
import { HIDDEN_ATTRIBUTE, installPageDialogHiding } from './pageDialogs.js'

// A page with an open dialog teleported to <body>, one teleport left in place and a closed one.
const PageWithDialogs = defineComponent({
  name: 'PageWithDialogs',
  setup() {
    const open = ref(true)
    return () =>
      h('section', { class: 'page-a' }, [
        h(
          ElDialog,
          { modelValue: open.value, appendToBody: true, title: '搜索任务', modalClass: 'dialog-a' },
          () => 'body',
        ),
        h(Teleport, { to: 'body', disabled: true }, [h('div', { class: 'in-place' })]),
        h(Teleport, { to: 'body' }, [h('div', { class: 'closed-popup', style: 'display: none' })]),
      ])
  },
})
const OtherPage = defineComponent({ name: 'OtherPage', setup: () => () => h('section', { class: 'page-b' }, 'B') })

async function mountApp() {
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/a', component: PageWithDialogs },
      { path: '/b', component: OtherPage },
    ],
  })
  installPageDialogHiding(router, nextTick)
  const root = document.createElement('div')
  document.body.appendChild(root)
  const app = createApp({
    setup: () => () =>
      h(RouterView, null, {
        default: ({ Component }) =>
          h(KeepAlive, { include: ['PageWithDialogs', 'OtherPage'] }, [Component && h(Component)]),
      }),
  })
  app.use(router)
  await router.push('/a')
  app.mount(root)
  await router.isReady()
  return { router, app }
}

const settle = async () => {
  for (let i = 0; i < 5; i++) await nextTick()
}

describe('dialogs of a page left in its tab', () => {
  it('are hidden while another page shows and come back with their page', async () => {
    const { router, app } = await mountApp()
    await settle()
    const overlay = document.querySelector('.dialog-a')
    expect(overlay).not.toBeNull()
    expect(overlay.hasAttribute(HIDDEN_ATTRIBUTE)).toBe(false)

    await router.push('/b')
    await settle()
    expect(document.querySelector('.page-a')).toBeNull()
    expect(overlay.hasAttribute(HIDDEN_ATTRIBUTE)).toBe(true)
    expect(document.querySelector('.closed-popup').hasAttribute(HIDDEN_ATTRIBUTE)).toBe(true)
    expect(document.body.classList.contains('el-popup-parent--hidden')).toBe(false)

    await router.push('/a')
    await settle()
    expect(overlay.hasAttribute(HIDDEN_ATTRIBUTE)).toBe(false)
    expect(document.body.classList.contains('el-popup-parent--hidden')).toBe(true)
    // a closed element stays as its owner left it
    expect(document.querySelector('.closed-popup').style.display).toBe('none')
    expect(document.querySelector('.closed-popup').hasAttribute(HIDDEN_ATTRIBUTE)).toBe(false)
    app.unmount()
  })
})
