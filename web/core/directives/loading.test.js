import { describe, it, expect, afterEach } from 'vitest'
import { mount } from '@vue/test-utils'
import { nextTick, ref } from 'vue'
import { vLoading } from './loading.js'

const masks = () => [...document.querySelectorAll('.el-loading-mask')]
const visibleMasks = () => masks().filter((m) => m.style.display !== 'none')
const ticks = async (n = 4) => {
  for (let i = 0; i < n; i++) await nextTick()
}

describe('v-loading', () => {
  let wrapper
  afterEach(() => wrapper?.unmount())

  function mountWith(busy) {
    wrapper = mount(
      { template: '<div v-loading="busy" element-loading-text="加载中…">rows</div>', setup: () => ({ busy }) },
      { attachTo: document.body, global: { directives: { loading: vLoading } } },
    )
    return wrapper
  }

  it('shows a mask with its text while the value is true and removes it when false', async () => {
    const busy = ref(true)
    mountWith(busy)
    await ticks()
    expect(visibleMasks()).toHaveLength(1)
    expect(masks()[0].textContent).toContain('加载中…')
    busy.value = false
    await ticks()
    expect(masks()).toHaveLength(0)
    busy.value = true
    await ticks()
    expect(visibleMasks()).toHaveLength(1)
  })

  // A part whose data arrives in the render that first draws it: the mask is made and closed
  // before the tick on which the library shows it; it must not come back over the data.
  it('leaves no mask when closed in the tick that made it', async () => {
    const busy = ref(true)
    mountWith(busy)
    busy.value = false
    await ticks()
    expect(masks()).toHaveLength(0)
  })

  it('takes the mask away with the element', async () => {
    mountWith(ref(true))
    await ticks()
    wrapper.unmount()
    wrapper = null
    await ticks()
    expect(masks()).toHaveLength(0)
  })
})
