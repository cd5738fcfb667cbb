import { describe, it, expect } from 'vitest'
import { filterFeatureMenuRouters } from './features.js'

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
