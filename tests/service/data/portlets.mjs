// The portlet catalog and desktop templates the stand-in serves: what administrators maintain and
// what the desktop, its layout editor and the first-run onboarding read.

const portlet = (code, name, category, width, height, paramList = []) => ({
  id: `p-${code}`,
  code,
  name,
  category,
  width,
  height,
  status: 'NORMAL',
  paramList,
})

export const PORTLETS = [
  portlet('todayfocus', '今日专注', 'PERSONAL', 4, 7),
  portlet('todayhabit', '今日习惯', 'PERSONAL', 4, 7),
  portlet('todayreview', '今日复习', 'PERSONAL', 4, 7),
  portlet('notice', '公告', 'COMMON', 6, 8, [{ name: '条数', code: 'size', value: '5' }]),
  portlet('favorite', '常用链接', 'COMMON', 4, 8, [{ name: '收藏项', code: 'item', value: '[]' }]),
  portlet('wechatGroup', '加入交流群', 'COMMON', 4, 10, [
    { name: '二维码URL', code: 'qrcodeUrl', value: '' },
    { name: '微信号', code: 'wxId', value: '' },
  ]),
  portlet('logstatisticday', '日统计', 'STATISTIC', 6, 12),
  portlet('logstatisticweek', '周统计', 'STATISTIC', 6, 12),
  portlet('logstatisticmonth', '月统计', 'STATISTIC', 6, 12),
  portlet('logstatisticweekdaily', '本周每日用时', 'STATISTIC', 6, 12),
]

/** The parameters of the catalog's portlets as records of their own. */
export function portletParamsOf(portlets) {
  return portlets.flatMap((p) =>
    (p.paramList || []).map((param, n) => ({
      id: `${p.id}-${param.code}`,
      portlet: p.id,
      ...param,
      orderNo: String(n + 1).padStart(2, '0'),
    })),
  )
}

const item = (i, code, name, x, y, w, h) => ({ i, x, y, w, h, config: { name, code, paramList: [] } })

/** Every feature on: the default desktop. */
export const ALL_FEATURES_LAYOUT = [
  item('t-focus', 'todayfocus', '今日专注', 0, 0, 4, 7),
  item('t-habit', 'todayhabit', '今日习惯', 4, 0, 4, 7),
  item('t-review', 'todayreview', '今日复习', 8, 0, 4, 7),
  item('t-day', 'logstatisticday', '日统计', 0, 7, 6, 12),
  item('t-week', 'logstatisticweek', '周统计', 6, 7, 6, 12),
]

/** The manager's desktop: focus and the three period cards. */
const MANAGER_LAYOUT = [
  item('m-focus', 'todayfocus', '今日专注', 0, 0, 12, 6),
  item('m-day', 'logstatisticday', '日统计', 0, 6, 4, 12),
  item('m-week', 'logstatisticweek', '周统计', 4, 6, 4, 12),
  item('m-month', 'logstatisticmonth', '月统计', 8, 6, 4, 12),
]

export const DESKTOP_TEMPLATES = [
  {
    id: 'dt-tavik',
    code: 'tavik',
    name: '默认模板',
    status: 'NORMAL',
    orderNo: '01',
    config: JSON.stringify(ALL_FEATURES_LAYOUT),
  },
  {
    id: 'dt-manager',
    code: 'manager',
    name: '时间经营者',
    status: 'NORMAL',
    orderNo: '02',
    config: JSON.stringify(MANAGER_LAYOUT),
  },
]
