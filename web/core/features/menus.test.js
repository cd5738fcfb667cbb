import { describe, it, expect } from 'vitest'
import { filterFeatureMenuRouters } from './menus.js'

describe('menu filter', () => {
  const menus = () => [
    {
      path: '/personaltask',
      children: [
        { path: 'task', name: 'task' },
        { path: 'listByCalendar', name: 'cal' },
        { path: 'longTermTaskList', name: 'long' },
      ],
    },
    { path: '/weekPlan', children: [{ path: 'index', name: 'week' }] },
    { path: '/taskList', component: 'personaltask/view/taskList/index' },
    { path: '/tasklog', children: [{ path: 'taskLog', name: 'log' }] },
    {
      path: '/anniversary',
      children: [
        { path: 'anniversary', name: 'anni' },
        { path: 'other', name: 'anniOther', componentPath: 'anniversary/view/anniversary/other' },
      ],
    },
    {
      path: '/goal',
      children: [
        { path: 'goal', name: 'goal' },
        { path: 'x', name: 'gx' },
      ],
    },
    { path: '/system', children: [{ path: 'user', name: 'user' }] },
    { path: '/about' },
  ]
  const names = (routes) => routes.flatMap((r) => [r.name ?? r.path, ...names(r.children || [])])

  it.each([
    ['nothing off', {}, names(menus())],
    [
      'task off',
      { features: { task: false } },
      ['/tasklog', 'log', '/anniversary', 'anni', 'anniOther', '/goal', 'goal', 'gx', '/system', 'user', '/about'],
    ],
    [
      'calendar off',
      { features: { 'task.calendar': false } },
      [
        '/personaltask',
        'task',
        'long',
        '/weekPlan',
        'week',
        '/taskList',
        '/tasklog',
        'log',
        '/anniversary',
        'anni',
        'anniOther',
        '/goal',
        'goal',
        'gx',
        '/system',
        'user',
        '/about',
      ],
    ],
    [
      'long-term off',
      { features: { 'task.longTermTask': false } },
      [
        '/personaltask',
        'task',
        'cal',
        '/weekPlan',
        'week',
        '/taskList',
        '/tasklog',
        'log',
        '/anniversary',
        'anni',
        'anniOther',
        '/goal',
        'goal',
        'gx',
        '/system',
        'user',
        '/about',
      ],
    ],
    [
      'anniversary off',
      { anniversaryEnabled: false },
      [
        '/personaltask',
        'task',
        'cal',
        'long',
        '/weekPlan',
        'week',
        '/taskList',
        '/tasklog',
        'log',
        '/goal',
        'goal',
        'gx',
        '/system',
        'user',
        '/about',
      ],
    ],
    [
      'goal off',
      { goalEnabled: false },
      [
        '/personaltask',
        'task',
        'cal',
        'long',
        '/weekPlan',
        'week',
        '/taskList',
        '/tasklog',
        'log',
        '/anniversary',
        'anni',
        'anniOther',
        '/goal',
        'gx',
        '/system',
        'user',
        '/about',
      ],
    ],
  ])('%s', (_label, options, expected) => {
    expect(names(filterFeatureMenuRouters(menus(), options))).toEqual(expected)
  })

  // The menu the service hands out names each page's module: a group of any path goes with the
  // switch of the pages it holds, and a page's own switch wins over its module's.
  const serverMenus = () => [
    {
      path: '/taskPlanning',
      componentPath: '#',
      children: [
        { path: 'listByTask', name: 'blank', componentPath: 'personaltask/view/taskList/listByTask' },
        { path: 'collectionBox', name: 'box', componentPath: 'personaltask/view/taskList/collectionBox' },
        { path: 'longTermTaskList', name: 'long', componentPath: 'personaltask/view/taskList/longTermTaskList' },
      ],
    },
    {
      path: '/taskList',
      componentPath: '#',
      children: [{ path: '', name: 'list', componentPath: 'personaltask/view/taskList/taskList' }],
    },
    {
      path: '/plans',
      componentPath: '#',
      children: [
        { path: 'calendar', name: 'cal', componentPath: 'personaltask/view/taskList/listByCalendar' },
        { path: 'notes', name: 'notes', componentPath: 'dailynote/view/note/list' },
      ],
    },
    {
      path: '/tool',
      componentPath: '#',
      children: [{ path: 'tomatoClock', name: 'tomato', componentPath: 'tool/view/tomatoClock/index' }],
    },
    {
      path: '/ops',
      componentPath: '#',
      children: [{ path: 'moduleUsage', name: 'usage', componentPath: 'ops/view/moduleUsage/index' }],
    },
  ]
  it.each([
    ['task off', { task: false }, ['/plans', 'notes', '/tool', 'tomato', '/ops', 'usage']],
    [
      'long-term off',
      { 'task.longTermTask': false },
      [
        '/taskPlanning',
        'blank',
        'box',
        '/taskList',
        'list',
        '/plans',
        'cal',
        'notes',
        '/tool',
        'tomato',
        '/ops',
        'usage',
      ],
    ],
    [
      'task list off',
      { 'task.taskList': false },
      ['/taskPlanning', 'blank', 'box', 'long', '/plans', 'cal', 'notes', '/tool', 'tomato', '/ops', 'usage'],
    ],
    [
      'calendar and daily notes off',
      { 'task.calendar': false, dailyNote: false },
      ['/taskPlanning', 'blank', 'box', 'long', '/taskList', 'list', '/tool', 'tomato', '/ops', 'usage'],
    ],
    [
      'tomato off',
      { tomato: false },
      ['/taskPlanning', 'blank', 'box', 'long', '/taskList', 'list', '/plans', 'cal', 'notes', '/ops', 'usage'],
    ],
  ])('by module: %s', (_label, features, expected) => {
    expect(names(filterFeatureMenuRouters(serverMenus(), { features }))).toEqual(expected)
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
