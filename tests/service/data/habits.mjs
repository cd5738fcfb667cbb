// The habit templates and the demo account's habits with about a month of check-ins.
import { webRequire } from '../../lib/web-modules.mjs'

const dayjs = webRequire('dayjs')

const template = (id, category, name, over) => ({
  id,
  category,
  name,
  description: '',
  icon: '',
  iconType: 'emoji',
  color: '',
  habitDirection: 'POSITIVE',
  goalPeriod: 'DAILY',
  goalUnit: '次',
  goalTotal: 1,
  goalPerCheckin: 1,
  checkinMode: 'AUTO',
  reflectionFlag: 'NO',
  orderNo: id.slice(-2),
  ...over,
})

export const HABIT_TEMPLATES = [
  template('tpl-01', 'HEALTH', '喝水', {
    description: '每天 8 杯水',
    icon: '💧',
    goalUnit: '杯',
    goalTotal: 8,
    color: '#2196F3',
  }),
  template('tpl-02', 'HEALTH', '早睡', { description: '23 点前睡觉', icon: '🛌', color: '#3F51B5' }),
  template('tpl-03', 'SPORT', '跑步', {
    description: '每周跑 10 公里',
    icon: '🏃',
    goalPeriod: 'WEEKLY',
    goalUnit: '公里',
    goalTotal: 10,
    goalPerCheckin: 3,
    checkinMode: 'MANUAL',
    color: '#FF9800',
  }),
  template('tpl-04', 'STUDY', '阅读', {
    description: '每天读 30 分钟',
    icon: '📖',
    goalUnit: '分钟',
    goalTotal: 30,
    goalPerCheckin: 30,
    reflectionFlag: 'YES',
    color: '#9C27B0',
  }),
  template('tpl-05', 'LIFE', '整理房间', { icon: '🧹', goalPeriod: 'WEEKLY', goalTotal: 2, color: '#009688' }),
  template('tpl-06', 'QUIT', '少喝奶茶', {
    description: '每周不超过 2 杯',
    icon: '🧋',
    habitDirection: 'NEGATIVE',
    goalPeriod: 'WEEKLY',
    goalUnit: '杯',
    goalTotal: 2,
    checkinMode: 'MANUAL',
    reflectionFlag: 'YES',
    color: '#FF6B6B',
  }),
  template('tpl-07', 'QUIT', '少刷手机', {
    description: '每天不超过 2 小时',
    icon: '📱',
    habitDirection: 'NEGATIVE',
    goalUnit: '小时',
    goalTotal: 2,
    goalPerCheckin: 0.5,
    checkinMode: 'MANUAL',
    color: '#607D8B',
  }),
]

/** The demo habits, started about a month before `today`. */
export function demoHabits(today) {
  const start = dayjs(today).subtract(34, 'day').format('YYYY-MM-DD')
  const habit = (id, orderNo, name, over) => ({
    id,
    orderNo,
    name,
    description: '',
    icon: '',
    iconType: 'emoji',
    color: '',
    habitDirection: 'POSITIVE',
    goalPeriod: 'DAILY',
    goalUnit: '次',
    goalTotal: 1,
    goalPerCheckin: 1,
    checkinMode: 'AUTO',
    reflectionFlag: 'NO',
    startDate: start,
    status: 'ACTIVE',
    templateId: '',
    createTime: `${start} 08:00:00`,
    ...over,
  })
  return [
    habit('demo-h1', '01', '早起', { description: '7 点前起床', icon: '🌅', color: '#FF9800' }),
    habit('demo-h2', '02', '阅读 20 页', {
      icon: '📖',
      goalUnit: '页',
      goalTotal: 20,
      goalPerCheckin: 10,
      checkinMode: 'MANUAL',
      reflectionFlag: 'YES',
      color: '#9C27B0',
    }),
    habit('demo-h3', '03', '少喝奶茶', {
      icon: '🧋',
      habitDirection: 'NEGATIVE',
      goalUnit: '杯',
      goalTotal: 1,
      checkinMode: 'MANUAL',
      reflectionFlag: 'YES',
      color: '#FF6B6B',
    }),
    habit('demo-h4', '04', '喝水', {
      icon: '💧',
      goalUnit: '杯',
      goalTotal: 8,
      goalPerCheckin: 2,
      color: '#2196F3',
      templateId: 'tpl-01',
    }),
    habit('demo-h5', '05', '跑步', {
      icon: '🏃',
      goalPeriod: 'WEEKLY',
      goalUnit: '公里',
      goalTotal: 10,
      goalPerCheckin: 3,
      checkinMode: 'MANUAL',
      color: '#13c2c2',
    }),
    habit('demo-h6', '06', '冥想', { iconType: 'text', icon: '静', status: 'PAUSED', color: '#607D8B' }),
  ]
}

/** A month of check-ins: mostly kept, with gaps and a few slips, none today. */
export function demoCheckins(today) {
  const rows = []
  const add = (habitId, back, amount, reflection = '') => {
    const date = dayjs(today).subtract(back, 'day')
    rows.push({
      id: `demo-c-${habitId}-${back}`,
      habitId,
      checkinDate: date.format('YYYY-MM-DD'),
      amount,
      reflection,
      createTime: `${date.format('YYYY-MM-DD')} 21:${String(back % 60).padStart(2, '0')}:00`,
    })
  }
  for (let back = 1; back <= 33; back += 1) {
    if (back % 9 !== 0) add('demo-h1', back, 1)
    if (back % 4 !== 2) add('demo-h2', back, back % 3 === 0 ? 10 : 20, back % 5 === 0 ? '今天读到了很喜欢的一段' : '')
    if (back % 11 === 3) add('demo-h3', back, 2, '和朋友聚会没忍住')
    else if (back % 6 === 1) add('demo-h3', back, 1)
    add('demo-h4', back, back % 3 === 0 ? 6 : 8)
    if (back % 3 === 1) add('demo-h5', back, 4.5)
    if (back > 20 && back % 2 === 0) add('demo-h6', back, 1)
  }
  // the desktop card's stand-in record, now in the habit shape
  rows.push({
    id: 'demo-c1',
    habitId: 'demo-h1',
    checkinDate: today,
    amount: 1,
    reflection: '',
    createTime: `${today} 06:50:00`,
  })
  return rows
}
