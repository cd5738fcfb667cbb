// The detail's side panels: recurrence, recurrence end and reminders float beside their row; the
// attachment panel opens right below its row; the parent link is a dialog. One at a time; what a
// panel saved is merged into the card's copy and reported to the page.
import { nextTick, ref } from 'vue'

/**
 * @param {{copy: import('vue').Ref<object>, setReminders: Function, merge: Function,
 *   announceChanged: Function, emit: Function}} deps
 */
export function useDetailPanels({ copy, setReminders, merge, announceChanged, emit }) {
  const openedPanel = ref('')
  const panelRect = ref(null)

  function openPanel(panel, event) {
    const row = event?.currentTarget
    panelRect.value = row?.getBoundingClientRect?.() ?? null
    openedPanel.value = panel
    if (panel === 'attachment') nextTick(() => row?.scrollIntoView?.({ block: 'nearest' }))
  }
  function closePanel() {
    openedPanel.value = ''
  }
  function onPanelSaved(id, fields) {
    merge(id, fields ?? {})
    closePanel()
    announceChanged(id)
  }
  function onRemindersSaved(id, list) {
    const saved = Array.isArray(list) ? list : []
    if (id === copy.value.id) setReminders(saved)
    merge(id, { remindFlag: saved.length ? 'YES' : 'NO' })
    closePanel()
    announceChanged(id)
  }
  function onLinkSaved(id) {
    closePanel()
    announceChanged(id)
  }
  const requestSchedule = () => emit('open-schedule', copy.value.id, panelRect.value)

  return { openedPanel, panelRect, openPanel, closePanel, onPanelSaved, onRemindersSaved, onLinkSaved, requestSchedule }
}
