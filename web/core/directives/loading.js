// `v-loading`: the component library's loading mask over an element while the value is true, with
// one race closed. The library shows a new mask on the tick after making it; a mask made and closed
// within one tick (a part whose answer arrives in the very render that first draws it, as a chart
// mounted with its data does) was shown again by that deferred step after its close, and stayed
// over the drawn data until the library's fallback timer removed it 0.4 s later.
// Reads `element-loading-text` and `element-loading-background` from the element; `.body`,
// `.fullscreen` and `.lock` as the library's own directive does.
import { nextTick } from 'vue'
import { openMask } from '@/core/mixins/feedback.js'

const masks = new WeakMap()
const attribute = (el, name) => el.getAttribute(`element-loading-${name}`) || ''

function open(el, { modifiers }) {
  const mask = openMask({
    target: modifiers.fullscreen ? undefined : el,
    body: Boolean(modifiers.body),
    fullscreen: Boolean(modifiers.fullscreen),
    lock: Boolean(modifiers.lock),
    text: attribute(el, 'text'),
    background: attribute(el, 'background'),
  })
  masks.set(el, mask)
}

function close(el) {
  const mask = masks.get(el)
  if (!mask) return
  masks.delete(el)
  mask.close()
  // After the library's deferred show: hidden again and removed at once (its leave has no fade).
  nextTick(() => {
    mask.visible.value = false
    mask.handleAfterLeave()
  })
}

export const vLoading = {
  mounted(el, binding) {
    if (binding.value) open(el, binding)
  },
  updated(el, binding) {
    if (!binding.value) return close(el)
    const mask = masks.get(el)
    if (!mask) open(el, binding)
    else mask.setText(attribute(el, 'text'))
  },
  unmounted(el) {
    close(el)
  },
}
