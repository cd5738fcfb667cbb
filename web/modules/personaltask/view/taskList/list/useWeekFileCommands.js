// The week bar's batch menu: three commands over the shown week, one at a time and each confirmed
// first, and the spreadsheets of that week (the template, an import through a file the user picks,
// the export of the week's tasks). The service reads and writes the files.
import { ref } from 'vue'
import { usePermissionCheck } from '@/core/directives/permission.js'
import { dayKeyOf, weekRange } from '@/core/utils/date.js'
import { confirmed, OK_CANCEL, openLoading } from '@/core/mixins/feedback.js'
import { weekRangeText } from '../taskCalendarRules.js'
import { importFailureReason, importFileProblem } from '../listActions.js'

/**
 * @param {{api: object, loader: object, now: import('vue').Ref<Date>, weekOffset: import('vue').Ref<number>,
 *   pageElement: import('vue').Ref<HTMLElement|undefined>, toast: (type: string, message: string) => void}} deps
 */
export function useWeekFileCommands({ api, loader, now, weekOffset, pageElement, toast }) {
  const weekAction = ref('')
  const rangeText = (offset) => weekRangeText(now.value, offset)
  const WEEK_COMMANDS = {
    complete: {
      text: () =>
        `将 ${rangeText(weekOffset.value)}（源周 = 目标周）这一周范围内「未开始」「进行中」的任务批量标记为已完成，是否继续？`,
      title: '确认标记完成',
      call: (monday) => api.completeThisWeek(monday),
      failure: '批量标记完成失败',
    },
    pull: {
      text: () =>
        `将 ${rangeText(weekOffset.value - 1)} 这一周内未完成任务批量拉取到 ${rangeText(weekOffset.value)} 这一周，是否继续？`,
      title: '确认拉取',
      call: (monday) => api.pullToThisWeek(monday),
      failure: '拉取到本周失败',
    },
    delay: {
      text: () =>
        `将 ${rangeText(weekOffset.value)} 这一周内未完成任务批量顺延到下一周（${rangeText(weekOffset.value + 1)}），是否继续？`,
      title: '确认推迟',
      call: (monday) => api.delayToNextWeek(monday),
      failure: '推迟至下周失败',
    },
  }

  async function reloadWeek() {
    loader.invalidateRequests()
    const ok = await loader.loadTasks(false, { silent: true, refreshCounts: false })
    if (!ok) toast('error', '刷新任务失败，请重试')
    else loader.refreshCounts(true, ['week'], true)
  }

  async function runWeekCommand(command) {
    if (FILE_COMMANDS[command]) return FILE_COMMANDS[command]()
    const def = WEEK_COMMANDS[command]
    if (!def || weekAction.value) return
    if (!(await confirmed(def.text(), { title: def.title, ...OK_CANCEL }))) {
      toast('info', '已取消')
      return
    }
    weekAction.value = command
    try {
      await def.call(dayKeyOf(weekRange(now.value, weekOffset.value).start))
    } catch {
      toast('error', def.failure)
      return
    } finally {
      weekAction.value = ''
    }
    await reloadWeek()
  }

  // The library's menu item renders no single element for the permission directive to hide, so the
  // page asks the directive's own rule.
  const mayUse = usePermissionCheck()
  const mayImport = mayUse('personaltask:task:import')
  const mayExport = mayUse('personaltask:task:export')
  const importInput = ref()
  let importing = false
  async function runFileCommand(command, work, failure) {
    if (weekAction.value) return
    weekAction.value = command
    try {
      await work()
    } catch {
      if (failure) toast('error', failure)
    } finally {
      weekAction.value = ''
    }
  }
  const FILE_COMMANDS = {
    downloadTemplate: () => runFileCommand('downloadTemplate', () => api.downloadImportTemplate()),
    export: () => {
      const { dayKeys } = weekRange(now.value, weekOffset.value)
      return runFileCommand(
        'export',
        () =>
          api.export({
            startTimeBeginForQuery: `${dayKeys[0]} 00:00:00`,
            startTimeEndForQuery: `${dayKeys[6]} 23:59:59`,
          }),
        '批量导出失败',
      )
    },
    import: () => {
      if (importing) return toast('warning', '正在导入，请稍候…')
      if (!weekAction.value) importInput.value?.click()
    },
  }
  function openImportMask() {
    try {
      const mask = openLoading(pageElement.value, '正在导入，请稍候…')
      return () => {
        try {
          mask.close()
        } catch (error) {
          console.error('导入遮罩关闭失败:', error)
        }
      }
    } catch (error) {
      console.error('导入遮罩创建失败，继续执行导入:', error)
      return () => {}
    }
  }
  async function importFile(event) {
    const input = event.target
    const file = input.files?.[0]
    input.value = ''
    if (!file) return
    if (importing) return toast('warning', '正在导入，请稍候…')
    const problem = importFileProblem(file)
    if (problem) return toast('error', problem)
    importing = true
    weekAction.value = 'import'
    const closeMask = openImportMask()
    let answer
    try {
      const form = new FormData()
      form.append('file', file)
      answer = await api.import(form, { silent: true })
    } catch (error) {
      return toast('error', `导入失败：${importFailureReason({ error })}`)
    } finally {
      closeMask()
      importing = false
      weekAction.value = ''
    }
    if (answer?.success === false) return toast('error', `导入失败：${importFailureReason({ answer })}`)
    if (typeof answer?.message === 'string' && answer.message.trim()) toast('info', answer.message)
    await reloadWeek()
  }

  return { weekAction, runWeekCommand, mayImport, mayExport, importInput, importFile }
}
