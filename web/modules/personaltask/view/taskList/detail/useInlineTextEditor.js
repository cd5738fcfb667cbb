// One field edited in place and saved when it is left: the task's name and its remark in the
// detail. Escape leaves without saving; with `enterCommits`, Enter (outside an input method's
// composition) leaves and saves.
import { computed, ref } from 'vue'

/**
 * @param {{read: () => string, commit: (typed: string) => unknown, enterCommits?: boolean}} options
 *   `read` gives the text shown while the field is not edited; `commit` receives the typed text.
 */
export function useInlineTextEditor({ read, commit, enterCommits = false }) {
  const draft = ref('')
  const editing = ref(false)
  let cancelled = false

  function start() {
    draft.value = read()
    cancelled = false
    editing.value = true
  }
  function onKey(event) {
    if (enterCommits && event.key === 'Enter' && !event.isComposing) {
      event.preventDefault()
      event.target.blur()
    } else if (event.key === 'Escape') {
      event.stopPropagation()
      cancelled = true
      event.target.blur()
    }
  }
  async function leave() {
    if (!editing.value) return
    editing.value = false
    if (cancelled) return
    await commit(draft.value)
  }
  const stop = () => {
    editing.value = false
  }
  const shown = computed(() => (editing.value ? draft.value : read()))

  return { draft, editing, shown, start, onKey, leave, stop }
}
