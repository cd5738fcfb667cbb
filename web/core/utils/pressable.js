// The listeners of an element that acts as a button without being one (role="button",
// tabindex="0"): a click, Enter or Space runs `handler`; the key's own effect (scrolling on Space)
// is prevented. Bind with `v-on="onPress(() => …)"`.
export function onPress(handler) {
  return {
    click: (event) => handler(event),
    keydown: (event) => {
      if (event.key !== 'Enter' && event.key !== ' ') return
      event.preventDefault()
      handler(event)
    },
  }
}
