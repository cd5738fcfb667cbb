// The task calendar's events: the tasks of the shown range (with the anniversaries when they are
// shown) loaded for the calendar, the calendar's drags and drops saved as the tasks' new times, and
// an edited task's event brought in line with the task.
import { showToast } from '@/core/request/toast.js'
import { useEventSourceLoad } from '@/core/composables/useEventSourceLoad.js'
import { apiOf } from '@/core/api'
import { DAY_MS, formatServiceTime } from '@/core/utils/date.js'
import { listOf } from '@/core/utils/answer.js'
import { ANNIVERSARY_EVENT_PREFIX, buildAnniversaryEvents } from '@/modules/anniversary/anniversaryDates.js'
import { taskApi } from '../../../api.js'
import { dropEnd, taskToEvent } from '../taskCalendarRules.js'

export const isAnniversary = (event) => Boolean(event.extendedProps?.anniversaryId)

/**
 * @param {{calendar: () => object|undefined, hover: {hideNow: () => void},
 *   wantAnniversaries: () => boolean, reloadBox: () => void, reloadLongTerm: () => void}} deps
 */
export function useCalendarTasks({ calendar, hover, wantAnniversaries, reloadBox, reloadLongTerm }) {
  const anniversaryApi = apiOf('anniversary', 'anniversary')
  // Anniversaries that failed to load are not asked for again while the page lives.
  let anniversaryFailed = false

  // the events of the shown range; a failed range says so in place (the client said the one
  // message), and is asked again when the service is back or the page is shown again
  async function fetchEvents(info) {
    const withAnniversaries = wantAnniversaries() && !anniversaryFailed
    const [tasks, anniversaries] = await Promise.all([
      taskApi().listWithScope(formatServiceTime(info.start), formatServiceTime(info.end)),
      withAnniversaries
        ? anniversaryApi.listUpcoming().catch(() => {
            anniversaryFailed = true
            return null
          })
        : Promise.resolve(null),
    ]).finally(() => hover.hideNow())
    const now = new Date()
    const events = listOf(tasks).map((task) => taskToEvent(task, now))
    const extra = Array.isArray(anniversaries?.data)
      ? buildAnniversaryEvents(anniversaries.data, info.start, info.end, ANNIVERSARY_EVENT_PREFIX)
      : []
    return [...events, ...extra]
  }
  const { events: loadEvents, failed: loadFailed, retry: retryLoad } = useEventSourceLoad(fetchEvents, calendar)

  /** An event moved or resized: the task's new times are saved, or the event goes back. */
  async function changeTime(info) {
    const { event } = info
    if (isAnniversary(event)) {
      info.revert()
      return
    }
    let end = event.end
    if (!end) {
      end = dropEnd({
        start: event.start,
        end: null,
        allDay: event.allDay,
        plannedDuration: event.extendedProps.plannedDuration,
      })
    }
    const startText = formatServiceTime(event.start)
    const endText = end ? formatServiceTime(end) : ''
    try {
      await taskApi().changeTime(event.id, startText, endText)
      event.setExtendedProp('startTime', startText)
      event.setExtendedProp('endTime', endText)
      if (end && !event.end) event.setEnd(end)
    } catch {
      info.revert()
    }
  }

  /** A chip dropped from a list on the left: the task is scheduled where it fell. */
  async function receive(info) {
    const { event } = info
    const start = event.start
    const end = event.end || (event.allDay ? new Date(start.getTime() + DAY_MS) : new Date(start.getTime() + 1800000))
    const startText = formatServiceTime(start)
    const endText = formatServiceTime(end)
    try {
      await taskApi().assign(event.id, startText, endText)
      // The dropped copy belongs to no event source, so a later refetch would draw the task a second
      // time: the task's own event (from the service, with its colours) takes its place now.
      event.remove()
      calendar()?.refetchEvents()
      reloadBox()
    } catch {
      event.remove()
      reloadBox()
      showToast('error', '安排任务失败')
    }
  }

  // After an edit the event follows the task; a task without a start, or sent back to the
  // collection box, leaves the calendar.
  function onModified(task) {
    const event = task?.id ? calendar()?.getEventById(String(task.id)) : null
    if (task && task.startTime && task.status !== 'PENDING') {
      if (!event) {
        calendar()?.refetchEvents()
      } else {
        const next = taskToEvent(task)
        event.setProp('title', next.title)
        event.setDates(next.start, next.end ?? null, { allDay: next.allDay })
        event.setProp('classNames', next.classNames)
        for (const [key, value] of Object.entries(next.extendedProps)) event.setExtendedProp(key, value)
      }
    } else {
      event?.remove()
      reloadBox()
    }
    reloadLongTerm()
  }

  return { loadEvents, loadFailed, retryLoad, changeTime, receive, onModified }
}
