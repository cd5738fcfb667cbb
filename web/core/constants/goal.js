export const GOAL_PAGE_PATH = '/goal/goal'
export const GOAL_MENU_COMPONENT_PREFIX = 'goal/view/goal/'

export const GOAL_STATUS = Object.freeze({
  IN_PROGRESS: 'IN_PROGRESS',
  ACHIEVED: 'ACHIEVED',
  EXPIRED: 'EXPIRED',
  ABANDONED: 'ABANDONED',
})

export const GOAL_STATUS_LABEL = Object.freeze({
  IN_PROGRESS: '进行中',
  ACHIEVED: '已达成',
  EXPIRED: '已过期',
  ABANDONED: '已放弃',
})

export const GOAL_STATUS_CLASS = Object.freeze({
  IN_PROGRESS: 'is-active',
  ACHIEVED: 'is-done',
  EXPIRED: 'is-expired',
  ABANDONED: 'is-abandoned',
})

export const GOAL_SETTLED_STATUS = Object.freeze(['ACHIEVED', 'EXPIRED', 'ABANDONED'])

export const GOAL_FILTER_OPTIONS = Object.freeze([
  { label: '进行中', value: 'IN_PROGRESS' },
  { label: '已结束', value: 'SETTLED' },
])

export function isGoalSettled(status) {
  return GOAL_SETTLED_STATUS.includes(status)
}

export function goalStatusLabel(status) {
  return Object.hasOwn(GOAL_STATUS_LABEL, status) ? GOAL_STATUS_LABEL[status] : ''
}
