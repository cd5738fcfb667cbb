// Reordering and moving rows of the task list. Dragging a row over another row of its own group
// reorders the group (all its tasks, also rows beyond the shown page; the pointer's half of the
// target row says before or after); Alt+ArrowUp / Alt+ArrowDown move a focused row one place.
// The new order shows at once and goes back when the service refuses it. Dropping a row on another
// group pins, unpins, clears the dates or moves the task to that day keeping its day span.
import { ref } from 'vue'
import { TASK_STATUS } from '@/core/constants/task.js'
import { dropPosition, droppedIds, movedIds, orderNoOf, timesMovedTo } from '../listActions.js'

/**
 * @param {{api: object, loader: object, activeView: import('vue').Ref<string>,
 *   selection: {selected: import('vue').Ref<object|null>, reselect: (id?: string) => Promise<void>},
 *   toast: (type: string, message: string) => void}} deps
 */
export function useRowDragDrop({ api, loader, activeView, selection, toast }) {
  const { tasks } = loader
  const moving = ref(false)
  const dragging = ref(null) // { task, groupKey }
  const overGroup = ref('')
  const dropTarget = ref(null) // { targetId, position }

  async function saveOrder(ids) {
    if (ids.length > 500) {
      toast('error', '单次最多调整 500 条任务的顺序')
      return
    }
    const before = new Map(tasks.value.map((t) => [t.id, t.orderNo]))
    const position = new Map(ids.map((id, i) => [id, orderNoOf(i)]))
    tasks.value = tasks.value.map((t) => (position.has(t.id) ? { ...t, orderNo: position.get(t.id) } : t))
    moving.value = true
    try {
      await api.reorder(ids)
      toast('success', '顺序已保存')
    } catch {
      tasks.value = tasks.value.map((t) => (before.has(t.id) ? { ...t, orderNo: before.get(t.id) } : t))
      toast('error', '保存顺序失败，请重试')
    } finally {
      moving.value = false
    }
  }

  async function moveByKey(event, group, task) {
    if (!event.altKey || moving.value) return
    const delta = event.key === 'ArrowUp' ? -1 : event.key === 'ArrowDown' ? 1 : 0
    if (!delta) return
    event.preventDefault()
    const ids = movedIds(
      group.tasks.map((t) => t.id),
      task.id,
      delta,
    )
    if (!ids) return
    await saveOrder(ids)
    document.querySelector(`.task-group[data-group="${group.key}"] .task-row[data-task-id="${task.id}"]`)?.focus()
  }

  function startDrag(event, group, task) {
    dragging.value = { task, groupKey: group.key }
    event.dataTransfer.effectAllowed = 'move'
  }
  function endDrag() {
    dragging.value = null
    overGroup.value = ''
    dropTarget.value = null
  }
  const isDragged = (group, task) => dragging.value?.task.id === task.id && dragging.value.groupKey === group.key

  function onRowDragOver(event, group, task) {
    const drag = dragging.value
    if (!drag || moving.value || drag.groupKey !== group.key) return
    event.preventDefault()
    event.stopPropagation()
    event.dataTransfer.dropEffect = 'move'
    const position = dropPosition(event.currentTarget.getBoundingClientRect(), event.clientY)
    if (dropTarget.value?.targetId !== task.id || dropTarget.value?.position !== position)
      dropTarget.value = { targetId: task.id, position }
  }
  async function onRowDrop(event, group, task) {
    const drag = dragging.value
    if (!drag || drag.groupKey !== group.key) return // another group's drop: the group decides
    event.preventDefault()
    event.stopPropagation()
    const target = dropTarget.value ?? {
      targetId: task.id,
      position: dropPosition(event.currentTarget.getBoundingClientRect(), event.clientY),
    }
    endDrag()
    if (moving.value) return
    const ids = droppedIds(
      group.tasks.map((t) => t.id),
      drag.task.id,
      target.targetId,
      target.position,
    )
    if (ids) await saveOrder(ids)
  }
  const dropLine = (task) => (dropTarget.value?.targetId === task.id ? `is-drop-${dropTarget.value.position}` : '')

  function acceptsDrop(groupKey) {
    const drag = dragging.value
    if (!drag || moving.value || groupKey === drag.groupKey || groupKey === 'overdue') return false
    if (groupKey === 'top' && activeView.value === 'week' && drag.task.status === TASK_STATUS.COMPLETED) return false
    return true
  }
  function onDragOver(event, group) {
    dropTarget.value = null
    if (!acceptsDrop(group.key)) return
    event.preventDefault()
    overGroup.value = group.key
  }
  function onDragLeave(group) {
    if (overGroup.value === group.key) overGroup.value = ''
  }
  async function onDrop(group) {
    const drag = dragging.value
    const accepted = acceptsDrop(group.key)
    dragging.value = null
    overGroup.value = ''
    if (!drag || !accepted) return
    const { task } = drag
    moving.value = true
    let target = '该日期'
    try {
      if (drag.groupKey === 'top' && group.key !== 'top') await api.updateTopFlag(task.id, 'NO')
      if (group.key === 'top') {
        target = '已置顶'
        await api.updateTopFlag(task.id, 'YES')
      } else if (group.key === 'noDate') {
        target = '无日期'
        await api.assign(task.id, '', '')
      } else if (group.key === 'inboxFlat') {
        target = '收集箱'
        if (drag.groupKey !== 'top') await api.updateTopFlag(task.id, 'NO')
      } else if (group.key.startsWith('date:')) {
        const day = group.key.slice(5)
        const moved = timesMovedTo(task, day)
        await api.assign(task.id, moved.startTime || `${day} 00:00:00`, moved.endTime || `${day} 23:59:59`)
      }
      toast('success', `已移动到「${target}」`)
    } catch {
      toast('error', '移动失败，请重试')
    } finally {
      moving.value = false
    }
    loader.invalidateRequests()
    await loader.loadTasks(false, { silent: true, keepCounts: true })
    if (selection.selected.value) await selection.reselect(task.id)
  }

  return {
    moving,
    overGroup,
    moveByKey,
    startDrag,
    endDrag,
    isDragged,
    onRowDragOver,
    onRowDrop,
    dropLine,
    onDragOver,
    onDragLeave,
    onDrop,
  }
}
