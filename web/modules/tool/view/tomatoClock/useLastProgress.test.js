import { afterEach, describe, expect, it, vi } from 'vitest'
import { createApp, defineComponent, h, ref } from 'vue'
import { flushPromises } from '@vue/test-utils'
import { serviceWatch } from '@/core/request/serviceState.js'

// Each lookup is held until the test answers it, so that a late answer can be seen.
const asked = []
const lastProgress = vi.fn(
  (taskId) =>
    new Promise((resolve, reject) => {
      asked.push({ taskId, resolve, reject })
    }),
)
vi.mock('@/core/api', () => ({ apiOf: () => ({ lastProgress }) }))
const showToast = vi.fn()
vi.mock('@/core/request/toast.js', () => ({ showToast }))
const { useLastProgress } = await import('./useLastProgress.js')

let app = null
/** Mounts a page on the lookup for task `t1` started now; answers its state and its task. */
async function mounted() {
  const taskId = ref('t1')
  let state
  const Page = defineComponent({
    setup() {
      state = useLastProgress({
        taskId,
        startTime: ref(1),
        startTimeText: ref('2025-06-16 10:00:00'),
        progress: ref(''),
        limit: 500,
        taskLogEnabled: ref(true),
      })
      return () => h('div')
    },
  })
  app = createApp(Page)
  app.mount(document.createElement('div'))
  await flushPromises()
  return { state, taskId }
}
const record = (taskId) => ({ data: { taskId, progress: `进展 ${taskId}` } })

afterEach(() => {
  app?.unmount()
  app = null
  asked.length = 0
  vi.clearAllMocks()
})

describe('the last progress of the Pomodoro page', () => {
  it('a failed lookup says so, keeps its buttons, and is made again when the service is back', async () => {
    const { state } = await mounted()
    const viewing = state.viewLastProgress()
    await flushPromises()
    asked.shift().reject(new Error('down'))
    await viewing
    expect(showToast).toHaveBeenCalledWith('warning', '上次进展查询失败，请稍后重试')
    expect(state.lastDialogVisible.value).toBe(false)
    expect(state.lastProgressEmpty.value).toBe(false)

    serviceWatch.noteOutage()
    serviceWatch.noteAnswer()
    // asked again once the first wait after its failure is over, never at once on every answer
    await vi.waitFor(() => expect(asked.map((a) => a.taskId)).toEqual(['t1']), { timeout: 5000 })
    asked.shift().resolve({ data: null })
    await flushPromises()
    expect(state.lastProgressEmpty.value).toBe(true)
  })

  it('shows the answer for the task shown, not a late one for the task before', async () => {
    const { state, taskId } = await mounted()
    state.viewLastProgress()
    await flushPromises()
    const first = asked.shift()
    taskId.value = 't2'
    await flushPromises()
    asked.shift().resolve(record('t2'))
    await flushPromises()
    first.resolve(record('t1'))
    await flushPromises()
    await state.viewLastProgress()
    expect(state.lastProgress.result).toEqual(record('t2').data)
    expect(state.lastDialogVisible.value).toBe(true)
    // the answer is kept: a second view asks nothing
    expect(asked).toEqual([])
  })
})
