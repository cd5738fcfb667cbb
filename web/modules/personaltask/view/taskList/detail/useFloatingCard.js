// Where the floating detail card goes beside its row, and how it closes: a click outside every
// detail surface, side panel and pop-up, or Escape when nothing above the card takes it.
import { computed, onBeforeUnmount, onMounted, ref } from 'vue'
import { openLayerCount } from '../../../components/floating/layerStack.js'
import { CARD, floatingPlacement } from './detailText.js'

// Clicks on these stay with the card: other detail surfaces, side panels, the schedule panel,
// the time list, pop-ups of the component library and overlays.
const INSIDE = [
  '.task-floating-detail',
  '.task-detail-pane',
  '.task-detail-attachment-panel',
  '.task-floating-layer',
  '.schedule-settings-panel',
  '.schedule-time-dropdown',
  '.el-popper',
  '.el-overlay',
  '.el-message-box',
  '.el-message',
].join(',')
const SIDE_PANELS = ['recurrence', 'recurrenceEnd', 'reminder']

/**
 * @param {{props: {inline: boolean, anchorRect: object|null}, openedPanel: import('vue').Ref<string>,
 *   dialogOpen: import('vue').Ref<boolean>, closePanel: () => void, close: () => void}} deps
 */
export function useFloatingCard({ props, openedPanel, dialogOpen, closePanel, close }) {
  const viewport = ref({ width: window.innerWidth, height: window.innerHeight })
  const placement = computed(() => {
    if (props.inline || !props.anchorRect) return null
    return floatingPlacement(props.anchorRect, viewport.value, { wide: openedPanel.value === 'attachment' })
  })
  const cardStyle = computed(() => {
    const p = placement.value
    if (!p) return undefined
    return {
      left: `${p.left}px`,
      top: `${p.top}px`,
      width: `${p.width}px`,
      maxHeight: `${p.maxHeight}px`,
      minHeight: `${CARD.minHeight}px`,
    }
  })
  const onResize = () => {
    viewport.value = { width: window.innerWidth, height: window.innerHeight }
  }

  function onOutside(event) {
    if (event.target?.closest?.(INSIDE)) return
    close()
  }
  function onEscape(event) {
    if (event.key !== 'Escape' || dialogOpen.value || SIDE_PANELS.includes(openedPanel.value) || openLayerCount() > 0)
      return
    if (document.querySelector('.el-overlay:not([style*="display: none"])')) return
    if (openedPanel.value === 'attachment') closePanel()
    else close()
  }

  onMounted(() => {
    if (props.inline) return
    document.addEventListener('click', onOutside, true)
    document.addEventListener('keydown', onEscape)
    window.addEventListener('resize', onResize)
  })
  onBeforeUnmount(() => {
    document.removeEventListener('click', onOutside, true)
    document.removeEventListener('keydown', onEscape)
    window.removeEventListener('resize', onResize)
  })

  return { cardStyle }
}
