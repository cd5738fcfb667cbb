import { describe, it, expect } from 'vitest'
import {
  ALL_FEATURE_CODES,
  filterFeatureMenuRouters,
  isFeatureCodeEnabled,
  isPortletEnabled,
  normalizeFeatureList,
  normalizePortletCode,
  resolveEffectiveFeatureMap,
  resolveFeatureByPath,
  resolveFeatureByRoute,
  resolveSubFeatureByPath,
  toFeatureSaveList,
} from './features.js'

describe('feature of a path', () => {
  it.each([
    ['/assistive/task', 'task', 'task'],
    ['/assistive/taskLog', 'taskLog', 'taskLog'],
    ['/assistive/taskLogger', undefined, undefined], // a prefix must be followed by "/"
    ['/assistive/habitTemplate/list', 'habit', 'habit'],
    ['/personaltask/listByCalendar', 'task.calendar', 'task.calendar'],
    ['/personaltask/longTermTaskList', 'task', 'task.longTermTask'],
    ['/personaltask/task', 'task', 'task'],
    ['/weekPlan/index', 'task', 'task'],
    ['/taskList', 'task.taskList', 'task.taskList'],
    ['/tasklog/taskLog', 'taskLog', 'taskLog'],
    ['/tool/tomatoClock', 'tomato', 'tomato'],
    ['/statistic/x/y', 'statistic', 'statistic'],
    ['/habitual', undefined, undefined],
    ['/system/user', undefined, undefined],
    ['', undefined, undefined],
    [undefined, undefined, undefined],
  ])('%s -> menu %s, route %s', (path, menu, route) => {
    expect(resolveFeatureByPath(path)).toBe(menu)
    expect(resolveFeatureByRoute(path)).toBe(route)
  })

  it.each([
    ['/personaltask/longTermTaskList', 'task.longTermTask'],
    ['/x/longTermTaskList/', 'task.longTermTask'],
    ['/personaltask/longTermTaskListX', undefined],
    ['/personaltask', undefined],
  ])('sub-feature of %s is %s', (path, code) => {
    expect(resolveSubFeatureByPath(path)).toBe(code)
  })
})

describe('switch map', () => {
  it.each([
    [{}, 'task.calendar', true],
    [null, 'task', true],
    [{ task: false }, '', true],
    [{ task: false }, 'task.calendar', false],
    [{ 'task.calendar': false }, 'task.calendar', false],
    [{ 'task.calendar': false }, 'task', true],
    [{ 'task.calendar': false }, 'task.taskList', true],
    [{ task: true, 'task.calendar': false }, 'task.calendar', false],
    [{ a: false }, 'a.b.c', false],
    [{ 'a.b': false }, 'a.b.c', false],
    [{ task: 'NO' }, 'task', true], // only a stored false switches off
  ])('%j %s -> %s', (map, code, on) => {
    expect(isFeatureCodeEnabled(map, code)).toBe(on)
  })

  it('effective map covers every known code and the stored extras', () => {
    const map = resolveEffectiveFeatureMap({ task: false, extra: false })
    expect(Object.keys(map)).toEqual([...ALL_FEATURE_CODES, 'extra'])
    expect(map['task.reminder']).toBe(false)
    expect(map.taskLog).toBe(true)
    expect(map.extra).toBe(false)
  })

  it('normalises the service list: all on, "NO" off, unknown codes kept', () => {
    const map = normalizeFeatureList([
      { featureCode: 'habit', enabled: 'NO' },
      { featureCode: 'goal', enabled: 'YES' },
      { featureCode: 'future', enabled: 'NO' },
      { featureCode: 'review' },
      { enabled: 'NO' },
      null,
    ])
    expect(map.habit).toBe(false)
    expect(map.goal).toBe(true)
    expect(map.review).toBe(true)
    expect(map.future).toBe(false)
    expect(ALL_FEATURE_CODES.every((c) => c in map)).toBe(true)
    expect(normalizeFeatureList('not a list').task).toBe(true)
  })

  it('save list keeps catalogue order and known codes only', () => {
    expect(toFeatureSaveList({ goal: false, task: true, future: false, habit: undefined })).toEqual([
      { featureCode: 'task', enabled: 'YES' },
      { featureCode: 'habit', enabled: 'YES' },
      { featureCode: 'goal', enabled: 'NO' },
    ])
  })
})

describe('desktop cards', () => {
  it.each([
    [' todayfocusPortlet ', 'todayfocus'],
    ['LogStatisticDay', 'logstatisticday'],
    ['portletportlet', 'portlet'],
    [undefined, ''],
  ])('normalises %j to %j', (code, out) => {
    expect(normalizePortletCode(code)).toBe(out)
  })

  it.each([
    ['todayfocusPortlet', { taskLog: true, tomato: true }, true],
    ['todayfocusPortlet', { taskLog: true, tomato: false }, false],
    ['todayfocusPortlet', { taskLog: false, tomato: true }, false],
    ['todayhabit', { habit: false }, false],
    ['notice', { habit: false }, true],
  ])('%s with %j -> %s', (code, on, shown) => {
    expect(isPortletEnabled(code, (f) => on[f] !== false)).toBe(shown)
  })

  it('shows every card without a test function', () => {
    expect(isPortletEnabled('todayhabit')).toBe(true)
  })
})

describe('menu filter', () => {
  const menus = () => [
    { path: '/personaltask', children: [
      { path: 'task', name: 'task' },
      { path: 'listByCalendar', name: 'cal' },
      { path: 'longTermTaskList', name: 'long' },
    ] },
    { path: '/weekPlan', children: [{ path: 'index', name: 'week' }] },
    { path: '/taskList', component: 'personaltask/view/taskList/index' },
    { path: '/tasklog', children: [{ path: 'taskLog', name: 'log' }] },
    { path: '/anniversary', children: [
      { path: 'anniversary', name: 'anni' },
      { path: 'other', name: 'anniOther', componentPath: 'anniversary/view/anniversary/other' },
    ] },
    { path: '/goal', children: [{ path: 'goal', name: 'goal' }, { path: 'x', name: 'gx' }] },
    { path: '/system', children: [{ path: 'user', name: 'user' }] },
    { path: '/about' },
  ]
  const names = (routes) => routes.flatMap((r) => [r.name ?? r.path, ...names(r.children || [])])

  it.each([
    ['nothing off', {}, names(menus())],
    ['task off', { features: { task: false } },
      ['/tasklog', 'log', '/anniversary', 'anni', 'anniOther', '/goal', 'goal', 'gx', '/system', 'user', '/about']],
    ['calendar off', { features: { 'task.calendar': false } },
      ['/personaltask', 'task', 'long', '/weekPlan', 'week', '/taskList', '/tasklog', 'log', '/anniversary', 'anni', 'anniOther', '/goal', 'goal', 'gx', '/system', 'user', '/about']],
    ['long-term off', { features: { 'task.longTermTask': false } },
      ['/personaltask', 'task', 'cal', '/weekPlan', 'week', '/taskList', '/tasklog', 'log', '/anniversary', 'anni', 'anniOther', '/goal', 'goal', 'gx', '/system', 'user', '/about']],
    ['anniversary off', { anniversaryEnabled: false },
      ['/personaltask', 'task', 'cal', 'long', '/weekPlan', 'week', '/taskList', '/tasklog', 'log', '/goal', 'goal', 'gx', '/system', 'user', '/about']],
    ['goal off', { goalEnabled: false },
      ['/personaltask', 'task', 'cal', 'long', '/weekPlan', 'week', '/taskList', '/tasklog', 'log', '/anniversary', 'anni', 'anniOther', '/goal', 'gx', '/system', 'user', '/about']],
  ])('%s', (_label, options, expected) => {
    expect(names(filterFeatureMenuRouters(menus(), options))).toEqual(expected)
  })

  it('returns the very list when nothing is off', () => {
    const list = menus()
    expect(filterFeatureMenuRouters(list, { features: { task: true } })).toBe(list)
    expect(filterFeatureMenuRouters([], { goalEnabled: false })).toEqual([])
  })

  it('leaves the input tree untouched', () => {
    const list = menus()
    filterFeatureMenuRouters(list, { features: { task: false } })
    expect(list[0].children).toHaveLength(3)
  })
})
