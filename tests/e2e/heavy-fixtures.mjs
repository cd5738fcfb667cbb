// A heavy user's records for the browser tests of long lists: n of a kind, seeded on the stand-in
// at the learning tests' clock (Tuesday 2026-12-15), with the page each kind is drawn on.
import { dailyHabit } from '../lib/records.mjs'

export const NOW = '2026-12-15 09:00:00'

const pad = (n, width = 2) => String(n).padStart(width, '0')

/** Favourites of n learning items in one series, ungrouped. */
export function seedFavorites(service, n) {
  service.store.seed('/learning/learningSeries/', [{ id: 's1', title: '英语', category: 'OTHER', orderNo: 's1' }])
  const ids = Array.from({ length: n }, (_, i) => `i${i + 1}`)
  service.store.seed(
    '/learning/learningItem/',
    ids.map((id, i) => ({
      id,
      seriesId: 's1',
      title: `项目 ${i + 1}`,
      contentMode: 'URL',
      sourceUrl: `https://example.com/${id}`,
      content: '',
      seqNo: i + 1,
      status: 'PENDING',
      reviewCount: 0,
    })),
  )
  service.store.seed(
    '/learning/learningFavorite/',
    ids.map((itemId, i) => ({ id: `f${i + 1}`, itemId, groupId: '', remark: `备注 ${i + 1}` })),
  )
}

/** n yearly anniversaries spread over the year's days. */
export function seedAnniversaries(service, n) {
  service.store.seed(
    '/anniversary/anniversary/',
    Array.from({ length: n }, (_, i) => ({
      id: `a${i + 1}`,
      name: `纪念日 ${i + 1}`,
      category: 'BIRTHDAY',
      dateType: 'SOLAR',
      repeatType: 'YEARLY',
      status: 'ACTIVE',
      targetDate: `2000-${pad((i % 12) + 1)}-${pad((i % 28) + 1)}`,
      remindFlag: 'NO',
    })),
  )
}

/** n goals under way this month. */
export function seedGoals(service, n) {
  service.store.seed(
    '/goal/goal/',
    Array.from({ length: n }, (_, i) => ({
      id: `g${i + 1}`,
      name: `目标 ${i + 1}`,
      status: 'IN_PROGRESS',
      startTime: '2026-12-01 00:00:00',
      endTime: '2026-12-31 00:00:00',
    })),
  )
}

/** n half-hour time logs in the week shown first (Monday 2026-12-14 to Sunday 12-20), 08:00–20:00. */
export function seedWeekLogs(service, n) {
  service.store.seed(
    '/tasklog/taskLog/',
    Array.from({ length: n }, (_, i) => {
      const day = 14 + (i % 7)
      const slot = Math.floor(i / 7) % 24
      const start = `2026-12-${pad(day)} ${pad(8 + Math.floor(slot / 2))}:${slot % 2 ? '30' : '00'}:00`
      const end = `2026-12-${pad(day)} ${pad(8 + Math.floor((slot + 1) / 2))}:${(slot + 1) % 2 ? '30' : '00'}:00`
      return { id: `l${i + 1}`, ownerId: 'u-demo', startTime: start, endTime: end, progress: `日志 ${i + 1}` }
    }),
  )
}

/** n daily habits under way since the month began. */
export function seedHabits(service, n) {
  service.store.seed(
    '/habit/habit/',
    Array.from({ length: n }, (_, i) =>
      dailyHabit(`h${i + 1}`, `习惯 ${i + 1}`, {
        orderNo: pad(i + 1, 4),
        description: '',
        icon: '🌅',
        iconType: 'emoji',
        color: '#FF9800',
        templateId: '',
      }),
    ),
  )
}

/** n learning series, none started. */
export function seedSeries(service, n) {
  service.store.seed(
    '/learning/learningSeries/',
    Array.from({ length: n }, (_, i) => ({
      id: `s${i + 1}`,
      title: `系列 ${i + 1}`,
      category: 'COURSE',
      description: '',
      orderNo: pad(i + 1, 4),
    })),
  )
}

/** Each kind: how to seed it, its page, and the selector of one drawn record. */
export const HEAVY_KINDS = [
  { kind: 'favourites', seed: seedFavorites, hash: '/learning/favorite', record: '.favorite-card' },
  { kind: 'anniversaries', seed: seedAnniversaries, hash: '/anniversary/anniversary', record: '.anniversary-card' },
  { kind: 'goals', seed: seedGoals, hash: '/goal/goal', record: '.goal-page__table .el-table__row' },
  { kind: 'habits of the day', seed: seedHabits, hash: '/habit/habitList', record: '.habit-card' },
  { kind: 'habits by status', seed: seedHabits, hash: '/habit/habitAllList', record: '.habit-all-card' },
  { kind: 'learning series', seed: seedSeries, hash: '/learning/learningSeries', record: '.learning-series-card' },
  { kind: 'week logs', seed: seedWeekLogs, hash: '/assistive/logList', record: '.fc-timegrid-event-harness' },
]

/* global window, document, requestAnimationFrame, MutationObserver */
// In the page from its first script: a count of the frames drawn, and the frame in which the first
// element of each watched selector entered the document.
export function watchFirstFrames(selectors) {
  window.__frames = 0
  window.__firstFrame = {}
  const count = () => {
    window.__frames += 1
    requestAnimationFrame(count)
  }
  requestAnimationFrame(count)
  new MutationObserver(() => {
    for (const selector of selectors)
      if (!(selector in window.__firstFrame) && document.querySelector(selector))
        window.__firstFrame[selector] = window.__frames
  }).observe(document, { childList: true, subtree: true })
}
