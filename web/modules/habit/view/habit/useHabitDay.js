// The state of the check-in page: the habits of the selected day with their status, recent
// history and figures, and the one check-in that may be in flight.
import { dayKeyOf } from '@/core/utils/date.js'
import { computed, reactive, ref, shallowRef } from 'vue'
import { apiOf } from '@/core/api'
import { usePageLoad } from '@/core/composables/usePageLoad.js'
import { showNotice, showToast } from '@/core/request/toast.js'
import { splitIdsForAddress } from '@/core/request/idParts.js'
import {
  byOrderNo,
  checkinNotice,
  clickDecision,
  dateBar,
  dayDots,
  groupHabits,
  historyMaps,
  isVisibleOn,
  mergeStatuses,
  reorderKeys,
  statusAfterCheckin,
} from '../../rules/checkinRules.js'
const habitApi = apiOf('habit', 'habit')
const habitCheckin = apiOf('habit', 'habitCheckin')
const habitStatistic = apiOf('habit', 'habitStatistic')

/**
 * Asks `ask(idsText)` for `ids` in as many requests as their addresses need (a heavy user's habits
 * do not fit one) and answers their `data` merged.
 */
async function askInParts(ids, ask) {
  const answers = await Promise.all(splitIdsForAddress(ids).map((part) => ask(part.join(','))))
  return Object.assign({}, ...answers.map((answer) => answer?.data || {}))
}

/**
 * `drawn()`: the habits whose cards are drawn (all the loaded ones by default). Their dots and
 * figures are asked for, and those of more cards when more are drawn (`askForDrawn`): a heavy
 * user's habits are not all asked for at every open.
 */
export function useHabitDay({ onBadges, openDialog, drawn = null }) {
  const today = ref(dayKeyOf(new Date()))
  const bar = ref(dateBar(today.value))
  const selected = ref(today.value)
  // The answers are held as they came (each replaced whole, never changed in place): a heavy
  // user's 1,500 habits and their statuses, each made reactive and tracked property by property as
  // the page filtered, grouped and sorted them, cost the page's first drawing as much as its cards.
  const loaded = shallowRef([])
  // False until the habits' first answer (or failure): until then the page says it is loading. A
  // failed load says so, and loads again when the page is shown again or the service is back.
  // Only the newest request of each part may change what this page shows.
  const { loaded: settled, failed, load: loadPart } = usePageLoad({ reload: () => load() })
  const answered = computed(() => Boolean(settled.habits))
  const loadFailed = computed(() => Boolean(failed.habits))
  // the day's status, the dots or the figures of the shown habits could not be read: the page says
  // so (with 重试) and keeps what it showed, never an empty history or figures of nothing
  const partsFailed = computed(() => Boolean(failed.statuses || failed.history || failed.stats))
  const statuses = shallowRef({})
  // the day whose status is shown
  let statusesDay = ''
  const history = shallowRef({})
  const stats = shallowRef({})
  const busy = ref(false)
  const collapsed = reactive({})

  const shown = computed(() => loaded.value.filter((h) => isVisibleOn(h, selected.value)))
  const groups = computed(() => groupHabits(shown.value, statuses.value))
  const barDates = computed(() => bar.value.map((d) => d.date))
  // A card's dots are worked out when the card is drawn, never for every habit loaded: a heavy
  // user's 1,500 habits cost the page 1,500 bars of dots for the fifty cards it draws. A habit keeps
  // its dots (the same array) while its habit, history, bar and day stay the same, so merging one
  // habit's history after a check-in or a new day status redraws that card alone, not all of them.
  const NO_HISTORY = {}
  const dotsKept = new Map()
  function dotsOf(habit) {
    const dates = barDates.value
    const day = today.value
    const amounts = history.value[habit.id] || NO_HISTORY
    const kept = dotsKept.get(habit.id)
    if (kept && kept.habit === habit && kept.amounts === amounts && kept.dates === dates && kept.day === day)
      return kept.dots
    const dots = dayDots(habit, amounts, dates, day)
    dotsKept.set(habit.id, { habit, amounts, dates, day, dots })
    return dots
  }

  const drawnIds = () => (drawn ? drawn() : loaded.value).map((h) => h.id)
  // the habits whose dots and figures were asked for since the habits were last loaded; none while
  // the habits load (their load asks for the cards it draws)
  let askedFor = null
  /** Asks for the dots and figures of the cards drawn since the habits loaded (the page calls it when more are). */
  function askForDrawn() {
    const fresh = askedFor && !failed.habits ? drawnIds().filter((id) => !askedFor.has(id)) : []
    if (fresh.length === 0) return
    for (const id of fresh) askedFor.add(id)
    loadHistory(fresh)
    loadStats(fresh)
  }

  let historyOut = 0
  /** The recent history of the drawn habits; with `only`, as loadStatuses: those alone, merged. */
  async function loadHistory(only = null) {
    const partial = Boolean(only) && historyOut === 0
    const ids = partial ? only : drawnIds()
    const [from, to] = [barDates.value[0], barDates.value.at(-1)]
    historyOut += 1
    await loadPart('history', async (current) => {
      try {
        const data = ids.length
          ? await askInParts(ids, (text) => habitCheckin.getBatchCheckinHistory(text, from, to))
          : {}
        if (current()) history.value = partial ? { ...history.value, ...historyMaps(data) } : historyMaps(data)
      } finally {
        historyOut -= 1
      }
    })
  }

  let statsOut = 0
  /** The figures of the drawn habits; with `only`, as loadStatuses: those alone, merged. */
  async function loadStats(only = null) {
    const partial = Boolean(only) && statsOut === 0
    const ids = partial ? only : drawnIds()
    statsOut += 1
    await loadPart('stats', async (current) => {
      try {
        const data = ids.length ? await askInParts(ids, (text) => habitStatistic.getSummaryBatch(text)) : {}
        if (current()) stats.value = partial ? { ...stats.value, ...data } : data
      } finally {
        statsOut -= 1
      }
    })
  }

  /** Loads the habits and their status for the selected day, then history and figures. */
  async function load() {
    today.value = dayKeyOf(new Date())
    askedFor = null
    // a failure is said in the page (and by the HTTP client's toast)
    const fresh = await loadPart('habits', async (current) => {
      const data = (await habitApi.getAggregate(selected.value))?.data || {}
      if (!current()) return false
      loaded.value = Array.isArray(data.habits) ? data.habits : []
      statuses.value = data.dateStatus || {}
      statusesDay = selected.value
      return true
    })
    if (!fresh) return
    askedFor = new Set(drawnIds())
    await Promise.all([loadHistory(), loadStats()])
  }

  let statusesOut = 0
  /**
   * Loads the day status of the shown habits; with `only` (habit ids), of those alone, merged into
   * the others' (a check-in changes its own habit's day and nothing else). A newer request
   * overrules an older one, so while one is still out every habit is asked for again.
   */
  async function loadStatuses(only = null) {
    const date = selected.value
    const partial = Boolean(only) && statusesOut === 0
    const ids = partial ? only : shown.value.map((h) => h.id)
    statusesOut += 1
    // another day's statuses are not this day's: a failure after a day was picked shows none; the
    // day's own stay as they were
    const forget = () => {
      if (selected.value === date && statusesDay !== date) statuses.value = {}
    }
    await loadPart(
      'statuses',
      async (current) => {
        try {
          const data = ids.length ? await askInParts(ids, (text) => habitCheckin.getDateStatus(text, date)) : {}
          if (current() && selected.value === date) {
            const merged = mergeStatuses(statuses.value, data)
            statuses.value = partial ? { ...statuses.value, ...merged } : merged
            statusesDay = date
          }
        } finally {
          statusesOut -= 1
        }
      },
      '',
      forget,
    )
  }

  function selectDay(date) {
    selected.value = date
    return loadStatuses()
  }

  /**
   * Records one check-in; answers whether the service took it. `onRecorded` runs as soon as it
   * did, before the page's figures reload (the dialog closes then, and only then).
   */
  async function send(habit, { amount, reflection }, { onRecorded } = {}) {
    if (busy.value) return false
    busy.value = true
    const date = selected.value
    let res
    try {
      res = await habitCheckin.checkin({
        habitId: habit.id,
        checkinDate: date,
        amount,
        reflection: reflection || '',
      })
    } catch {
      showToast('error', '记录失败')
      busy.value = false
      return false
    }
    onRecorded?.()
    try {
      const answer = res?.data || {}
      // the card shows what the check-in did at once, not a round trip later: the day status asked
      // below replaces this one
      if (selected.value === date)
        statuses.value = {
          ...statuses.value,
          [habit.id]: statusAfterCheckin(habit, statuses.value[habit.id], amount, answer),
        }
      const notice = checkinNotice(habit, answer)
      if (notice) showNotice({ ...notice, position: 'top-right', duration: 3000 })
      if (Array.isArray(answer.newBadges) && answer.newBadges.length) onBadges(answer.newBadges)
      // a check-in changes its own habit's status, history and figures alone
      await Promise.all([loadStatuses([habit.id]), loadHistory([habit.id]), loadStats([habit.id])])
    } finally {
      busy.value = false
    }
    return true
  }

  function press(habit) {
    const decision = clickDecision(habit, statuses.value[habit.id], busy.value)
    if (decision.kind === 'warn') showToast('warning', decision.message)
    else if (decision.kind === 'send') send(habit, { amount: decision.amount, reflection: '' })
    else if (decision.kind === 'dialog') openDialog(habit, decision.remaining)
  }

  /** Loads again what failed beside the habits: the day's status, the dots and the figures. */
  function retryParts() {
    askedFor = new Set(drawnIds())
    return Promise.all([loadStatuses(), loadHistory(), loadStats()])
  }

  async function saveOrder(list) {
    if (list.length === 0) return true
    const keys = reorderKeys(list)
    try {
      await habitApi.batchUpdateOrder(keys)
    } catch {
      showToast('error', '排序保存失败')
      return false
    }
    const byId = Object.fromEntries(keys.map((k) => [k.id, k.orderNo]))
    loaded.value = loaded.value.map((h) => (byId[h.id] ? { ...h, orderNo: byId[h.id] } : h))
    showToast('success', '排序已保存')
    return true
  }

  const sortedLoaded = () => [...loaded.value].sort(byOrderNo)

  return {
    today,
    bar,
    selected,
    loaded,
    answered,
    loadFailed,
    partsFailed,
    shown,
    statuses,
    stats,
    groups,
    busy,
    collapsed,
    dotsOf,
    load,
    askForDrawn,
    selectDay,
    retryParts,
    send,
    press,
    saveOrder,
    sortedLoaded,
  }
}
