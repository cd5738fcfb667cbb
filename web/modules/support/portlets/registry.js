// Desktop cards by the names a layout's portlet code may use. Several names reach one card; the
// card container resolves a code to a name (exact, then by normalised code).
import { defineAsyncComponent } from 'vue'

const TodayFocus = () => import('./TodayFocusPortlet.vue')
const TodayHabit = () => import('./TodayHabitPortlet.vue')
const TodayReview = () => import('./TodayReviewPortlet.vue')
const WechatGroup = () => import('./WechatGroupPortlet.vue')

const LOADERS = {
  Favorite: () => import('./UserFavorite.vue'),
  Notice: () => import('./NoticePortlet.vue'),
  TodayFocus,
  todayFocus: TodayFocus,
  TodayFocusPortlet: TodayFocus,
  TodayHabit,
  todayHabit: TodayHabit,
  TodayHabitPortlet: TodayHabit,
  TodayReview,
  todayReview: TodayReview,
  TodayReviewPortlet: TodayReview,
  WechatGroup,
  wechatGroup: WechatGroup,
  WechatGroupPortlet: WechatGroup,
  LogStatisticDay: () => import('@/modules/statistic/view/portletList/logStatisticDay.vue'),
  LogStatisticWeek: () => import('@/modules/statistic/view/portletList/logStatisticWeek.vue'),
  LogStatisticMonth: () => import('@/modules/statistic/view/portletList/logStatisticMonth.vue'),
  LogStatisticWeekDaily: () => import('@/modules/statistic/view/portletList/logStatisticWeekDaily.vue'),
}

export const PORTLET_NAMES = Object.freeze(Object.keys(LOADERS))

const components = new Map()

/** The card component of a registered name, or null. */
export function portletComponent(name) {
  if (!Object.hasOwn(LOADERS, name)) return null
  const loader = LOADERS[name]
  if (!components.has(loader)) components.set(loader, defineAsyncComponent(loader))
  return components.get(loader)
}
