// The add form's "首次将从 …" hint: the first occurrence of the rule, with the holiday calendar
// of 62 days from the start for the rules that follow statutory working days.
import { computed, ref, watch } from 'vue'
import dayjs from 'dayjs'
import { buildFirstOccurrenceHint, computeFirstOccurrence, FIRST_OCCURRENCE_SEARCH_DAYS } from '../rules/recurrence.js'
import { holidayCalendarApi } from '../api.js'

const CALENDAR_RULES = ['WEEKDAY', 'HOLIDAY']

export function useFirstOccurrence(record) {
  const workdayMap = ref({})
  let seq = 0

  const startKey = computed(() => (record().startTime ? String(record().startTime).slice(0, 10) : ''))
  const needsCalendar = computed(() => CALENDAR_RULES.includes(record().recurrenceRule))

  watch([startKey, needsCalendar], async ([key, needed]) => {
    if (!key || !needed) return
    const mine = ++seq
    const end = dayjs(key).add(FIRST_OCCURRENCE_SEARCH_DAYS - 1, 'day').format('YYYY-MM-DD')
    try {
      const res = await holidayCalendarApi().getCalendar(key, end)
      if (mine !== seq) return
      const days = Array.isArray(res?.data?.days) ? res.data.days : []
      workdayMap.value = Object.fromEntries(days.filter((d) => typeof d.workday === 'boolean').map((d) => [d.date, d.workday]))
    } catch {
      if (mine === seq) workdayMap.value = {}
    }
  }, { immediate: true })

  return computed(() => {
    const r = record()
    if (r.recurringFlag !== 'YES') return ''
    return buildFirstOccurrenceHint(computeFirstOccurrence(r.startTime, r.recurrenceRule, r.recurrenceWeekdays, r.recurrenceMonthWeek, workdayMap.value))
  })
}
