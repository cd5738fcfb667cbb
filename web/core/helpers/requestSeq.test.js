// Two open copies of one page each get the answers to their own loads: a copy's guard against
// stale answers is its own, never shared through a name.
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createApp, defineComponent, h, nextTick, ref } from 'vue'

const answers = []
vi.mock('@/core/api', () => ({
  apiOf: () => ({
    getOverview: () => new Promise((resolve) => answers.push(resolve)),
    getTaskRanking: () => Promise.resolve({ data: [] }),
  }),
}))
const { useFocusStats } = await import('@/modules/tool/view/tomatoClock/useFocusStats.js')

let apps = []
function mountCopy() {
  let stats
  const Page = defineComponent({
    setup() {
      stats = useFocusStats({ taskEnabled: ref(false), taskLogEnabled: ref(true) })
      stats.loadStats()
      return () => h('div')
    },
  })
  const app = createApp(Page)
  app.mount(document.createElement('div'))
  apps.push(app)
  return stats
}
const settle = async () => {
  for (let i = 0; i < 5; i += 1) await nextTick()
}

afterEach(() => {
  apps.forEach((app) => app.unmount())
  apps = []
  answers.length = 0
})

describe('two mounted copies of one load', () => {
  it.each([
    ['answered in the order asked', [0, 1]],
    ['answered the other way round', [1, 0]],
  ])('each get their own answer, %s', async (_, order) => {
    const copies = [mountCopy(), mountCopy()]
    for (const i of order) answers[i]({ data: { todayDuration: (i + 1) * 10 } })
    await settle()
    expect(copies.map((c) => [c.focusStats.value.todayDuration, c.statsLoading.value])).toEqual([
      [10, false],
      [20, false],
    ])
  })

  it('still apply only the newest answer within one copy', async () => {
    const copy = mountCopy()
    copy.loadStats()
    answers[1]({ data: { todayDuration: 2 } })
    answers[0]({ data: { todayDuration: 1 } })
    await settle()
    expect(copy.focusStats.value.todayDuration).toBe(2)
  })
})
