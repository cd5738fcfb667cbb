// Today's focus beside the Pomodoro: the overview figures, today's task rows and the category pie,
// loaded again after each saved log; only the newest load is shown.
import { computed, ref, watch } from 'vue'
import { apiOf } from '@/core/api'
import { usePageLoad } from '@/core/composables/usePageLoad.js'
import { formatDateTime } from '@/core/utils/date.js'
import { buildFocusRows, dailyTargetText, focusPieOption } from '../../tomatoClockUtils.js'

const emptyStats = () => ({
  todayDuration: 0,
  todayTargetText: '',
  weekDuration: 0,
  dailyAverage: 0,
  monthDuration: 0,
  monthDailyAverage: 0,
  todayTasks: [],
  categoryChartData: [],
})

/** The switches say whether logs and tasks are on. */
export function useFocusStats({ taskEnabled, taskLogEnabled }) {
  const focusStats = ref(emptyStats())
  // only the newest load of this page's figures applies; a failed one loads again when the page is
  // shown again or the service is back
  const { loading, failed, load } = usePageLoad({ reload: () => loadStats() })
  const statsLoading = computed(() => Boolean(loading.stats))
  const statsFailed = computed(() => Boolean(failed.stats) && !loading.stats)
  const statsRefreshing = ref(false)
  // The category pie's options, drawn by the chart component.
  const pieOption = computed(() => focusPieOption(focusStats.value.categoryChartData))

  async function loadStats() {
    if (!taskLogEnabled.value) return
    const today = new Date()
    const logged = (error) => console.error('番茄钟统计加载失败:', error)
    await load(
      'stats',
      async (current) => {
        const [overview, ranking] = await Promise.all([
          apiOf('statistic', 'taskLog').getOverview(),
          taskEnabled.value
            ? apiOf('statistic', 'taskLog').getTaskRanking(
                formatDateTime(today, 'YYYY-MM-DD 00:00:00'),
                formatDateTime(today, 'YYYY-MM-DD 23:59:59'),
              )
            : Promise.resolve({ data: [] }),
        ])
        if (!current()) return
        const data = overview?.data ?? {}
        focusStats.value = {
          todayDuration: data.todayDuration,
          todayTargetText: dailyTargetText(data),
          weekDuration: data.weekDuration,
          dailyAverage: data.dailyAverage,
          monthDuration: data.monthDuration,
          monthDailyAverage: data.monthDailyAverage,
          ...buildFocusRows(ranking?.data),
        }
      },
      '',
      logged,
    )
  }

  async function refreshStats() {
    if (statsRefreshing.value) return
    statsRefreshing.value = true
    try {
      await loadStats()
    } finally {
      statsRefreshing.value = false
    }
  }

  watch(taskLogEnabled, (on, before) => {
    if (on && !before) loadStats()
  })

  return { focusStats, pieOption, statsLoading, statsFailed, statsRefreshing, loadStats, refreshStats }
}
