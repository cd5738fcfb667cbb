import { describe, it, expect } from 'vitest'
import {
  resolveFeatureByPath,
  resolveFeatureByRoute,
  resolveFeatureByModule,
  resolveFeatureOfRoute,
  resolveSubFeatureByPath,
  isFeatureCodeEnabled,
  resolveEffectiveFeatureMap,
  normalizeFeatureList,
  toFeatureSaveList,
  normalizePortletCode,
  isPortletEnabled,
} from './rules.js'

describe('feature of a path', () => {
  it.each([
    ['/assistive/taskLog', 'taskLog', 'taskLog'],
    ['/assistive/task', 'task', 'task'],
    ['/assistive/taskLogs', undefined, undefined],
    ['/tasklog/taskLog', 'taskLog', 'taskLog'],
    ['/tool/tomatoClock', 'tomato', 'tomato'],
    ['/statistic', 'statistic', 'statistic'],
    ['/personaltask/listByCalendar', 'task.calendar', 'task.calendar'],
    ['/personaltask/longTermTaskList', 'task', 'task.longTermTask'],
    ['/personaltask/task', 'task', 'task'],
    ['/system/user', undefined, undefined],
    ['', undefined, undefined],
  ])('%s: menu %s, route %s', (path, menu, route) => {
    expect(resolveFeatureByPath(path)).toBe(menu)
    expect(resolveFeatureByRoute(path)).toBe(route)
  })

  it.each([
    ['/personaltask/longTermTaskList', 'task.longTermTask'],
    ['/x/longTermTaskList/', 'task.longTermTask'],
    ['/personaltask/task', undefined],
    [null, undefined],
  ])('sub-feature of %s is %s', (path, code) => expect(resolveSubFeatureByPath(path)).toBe(code))
})

describe('feature of a page module', () => {
  it.each([
    ['personaltask/view/taskList/collectionBox', 'task'],
    ['/personaltask/view/taskList/longTermTaskList.vue', 'task.longTermTask'],
    ['personaltask/view/taskList/listByCalendar', 'task.calendar'],
    ['tasklog/view/taskLog/list', 'taskLog'],
    ['dailyNote/view/note/list', 'dailyNote'],
    ['review/view/review/list', 'review'],
    ['tool/view/tomatoClock/index', 'tomato'],
    ['tool/view/other/index', undefined],
    ['system/view/user/list', undefined],
    ['#', undefined],
    ['##', undefined],
    ['', undefined],
    [null, undefined],
  ])('%s is %s', (modulePath, code) => expect(resolveFeatureByModule(modulePath)).toBe(code))

  it('an opened route is judged by the module its menu named, else by its path', () => {
    expect(
      resolveFeatureOfRoute({
        path: '/taskPlanning/collectionBox',
        meta: { modulePath: 'personaltask/view/taskList/collectionBox' },
      }),
    ).toBe('task')
    expect(resolveFeatureOfRoute({ path: '/personaltask/longTermTaskList', meta: {} })).toBe('task.longTermTask')
    expect(resolveFeatureOfRoute({ path: '/system/user', meta: { modulePath: 'system/view/user/list' } })).toBe(
      undefined,
    )
    expect(resolveFeatureOfRoute(null)).toBe(undefined)
  })
})

describe('feature switches', () => {
  it.each([
    [{ task: false }, 'task.calendar', false],
    [{ task: true, 'task.calendar': false }, 'task.calendar', false],
    [{ 'task.calendar': false }, 'task', true],
    [{ 'task.calendar': false }, 'task.taskList', true],
    [{ task: 'no' }, 'task', true],
    [{ goal: false }, '', true],
    [null, 'goal', true],
  ])('%j: %s is %s', (map, code, on) => expect(isFeatureCodeEnabled(map, code)).toBe(on))

  it('gives every known code and every stored key its effective value', () => {
    const effective = resolveEffectiveFeatureMap({ task: false, extra: false })
    expect(effective['task.calendar']).toBe(false)
    expect(effective.extra).toBe(false)
    expect(effective.habit).toBe(true)
  })

  it('normalises the service list and turns it back into a save list', () => {
    const map = normalizeFeatureList([
      { featureCode: 'habit', enabled: 'NO' },
      { featureCode: 'goal', enabled: 'YES' },
      { featureCode: 'future', enabled: null },
      { enabled: 'NO' },
    ])
    expect([map.habit, map.goal, map.future, map.task]).toEqual([false, true, true, true])
    const saved = toFeatureSaveList(map)
    expect(saved).toHaveLength(18)
    expect(saved.find((s) => s.featureCode === 'habit')).toEqual({ featureCode: 'habit', enabled: 'NO' })
    expect(saved.some((s) => s.featureCode === 'future')).toBe(false)
    expect(normalizeFeatureList('oops').task).toBe(true)
  })

  it.each([
    [' todayfocusPortlet ', 'todayfocus'],
    ['LogStatisticDay', 'logstatisticday'],
    [null, ''],
  ])('card code %j is %s', (code, normal) => expect(normalizePortletCode(code)).toBe(normal))

  it.each([
    ['todayfocusPortlet', { taskLog: true, tomato: false }, false],
    ['todayfocusPortlet', { taskLog: true, tomato: true }, true],
    ['todayhabit', { habit: false }, false],
    ['weather', { habit: false }, true],
  ])('card %s with %j shows %s', (code, switches, shown) => {
    expect(isPortletEnabled(code, (f) => switches[f] !== false)).toBe(shown)
  })

  it('shows every card without a test function', () => {
    expect(isPortletEnabled('todayhabit')).toBe(true)
  })
})
