import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick } from 'vue'
import { mount } from '@vue/test-utils'
import { ElConfigProvider, ElMessage } from 'element-plus'
import { showToast } from './toast.js'
import { startAction } from './actions.js'

// The application's provider allows one toast at a time; the toasts render into the document.
// Each failure here is said by an action of its own (one action says one failure).
const Provider = defineComponent({ render: () => h(ElConfigProvider, { message: { max: 1 } }, () => h('div')) })

async function settle() {
  for (let i = 0; i < 5; i += 1) await nextTick()
}
const shown = () =>
  Array.from(document.querySelectorAll('.el-message'))
    .filter((el) => el.style.display !== 'none' && !el.className.includes('leave'))
    .map((el) => el.textContent.trim())

const failureOfNewAction = (type, text) => {
  startAction()
  showToast(type, text)
}

describe('toasts of the HTTP layer', () => {
  beforeEach(() => startAction())
  afterEach(() => {
    ElMessage.closeAll()
    document.body.innerHTML = ''
  })

  it('in a burst shows only the last toast', async () => {
    const wrapper = mount(Provider, { attachTo: document.body })
    failureOfNewAction('error', 'first')
    failureOfNewAction('error', 'second')
    failureOfNewAction('warning', 'last one')
    await settle()
    expect(shown()).toEqual(['last one'])
    wrapper.unmount()
  })

  it('a later toast replaces the one on screen', async () => {
    const wrapper = mount(Provider, { attachTo: document.body })
    showToast('error', 'earlier')
    await settle()
    expect(shown()).toEqual(['earlier'])
    failureOfNewAction('error', 'password=secret failed')
    await settle()
    expect(shown()).toEqual(['password=*** failed'])
    wrapper.unmount()
  })

  it('a message of the pages and a later toast: only the newest shows', async () => {
    const wrapper = mount(Provider, { attachTo: document.body })
    showToast('info', '修改成功')
    showToast('info', '已完成 2 条')
    await settle()
    expect(shown()).toEqual(['已完成 2 条'])
    wrapper.unmount()
  })

  it('a toast shown right after the one on screen was closed still shows', async () => {
    const wrapper = mount(Provider, { attachTo: document.body })
    showToast('info', 'old')
    await settle()
    ElMessage.closeAll()
    failureOfNewAction('error', 'new')
    await settle()
    expect(shown()).toEqual(['new'])
    wrapper.unmount()
  })

  it("the service's message of a change shows by itself once its hold is over (real clock)", async () => {
    const wrapper = mount(Provider, { attachTo: document.body })
    showToast('info', '操作成功', { fromService: true })
    await settle()
    expect(shown()).toEqual([])
    await vi.waitFor(() => expect(shown()).toEqual(['操作成功']), { timeout: 5_000, interval: 20 })
    wrapper.unmount()
  })
})
