import { describe, it, expect, afterEach } from 'vitest'
import {
  constant,
  normalizeReflectionTemplate,
  resolveReflectionTemplateFields,
  isGoalSettled,
  goalStatusLabel,
  resolveAnniversaryIcon,
  resolveAnniversaryColors,
  resolveCategoryLabel,
  resolveStatusLabel,
  resolveRepeatTypeLabel,
  parseLeadDays,
  formatLeadDays,
  getIdentityTemplate,
  getDesktopTemplateCode,
  taskPriorityLabel,
  isDoneStatus,
  isPendingStatus,
  reminderTypeLabel,
  reminderLeadUnitLabel,
  reminderStatusLabel,
  LUNAR_DAY_OPTIONS,
  LUNAR_MONTH_OPTIONS,
  IDENTITY_TEMPLATES,
} from './index.js'
import { ALL_FEATURE_CODES, featureName } from '@/core/features/switches.js'

describe('$constant', () => {
  it('holds the three groups flat', () => {
    expect(constant).toMatchObject({
      UNAUTHORIZED: 401,
      TOKEN_KEY: 'CorvinbaseToken',
      USER_KEY: 'CorvinbaseUser',
      DEFAULT_PAGE_SIZE_ARR: [5, 10, 20, 50, 100],
      NO_ITEM_SELECTED: '-1',
      YES: 'YES',
      BUTTON_TEMPLATE_VIEW_ID: '-1',
      REMINDER_AT_TIME_DEFAULT: '09:00',
    })
    expect(constant.DATA_TYPE.ICON_PICKER).toBe('ICON')
    expect(constant.TASK_STATUS.EXPIRED).toBe('EXPIRED')
    expect(constant.COMMON_METHOD.addSingleByCopy).toEqual({ method: 'POST', path: '{id}/addSingleByCopy' })
    expect(constant.COMMON_METHOD.page).toEqual({ method: 'GET', path: 'page', query: 'params' })
    expect(constant.COMMON_METHOD.modify).toEqual({ method: 'PUT', path: '', body: 'data' })
    expect(constant.ENTRY_STYLE).toBeUndefined()
  })
})

describe('task vocabularies', () => {
  it.each([
    ['HIGH', '高'],
    ['LOW', '低'],
    ['URGENT', 'URGENT'],
    [undefined, ''],
  ])('priority %s reads %s', (code, label) => expect(taskPriorityLabel(code)).toBe(label))

  it.each([
    ['COMPLETED', true, false],
    ['PAUSED', true, false],
    ['TO_DO', false, true],
    ['IN_PROGRESS', false, false],
  ])('status %s: done %s, pending %s', (status, done, pending) => {
    expect([isDoneStatus(status), isPendingStatus(status)]).toEqual([done, pending])
  })

  it.each([
    [reminderTypeLabel, 'BEFORE_1W', '提前1周'],
    [reminderTypeLabel, 'NOPE', ''],
    [reminderLeadUnitLabel, 'HOUR', '小时'],
    [reminderStatusLabel, 'CANCELED', '已作废'],
    [reminderStatusLabel, 'toString', ''],
  ])('%o(%s) is %s', (fn, code, label) => expect(fn(code)).toBe(label))
})

describe('reflection templates', () => {
  it.each([
    [' kpt ', 'KPT'],
    ['4ls', '4LS'],
    ['Ssc', 'SSC'],
    ['other', 'GENERAL'],
    [42, 'GENERAL'],
    [null, 'GENERAL'],
  ])('%j normalises to %s', (value, code) => expect(normalizeReflectionTemplate(value)).toBe(code))

  it('hands out copies of the template fields', () => {
    const fields = resolveReflectionTemplateFields('kpt')
    expect(fields.map((f) => f.key)).toEqual(['wellDone', 'needImprove', 'lessonsLearned'])
    expect(fields[0]).toEqual({ key: 'wellDone', label: '保持（Keep）', placeholder: 'KEEP · 哪些做法值得保持？' })
    fields[0].label = 'changed'
    expect(resolveReflectionTemplateFields('KPT')[0].label).toBe('保持（Keep）')
    expect(resolveReflectionTemplateFields('4LS')).toHaveLength(4)
    expect(resolveReflectionTemplateFields(undefined)[3]).toEqual({
      key: 'reflection',
      label: '自由反思',
      placeholder: '',
    })
  })
})

describe('goals', () => {
  it.each([
    ['ACHIEVED', true, '已达成'],
    ['ABANDONED', true, '已放弃'],
    ['IN_PROGRESS', false, '进行中'],
    ['SETTLED', false, ''],
  ])('%s: settled %s, label %s', (status, settled, label) => {
    expect([isGoalSettled(status), goalStatusLabel(status)]).toEqual([settled, label])
  })
})

describe('anniversaries', () => {
  afterEach(() => document.documentElement.removeAttribute('style'))

  it.each([
    ['WEDDING', 'heart', 'Cherry'],
    ['WEDDING', '', 'Star'],
    ['WEDDING', ' Bell ', 'Bell'],
    ['BIRTHDAY', 'Rocket', 'Present'],
    ['UNKNOWN', 'unknown', 'Calendar'],
    [undefined, null, 'Calendar'],
  ])('category %s with icon %j shows %s', (category, icon, expected) => {
    expect(resolveAnniversaryIcon(category, icon)).toBe(expected)
  })

  it.each([
    [resolveCategoryLabel, '自定义', 'BIRTHDAY', '自定义'],
    [resolveCategoryLabel, '  ', 'BIRTHDAY', '生日'],
    [resolveCategoryLabel, null, 'NOPE', '其他'],
    [resolveStatusLabel, '', 'ARCHIVED', '已归档'],
    [resolveStatusLabel, undefined, 'NOPE', '启用'],
    [resolveStatusLabel, '停用', 'ACTIVE', '停用'],
    [resolveRepeatTypeLabel, '服务名', 'ONCE', '一次性'],
    [resolveRepeatTypeLabel, '服务名', 'NOPE', '服务名'],
    [resolveRepeatTypeLabel, '', 'NOPE', '每年重复'],
  ])('%o(%j, %s) is %s', (fn, name, code, expected) => expect(fn(name, code)).toBe(expected))

  it.each([
    ['7, 0,abc,-1', [7, 0]],
    ['', []],
    [null, []],
    ['3,3', [3, 3]],
  ])('parseLeadDays(%j) is %j', (text, list) => expect(parseLeadDays(text)).toEqual(list))

  it.each([
    [[7, 0, 3], '0,3,7'],
    [[], ''],
    [null, ''],
  ])('formatLeadDays(%j) is %j', (list, text) => expect(formatLeadDays(list)).toBe(text))

  it('lists only the colours that have a CSS value', () => {
    expect(resolveAnniversaryColors()).toEqual([])
    document.documentElement.style.setProperty('--color-chart-2', '#13c2c2')
    expect(resolveAnniversaryColors()).toEqual([{ label: '青', token: '--color-chart-2', value: '#13c2c2' }])
  })

  it('numbers the lunar months and days from 1', () => {
    expect(LUNAR_MONTH_OPTIONS[10]).toEqual({ label: '冬月', value: 11 })
    expect(LUNAR_DAY_OPTIONS.map((o) => o.label).slice(18, 22)).toEqual(['十九', '二十', '廿一', '廿二'])
    expect(LUNAR_DAY_OPTIONS[29]).toEqual({ label: '三十', value: 30 })
  })
})

describe('identities', () => {
  it.each([
    ['habit', false, 'habit'],
    ['growth', true, 'tavik'],
    ['nobody', false, 'manager'],
    [undefined, false, 'manager'],
  ])('desktop template of %s (all features %s) is %s', (key, all, code) => {
    expect(getDesktopTemplateCode(key, all)).toBe(code)
  })

  it('keeps the first-loop kind equal to the third-step kind', () => {
    expect(IDENTITY_TEMPLATES.map((t) => t.key)).toEqual(['manager', 'habit', 'learning', 'growth'])
    for (const t of IDENTITY_TEMPLATES) expect(t.firstLoop.kind).toBe(t.thirdStep.kind)
    expect(getIdentityTemplate('learning').thirdStep.suggestions).toContain('《人类简史》')
  })
})

describe('feature vocabulary', () => {
  it('lists each group followed by its children', () => {
    expect(ALL_FEATURE_CODES.slice(0, 10)).toEqual([
      'task',
      'task.calendar',
      'task.taskList',
      'task.attachment',
      'task.reminder',
      'task.subTask',
      'task.recurringTask',
      'task.longTermTask',
      'taskLog',
      'taskLog.attachment',
    ])
    expect(ALL_FEATURE_CODES).toHaveLength(18)
  })

  it.each([
    ['dailyNote', '日悟'],
    ['task.taskList', '任务清单'],
    ['odd', 'odd'],
  ])('%s is named %s', (code, name) => expect(featureName(code)).toBe(name))
})

describe('the CRUD template shown to pages', async () => {
  const { COMMON_METHOD: template } = await import('@/core/api/common-method.js')
  it('is the API template itself: the same operations, verbs and paths', () => {
    expect(Object.keys(constant.COMMON_METHOD)).toEqual(Object.keys(template))
    for (const [name, op] of Object.entries(template)) {
      expect(constant.COMMON_METHOD[name]).toMatchObject({ method: op.verb, path: op.path })
    }
  })
})
