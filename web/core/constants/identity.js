// First-run identities: what each one switches off, which cards it puts on the desktop and
// how its first loop reads.

export { HOME_PATH, ONBOARDING_PATH } from './routes.js'
export const DEFAULT_IDENTITY = 'manager'
export const ALL_FEATURES_DESKTOP_TEMPLATE_CODE = 'tavik'

const step = (kind, label, placeholder, suggestions) => ({ kind, label, placeholder, suggestions })
const loop = (kind, title, actionText, doneText) => ({ kind, title, actionText, doneText })

export const IDENTITY_TEMPLATES = Object.freeze([
  {
    key: 'manager',
    name: '时间经营者',
    desc: '排计划、开番茄、逐条记账，再定期复盘',
    disabledFeatures: ['goal', 'habit', 'learning'],
    portletCodes: ['todayfocus', 'logstatisticday', 'logstatisticweek', 'logstatisticmonth'],
    desktopTemplateCode: 'manager',
    thirdStep: step('task', '写下第一件事', '或者直接写下你要做的第一件事', [
      '整理今天的待办',
      '写下今天最重要的三件事',
      '复盘这周的投入',
    ]),
    firstLoop: loop('task', '用一个番茄钟，把它做完', '开始专注', '再记录进展，就算完成了一次完整闭环'),
  },
  {
    key: 'habit',
    name: '自律养成者',
    desc: '加习惯、每天记录，看连续天数',
    disabledFeatures: ['task', 'tomato', 'review', 'goal', 'learning', 'anniversary'],
    portletCodes: ['todayhabit', 'logstatisticday', 'logstatisticweek', 'logstatisticweekdaily'],
    desktopTemplateCode: 'habit',
    thirdStep: step('habit', '加一个想养成的习惯', '或者直接写下你想坚持的事', [
      '早起',
      '运动 20 分钟',
      '睡前读 20 页',
    ]),
    firstLoop: loop('habit', '今天先记一次', '去记录', '记录后连续天数会从 1 开始累积'),
  },
  {
    key: 'learning',
    name: '学习成长者',
    desc: '管课程、记知识点，按计划复习',
    disabledFeatures: ['task', 'tomato', 'goal', 'habit', 'anniversary'],
    portletCodes: ['todayreview', 'logstatisticday', 'logstatisticweek', 'logstatisticweekdaily'],
    desktopTemplateCode: 'learning',
    thirdStep: step('learning', '加一门要学的课程', '或者直接写下课程 / 书名', [
      '日常英语口语',
      '手机摄影入门',
      '《人类简史》',
    ]),
    firstLoop: loop('learning', '先记下几个知识点', '去记录知识点', '记完点「开始学习」，明天就会排进今日复习'),
  },
  {
    key: 'growth',
    name: '成长精进者',
    desc: '定目标、拆行动项，每周回顾迭代',
    disabledFeatures: ['tomato', 'habit', 'learning'],
    portletCodes: ['logstatisticday', 'logstatisticweek', 'logstatisticmonth', 'logstatisticweekdaily'],
    desktopTemplateCode: 'growth',
    thirdStep: step('goal', '定一个本月目标', '或者直接写下你想达成的目标', [
      '跑完第一次 5 公里',
      '读完 4 本书',
      '把英语口语练到能开口',
    ]),
    firstLoop: loop('goal', '把目标拆成三步，先走第一步', '拆解行动项', '勾掉第 1 个行动项，本月就有了第一个进展'),
  },
])

/** The identity with that key, else the default one, else the first. */
export function getIdentityTemplate(key) {
  return (
    IDENTITY_TEMPLATES.find((t) => t.key === key) ||
    IDENTITY_TEMPLATES.find((t) => t.key === DEFAULT_IDENTITY) ||
    IDENTITY_TEMPLATES[0]
  )
}

export function getDesktopTemplateCode(key, allFeatures = false) {
  if (allFeatures) return ALL_FEATURES_DESKTOP_TEMPLATE_CODE
  return getIdentityTemplate(key).desktopTemplateCode || ALL_FEATURES_DESKTOP_TEMPLATE_CODE
}
