// What the floating panels' tests share: the open layer, its buttons by their text (a ✓ mark
// aside), and a click that waits for what it set off.
import { flushPromises } from '@vue/test-utils'

export const layer = () => document.querySelector('.task-floating-layer')
export const button = (text) =>
  [...layer().querySelectorAll('button')].find((b) => b.textContent.replace('✓', '').trim() === text)
export const click = async (el) => {
  el.click()
  await flushPromises()
}
