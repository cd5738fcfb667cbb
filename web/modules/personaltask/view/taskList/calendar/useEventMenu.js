// The task calendar's context menu on a task event: Pomodoro, time log, reminder, status, copy,
// delete and back to the collection box. One listener on the calendar serves every event: mounting
// a week of events then only notes which task an element shows, and the menu works on the task's
// current event (a drag or an edit since mounting replaces the calendar's event object).
import { nextTick, onBeforeUnmount, onMounted, reactive, ref } from 'vue'
import { useRouter } from 'vue-router'
import { TOMATO_ROUTE } from '@/core/constants/routes.js'
import { showToast } from '@/core/request/toast.js'
import { confirmed } from '@/core/mixins/feedback.js'
import { taskApi } from '../../../api.js'
import { taskToEvent } from '../taskCalendarRules.js'

/**
 * @param {{calendar: () => object|undefined, hover: {hideNow: () => void}, refresh: () => void,
 *   openModify: (id: string) => void, openLog: (params: object) => void}} deps
 */
export function useEventMenu({ calendar, hover, refresh, openModify, openLog }) {
  const router = useRouter()
  const menu = reactive({ visible: false, left: 0, top: 0, event: null })
  const menuRef = ref(null)
  const reminderTask = reactive({ id: '', startTime: '', endTime: '' })
  const reminderRef = ref(null)
  const eventIdOfEl = new WeakMap()
  let deleting = false

  /** Notes which task a mounted event element shows. */
  const noteEventElement = (el, id) => eventIdOfEl.set(el, id)

  function onCalendarContextMenu(jsEvent) {
    const el = jsEvent.target instanceof Element ? jsEvent.target.closest('.fc-event') : null
    const id = el ? eventIdOfEl.get(el) : undefined
    const event = id === undefined ? null : calendar()?.getEventById(id)
    if (event) openMenu(jsEvent, event)
  }

  function openMenu(jsEvent, event) {
    jsEvent.preventDefault()
    hover.hideNow()
    menu.event = event
    menu.visible = true
    menu.left = jsEvent.clientX - 10
    menu.top = jsEvent.clientY - 25
    nextTick(() => {
      const height = menuRef.value?.offsetHeight || 0
      if (menu.top + height > window.innerHeight) menu.top = jsEvent.clientY + 25 - height
    })
  }
  const hideMenu = () => {
    menu.visible = false
  }

  function updateFromTask(event, task) {
    if (!task) return
    const next = taskToEvent(task)
    event.setProp('title', next.title)
    event.setProp('classNames', next.classNames)
    for (const [key, value] of Object.entries(next.extendedProps)) event.setExtendedProp(key, value)
  }

  async function removeTask(event, id) {
    if (deleting) return
    deleting = true
    if (!(await confirmed('此操作将移除任务及其所有子任务, 是否继续?'))) {
      deleting = false
      showToast('info', '已取消')
      return
    }
    try {
      await taskApi().remove(id)
      // The children go with the task, and the event may be a copy from before a reload that
      // has already replaced it: the week is asked for again.
      event.remove()
      refresh()
    } catch {
      showToast('error', '删除任务失败')
    } finally {
      deleting = false
    }
  }

  async function menuAction(action) {
    const event = menu.event
    menu.visible = false
    if (!event) return
    const id = event.id
    if (action === 'reminder') {
      const p = event.extendedProps
      if (!p.startTime) return
      Object.assign(reminderTask, { id: String(id), startTime: p.startTime || '', endTime: p.endTime || '' })
      await nextTick()
      reminderRef.value?.openReminderDialog()
    } else if (action === 'tomato') {
      router.push({ path: TOMATO_ROUTE, query: { taskId: id } })
    } else if (action === 'log') {
      openLog({ taskId: id })
    } else if (action === 'complete' || action === 'reopen') {
      try {
        const answer = await taskApi().changeStatus(id, action === 'complete' ? 'COMPLETED' : 'IN_PROGRESS')
        updateFromTask(event, answer?.data)
        refresh()
      } catch {
        showToast('error', action === 'complete' ? '标记完成失败' : '重新打开失败')
      }
    } else if (action === 'copy') {
      try {
        const answer = await taskApi().addSingleByCopy(id)
        showToast('success', '已复制任务，请编辑副本')
        if (answer?.data?.id) openModify(answer.data.id)
      } catch {
        showToast('error', '复制任务失败')
      }
    } else if (action === 'delete') {
      await removeTask(event, id)
    } else if (action === 'collect') {
      try {
        await taskApi().changeStatus(id, 'PENDING')
        event.remove()
        refresh()
      } catch {
        showToast('error', '退回收集失败')
      }
    }
  }

  onMounted(() => document.addEventListener('click', hideMenu))
  onBeforeUnmount(() => document.removeEventListener('click', hideMenu))

  return { menu, menuRef, reminderTask, reminderRef, noteEventElement, onCalendarContextMenu, hideMenu, menuAction }
}
