// The add form's "首次将从 …" hint: the first occurrence of the rule, with the holiday calendar
// of 62 days from the start for the rules that follow statutory working days.
import { computed, ref, watch } from 'vue'
import { createRequestSeq } from '@/core/helpers/requestSeq.js'
import { buildFirstOccurrenceHint, computeFirstOccurrence, FIRST_OCCURRENCE_SEARCH_DAYS } from '../rules/recurrence.js'
import { fetchHolidayDays } from '@/core/calendar/holidays.js'
import { addDays, dayKeyOf, parseDayKey, dayKeyOfText } from '@/core/utils/date.js'

const CALENDAR_RULES = ['WEEKDAY', 'HOLIDAY']

export function useFirstOccurrence(record) {
  const workdayMap = ref({})
  const seq = createRequestSeq()

  const startKey = computed(() => (record().startTime ? dayKeyOfText(String(record().startTime)) : ''))
  const needsCalendar = computed(() => CALENDAR_RULES.includes(record().recurrenceRule))

  watch(
    [startKey, needsCalendar],
    async ([key, needed]) => {
      if (!key || !needed) return
      const mine = seq.next()
      const first = parseDayKey(key)
      if (!first) {
        workdayMap.value = {}
        return
      }
      try {
        const { days } = await fetchHolidayDays(key, dayKeyOf(addDays(first, FIRST_OCCURRENCE_SEARCH_DAYS - 1)))
        if (!seq.isLatest(mine)) return
        workdayMap.value = Object.fromEntries(
          days.filter((d) => typeof d.workday === 'boolean').map((d) => [d.date, d.workday]),
        )
      } catch {
        if (seq.isLatest(mine)) workdayMap.value = {}
      }
    },
    { immediate: true },
  )

  return computed(() => {
    const r = record()
    if (r.recurringFlag !== 'YES') return ''
    return buildFirstOccurrenceHint(
      computeFirstOccurrence(
        r.startTime,
        r.recurrenceRule,
        r.recurrenceWeekdays,
        r.recurrenceMonthWeek,
        workdayMap.value,
      ),
    )
  })
}
