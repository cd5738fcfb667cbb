// The review schedule on the service's clock: the queue of the day, submitting a quality (next
// interval, graduation), pausing and resuming (due dates shift by the paused days), the history
// of an item, the figures of the queue and statistics pages and the weekly report.
import { randomUUID } from 'node:crypto'
import {
  ITEM,
  MAX_INTERVAL,
  PAUSES,
  QUALITY,
  REVIEW_LOG,
  SERIES,
  byPosition,
  dayOf,
  dayText,
  dueText,
  mondayOf,
  weekdayOf,
} from './learning-days.mjs'

const WEEKDAY_NAMES = ['周一', '周二', '周三', '周四', '周五', '周六', '周日']
const round1 = (n) => Math.round(n * 10) / 10
const mean = (list) => (list.length ? list.reduce((a, b) => a + b, 0) / list.length : 0)

/** The interval after a review and whether it graduates the item. */
export function schedule({ currentInterval, consecutivePerfectCount, consecutiveGoodCount }, quality) {
  const before = Math.max(1, Number(currentInterval) || 1)
  const q = Number(quality)
  const perfect = q === 5 ? (Number(consecutivePerfectCount) || 0) + 1 : 0
  const good = q >= 4 ? (Number(consecutiveGoodCount) || 0) + 1 : 0
  const after = q === 1 ? 1 : Math.min(Math.ceil(before * QUALITY[q][2]), MAX_INTERVAL)
  const graduated = (perfect >= 3 && before >= 11) || (good >= 6 && before >= 22) || (before >= MAX_INTERVAL && q >= 4)
  return { before, after, perfect, good, graduated }
}

export default function register(service) {
  const { records } = service
  const { Refusal } = records
  const items = records.define(ITEM, {})
  const series = records.define(SERIES, {})
  const today = () => dayOf(service.clock.today())
  const logsOf = (user) => service.store.all(REVIEW_LOG).filter((l) => (l.ownerId || 'u-demo') === user.id)
  const settings = (user) => service.personalSettings(user)
  const isPaused = (user) => settings(user).learningReviewPausedFlag === 'YES'

  const seriesTitleOf = (item, user) => series.get(item.seriesId, user)?.title ?? ''
  const seriesOrder = (user) => new Map(series.query({}, user).map((s, i) => [s.id, i]))
  const reviewing = (user) => {
    const order = seriesOrder(user)
    return items
      .all(user)
      .filter((i) => i.status === 'REVIEWING' && dayOf(i.nextReviewAt) !== null)
      .sort((a, b) => (order.get(a.seriesId) ?? 0) - (order.get(b.seriesId) ?? 0) || byPosition(a, b))
  }
  const dueBy = (user, lastDay) => reviewing(user).filter((i) => dayOf(i.nextReviewAt) <= lastDay)
  const reviewedToday = (user) => logsOf(user).filter((l) => dayOf(l.reviewedAt) === today())

  function entry(item, user) {
    const overdueDays = Math.max(0, today() - dayOf(item.nextReviewAt))
    return {
      item: { id: item.id, title: item.title },
      seriesTitle: seriesTitleOf(item, user),
      reviewCount: Number(item.reviewCount) || 0,
      currentInterval: Number(item.currentInterval) || 1,
      lastQuality: item.lastQuality ?? null,
      consecutivePerfectCount: Number(item.consecutivePerfectCount) || 0,
      consecutiveGoodCount: Number(item.consecutiveGoodCount) || 0,
      overdue: overdueDays > 0,
      overdueDays,
      nextReviewAt: item.nextReviewAt,
    }
  }

  function figures(user) {
    const due = dueBy(user, today())
    const done = new Set(reviewedToday(user).map((l) => l.itemId)).size
    const total = due.length + done
    const overdue = due.filter((i) => dayOf(i.nextReviewAt) < today()).length
    return {
      todayTotal: total,
      todayCompleted: done,
      todayRemaining: due.length,
      overdueCount: overdue,
      progress: total ? Math.round((done / total) * 100) : 0,
      allCompleted: total > 0 && due.length === 0,
      // the statistics page's names of the same figures
      pendingCount: due.length,
      todayCount: due.length - overdue,
    }
  }

  const route = (method, path, handler) => service.route(method, `/pro/learning/learningReview/${path}`, handler)

  route('GET', 'statistics', ({ user }) => ({ data: figures(user) }))
  route('GET', 'pendingCount', ({ user }) => ({ data: figures(user).pendingCount }))
  route('GET', 'isPaused', ({ user }) => ({ data: isPaused(user) }))
  route('GET', 'todayItems', ({ user }) => ({ data: dueBy(user, today()).map((i) => entry(i, user)) }))
  route('GET', 'overdueItems', ({ user }) => ({ data: dueBy(user, today() - 1).map((i) => entry(i, user)) }))
  route('GET', 'upcomingItems', ({ query, user }) => {
    const days = Math.max(1, Math.min(366, Number(query.days) || 7))
    return { data: dueBy(user, today() + days).map((i) => entry(i, user)) }
  })
  route('GET', 'upcomingDailyCounts', ({ query, user }) => {
    const days = Math.max(1, Math.min(31, Number(query.days) || 7))
    const due = reviewing(user)
    return {
      data: Array.from({ length: days }, (_, k) => {
        const n = today() + k
        return { date: dayText(n), weekday: weekdayOf(n), count: due.filter((i) => dayOf(i.nextReviewAt) === n).length }
      }),
    }
  })
  route('GET', 'todayReviewedItems', ({ user }) => {
    const latest = new Map()
    for (const log of reviewedToday(user).sort((a, b) => a.reviewedAt.localeCompare(b.reviewedAt)))
      latest.set(log.itemId, log)
    const data = [...latest.values()]
      .map((log) => {
        const item = items.get(log.itemId, user)
        if (!item) return null
        return {
          item: { id: item.id, title: item.title },
          seriesTitle: seriesTitleOf(item, user),
          reviewCount: log.reviewCount,
          lastQuality: log.quality,
          lastReviewedAt: log.reviewedAt,
          graduated: log.graduated === 'YES',
        }
      })
      .filter(Boolean)
    return { data }
  })

  route('GET', 'card/:id', ({ params, user }) => {
    const item = items.get(params.id, user)
    if (!item) return { data: null }
    const [emoji, name] = QUALITY[item.lastQuality] ?? ['', '']
    const overdueDays = item.status === 'REVIEWING' ? Math.max(0, today() - dayOf(item.nextReviewAt)) : 0
    const perfect = Number(item.consecutivePerfectCount) || 0
    const good = Number(item.consecutiveGoodCount) || 0
    const hint =
      item.status === 'MASTERED'
        ? '该项目已毕业'
        : perfect > 0
          ? `已连续 ${perfect} 次满分，再 ${Math.max(0, 3 - perfect)} 次满分且间隔≥11天即可毕业`
          : good > 0
            ? `已连续 ${good} 次评分≥4，再 ${Math.max(0, 6 - good)} 次且间隔≥22天即可毕业`
            : ''
    return {
      data: {
        item: {
          id: item.id,
          title: item.title,
          seriesId: item.seriesId,
          contentMode: item.contentMode,
          sourceUrl: item.sourceUrl,
          content: item.content,
        },
        reviewCount: Number(item.reviewCount) || 0,
        lastQualityEmoji: emoji,
        lastQualityName: name,
        overdue: overdueDays > 0,
        overdueDays,
        currentInterval: Number(item.currentInterval) || 1,
        noteCount: service.store.all('/learning/learningItemNote/').filter((n) => n.itemId === item.id).length,
        graduationHint: hint,
        nextReviewAt: item.nextReviewAt ?? null,
      },
    }
  })

  route('GET', 'reviewNavInfo/:id', ({ params, query, user }) => {
    const days = Number(query.days) > 0 ? Number(query.days) : 0
    const list = dueBy(user, today() + days)
    const at = list.findIndex((i) => i.id === params.id)
    const next = at >= 0 ? list[at + 1] : list.find((i) => i.id !== params.id)
    return {
      data: {
        hasPrev: at > 0,
        prevId: at > 0 ? list[at - 1].id : null,
        hasNext: Boolean(next),
        nextId: next?.id ?? null,
        currentIndex: at >= 0 ? at + 1 : null,
        totalCount: list.length,
      },
    }
  })

  route('POST', 'submit', ({ body, user }) => {
    const quality = Number(body?.quality)
    if (!Number.isInteger(quality) || quality < 1 || quality > 5) throw new Refusal('复习质量应为 1-5')
    if (isPaused(user)) throw new Refusal('学习复习已暂停，请先恢复后再提交')
    const item = items.get(String(body?.itemId ?? ''), user)
    if (!item) throw new Refusal('学习项目不存在')
    if (item.status !== 'REVIEWING') throw new Refusal('该项目不在复习中')
    const next = schedule(item, quality)
    const reviewCount = (Number(item.reviewCount) || 0) + 1
    const now = service.clock.text()
    service.store.put(ITEM, {
      ...item,
      status: next.graduated ? 'MASTERED' : 'REVIEWING',
      reviewCount,
      currentInterval: next.after,
      nextReviewAt: next.graduated ? null : dueText(today() + next.after),
      lastQuality: quality,
      lastReviewedAt: now,
      consecutivePerfectCount: next.perfect,
      consecutiveGoodCount: next.good,
      masteredAt: next.graduated ? now : (item.masteredAt ?? null),
      updateTime: now,
    })
    service.store.put(REVIEW_LOG, {
      id: randomUUID(),
      ownerId: user.id,
      itemId: item.id,
      reviewedAt: now,
      dueAt: item.nextReviewAt,
      reviewCount,
      quality,
      graduated: next.graduated ? 'YES' : 'NO',
      intervalBefore: next.before,
      intervalAfter: next.after,
      consecutivePerfectCount: next.perfect,
      consecutiveGoodCount: next.good,
    })
    return { data: next.graduated, message: '' }
  })

  route('GET', 'history/:id', ({ params, user }) => ({
    data: logsOf(user)
      .filter((l) => l.itemId === params.id)
      .sort((a, b) => b.reviewedAt.localeCompare(a.reviewedAt) || b.reviewCount - a.reviewCount)
      .map(({ ownerId, dueAt, ...log }) => log),
  }))

  // Pausing keeps its periods so the week's paused days can be counted.
  const periodsOf = (user) => service.store.all(PAUSES).filter((p) => p.ownerId === user.id)
  route('PUT', 'pause', ({ user }) => {
    if (isPaused(user)) return { data: true }
    const now = service.clock.text()
    service.setPersonalSettings({ learningReviewPausedFlag: 'YES', learningReviewPausedAt: now }, user)
    service.store.put(PAUSES, { id: randomUUID(), ownerId: user.id, from: now, to: null })
    return { data: true, message: '' }
  })
  route('PUT', 'resume', ({ user }) => {
    if (!isPaused(user)) return { data: 0 }
    const pausedAt = settings(user).learningReviewPausedAt
    const days = Math.max(0, today() - (dayOf(pausedAt) ?? today()))
    for (const item of reviewing(user)) {
      service.store.put(ITEM, { ...item, nextReviewAt: dueText(dayOf(item.nextReviewAt) + days) })
    }
    const now = service.clock.text()
    for (const period of periodsOf(user).filter((p) => !p.to)) service.store.put(PAUSES, { ...period, to: now })
    service.setPersonalSettings({ learningReviewPausedFlag: 'NO', learningReviewPausedAt: null }, user)
    return { data: days, message: '' }
  })

  /** Days of the week from `monday` on which the schedule stood paused. */
  function pausedDays(user, monday) {
    const last = Math.min(monday + 6, today())
    const days = new Set()
    for (const period of periodsOf(user)) {
      const from = dayOf(period.from)
      const to = period.to ? dayOf(period.to) : today()
      for (let n = Math.max(from, monday); n <= Math.min(to, last); n++) days.add(n)
    }
    return days.size
  }
  route('GET', 'pausedDaysThisWeek', ({ user }) => ({ data: pausedDays(user, mondayOf(today())) }))

  route('GET', 'weeklyReport', ({ query, user }) => {
    const offset = Math.min(0, Math.trunc(Number(query.weekOffset) || 0))
    const trendWeeks = Math.max(1, Math.min(12, Number(query.trendWeeks) || 6))
    const monday = mondayOf(today()) + offset * 7
    const inWeek = (start) => (log) => {
      const n = dayOf(log.reviewedAt)
      return n >= start && n <= start + 6
    }
    const logs = logsOf(user)
    const week = logs.filter(inWeek(monday))
    const qualities = week.map((l) => Number(l.quality))
    const dueInWeek = (n) => n !== null && n >= monday && n <= Math.min(monday + 6, today())
    const dueDone = week.filter((l) => dueInWeek(dayOf(l.dueAt))).length
    const dueOpen = offset === 0 ? reviewing(user).filter((i) => dueInWeek(dayOf(i.nextReviewAt))).length : 0
    const daily = Array.from({ length: 7 }, (_, k) => week.filter((l) => dayOf(l.reviewedAt) === monday + k))
    const weak = new Map()
    for (const log of week.filter((l) => Number(l.quality) <= 2)) {
      const item = items.get(log.itemId, user)
      if (!item) continue
      const row = weak.get(item.id) ?? {
        itemId: item.id,
        title: item.title,
        seriesTitle: seriesTitleOf(item, user),
        intervalDays: Number(item.currentInterval) || 1,
        weakCount: 0,
      }
      row.weakCount += 1
      weak.set(item.id, row)
    }
    const trendStarts = Array.from({ length: trendWeeks }, (_, k) => monday - (trendWeeks - 1 - k) * 7)
    const label = (start) => `${dayText(start).slice(5).replace('-', '月')}日`
    return {
      data: {
        title: `${offset === 0 ? '本周 ' : ''}${label(monday)} - ${label(monday + 6)}`,
        reviewedItemCount: new Set(week.map((l) => l.itemId)).size,
        reviewTotalCount: week.length,
        masteredCount: week.filter((l) => l.graduated === 'YES').length,
        avgQuality: round1(mean(qualities)),
        activeDays: daily.filter((d) => d.length > 0).length,
        completionRate: dueDone + dueOpen ? Math.round((dueDone / (dueDone + dueOpen)) * 100) : 0,
        weekDueReviewedCount: dueDone,
        weekDueCount: dueDone + dueOpen,
        dailyLabels: WEEKDAY_NAMES,
        dailyCounts: daily.map((d) => d.length),
        dailyAvgQualities: daily.map((d) => (d.length ? round1(mean(d.map((l) => Number(l.quality)))) : null)),
        qualityDistribution: [1, 2, 3, 4, 5].map((q) => qualities.filter((v) => v === q).length),
        weakItems: [...weak.values()].sort((a, b) => b.weakCount - a.weakCount),
        trendLabels: trendStarts.map((s) => dayText(s).slice(5)),
        trendReviewedCounts: trendStarts.map((s) => new Set(logs.filter(inWeek(s)).map((l) => l.itemId)).size),
        trendMasteredCounts: trendStarts.map((s) => logs.filter(inWeek(s)).filter((l) => l.graduated === 'YES').length),
        trendAvgIntervalDays: trendStarts.map((s) =>
          round1(mean(logs.filter(inWeek(s)).map((l) => Number(l.intervalAfter) || 0))),
        ),
      },
    }
  })
}
