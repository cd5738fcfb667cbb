// The task calendar's week commands: mark the shown week's open tasks done, pull last week's open
// tasks into it, or push its open tasks to the next week. Each asks first.
import { reactive } from 'vue'
import { showToast } from '@/core/request/toast.js'
import { confirmed, OK_CANCEL } from '@/core/mixins/feedback.js'
import { refreshCurrentTab } from '@/core/utils/emitter.js'
import { dayKeyOf } from '@/core/utils/date.js'
import { taskApi } from '../../../api.js'
import { weekRangeText } from '../taskCalendarRules.js'

/**
 * @param {{calendar: () => object|undefined, refresh: () => void}} deps
 */
export function useWeekBatch({ calendar, refresh }) {
  const busy = reactive({ complete: false, pull: false, delay: false })

  async function weekBatch(kind) {
    const day = calendar()?.getDate?.() || new Date()
    const anchor = dayKeyOf(day)
    const range = weekRangeText(day)
    const texts = {
      complete: [
        `将 ${range} 这一周范围内「未开始」「进行中」的任务批量标记为已完成，是否继续？`,
        '确认标记完成',
        '批量标记完成失败',
      ],
      pull: [
        `将 ${weekRangeText(day, -1)} 这一周内未完成任务批量拉取到 ${range} 这一周，是否继续？`,
        '确认拉取',
        '拉取到本周失败',
      ],
      delay: [
        `将 ${range} 这一周内未完成任务批量顺延到下一周（${weekRangeText(day, 1)}），是否继续？`,
        '确认推迟',
        '推迟至下周失败',
      ],
    }[kind]
    if (!(await confirmed(texts[0], { title: texts[1], ...OK_CANCEL }))) {
      showToast('info', '已取消')
      return
    }
    busy[kind] = true
    try {
      if (kind === 'complete') {
        await taskApi().completeThisWeek(anchor)
        refresh()
      } else {
        await (kind === 'pull' ? taskApi().pullToThisWeek(anchor) : taskApi().delayToNextWeek(anchor))
        refreshCurrentTab()
      }
    } catch {
      showToast('error', texts[2])
    } finally {
      busy[kind] = false
    }
  }

  return { busy, weekBatch }
}
