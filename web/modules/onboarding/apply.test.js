import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import {
  buildFeatureMapFromDisabled,
  buildLayoutFromPortletCodes,
  createFirstItem,
  fetchTemplateLayout,
  findTemplateLayout,
  indexPortletCatalog,
  parseTemplateLayout,
} from './apply.js'

const counter = () => {
  let n = 0
  return () => `id${++n}`
}

describe('layout from card codes', () => {
  const catalog = [
    {
      code: 'TodayFocusPortlet',
      name: '今日专注',
      width: 4,
      height: 6,
      paramList: [{ name: 'n', code: 'c', value: 'v', extra: 1 }],
    },
    { code: 'notice', name: '公告', width: 30, height: -1 },
    { name: '无编码' },
  ]

  it('indexes the catalog by normalised code and skips entries without one', () => {
    expect([...indexPortletCatalog(catalog).keys()]).toEqual(['todayfocus', 'notice'])
  })

  it('puts two default cards in a row and starts a third row below the tallest', () => {
    const layout = buildLayoutFromPortletCodes(
      ['logstatisticday', 'logstatisticweek', 'logstatisticmonth'],
      [],
      counter(),
    )
    expect(layout.map(({ x, y, w, h, i }) => [x, y, w, h, i])).toEqual([
      [0, 0, 6, 8, 'id1'],
      [6, 0, 6, 8, 'id2'],
      [0, 8, 6, 8, 'id3'],
    ])
    expect(layout[0].config).toEqual({ name: 'logstatisticday', code: 'logstatisticday', paramList: [] })
  })

  it('takes size, name, stored code and parameters from the catalog, clamped', () => {
    const layout = buildLayoutFromPortletCodes([' todayfocus ', '', 'notice', 'unknownCard'], catalog, counter())
    expect(layout.map(({ x, y, w, h }) => [x, y, w, h])).toEqual([
      [0, 0, 4, 6],
      [0, 6, 12, 8],
      [0, 14, 6, 8],
    ])
    expect(layout[0].config).toEqual({
      name: '今日专注',
      code: 'TodayFocusPortlet',
      paramList: [{ name: 'n', code: 'c', value: 'v' }],
    })
    expect(layout[2].config.name).toBe('unknownCard')
  })
})

describe('template layouts', () => {
  it.each([
    ['not JSON', '{', null],
    ['not a list', '{"a":1}', null],
    ['an empty list', '[]', null],
    ['nothing usable', '[1, {"config": "x"}, {"config": {"code": "  "}}]', null],
  ])('%s gives nothing', (_n, text, expected) => {
    expect(parseTemplateLayout(text)).toBe(expected)
  })

  it('keeps repeated ids apart, repairs coordinates and sizes, drops bad elements', () => {
    const text = JSON.stringify([
      {
        i: ' a ',
        x: 2.6,
        y: -3,
        w: 1,
        h: 99,
        config: { code: 'notice', paramList: [{ name: 'n', code: 'c', value: 'v', x: 1 }] },
      },
      { i: 'a', x: 'x', y: 4, config: { code: 'favorite', name: '收藏' } },
      { x: 1, config: { code: 'todayfocus' } },
      'junk',
      { i: 'b', config: {} },
    ])
    expect(parseTemplateLayout(text)).toEqual([
      {
        x: 3,
        y: 0,
        w: 2,
        h: 12,
        i: 'a',
        config: { name: 'notice', code: 'notice', paramList: [{ name: 'n', code: 'c', value: 'v' }] },
      },
      { x: 0, y: 4, w: 6, h: 8, i: 'a-1', config: { name: '收藏', code: 'favorite', paramList: [] } },
      { x: 1, y: 0, w: 6, h: 8, i: 'tpl-2', config: { name: 'todayfocus', code: 'todayfocus', paramList: [] } },
    ])
  })

  const layoutText = JSON.stringify([{ i: 'x', x: 0, y: 0, w: 6, h: 8, config: { code: 'notice' } }])
  it.each([
    ['an active template', [{ code: ' manager ', status: 'NORMAL', config: layoutText }], true],
    ['no status counts as active', [{ code: 'manager', config: layoutText }], true],
    ['a stopped one is skipped', [{ code: 'manager', status: ' stop ', config: layoutText }], false],
    ['a disabled one is skipped', [{ code: 'manager', status: 'DISABLED', config: layoutText }], false],
    ['another code', [{ code: 'habit', config: layoutText }], false],
  ])('%s', (_n, rows, found) => {
    expect(findTemplateLayout(rows, 'manager') !== null).toBe(found)
  })

  it('reads the rows of a page answer, a bare list, and gives nothing on failure', async () => {
    const rows = [{ code: 'tavik', config: layoutText }]
    expect(await fetchTemplateLayout({ page: async () => ({ data: { records: rows } }) }, 'tavik')).toHaveLength(1)
    expect(await fetchTemplateLayout({ list: async () => ({ data: rows }) }, 'tavik')).toHaveLength(1)
    expect(await fetchTemplateLayout({ page: async () => Promise.reject(new Error('x')) }, 'tavik')).toBeNull()
  })
})

describe('feature map of an identity', () => {
  it('switches off exactly the disabled codes', () => {
    expect(buildFeatureMapFromDisabled(['goal'], ['task', 'goal', 'habit'])).toEqual({
      task: true,
      goal: false,
      habit: true,
    })
  })
})

describe('first item', () => {
  beforeEach(() => {
    vi.useFakeTimers()
    vi.setSystemTime(new Date('2026-03-07T23:30:00+08:00'))
  })
  afterEach(() => vi.useRealTimers())

  it("creates today's task in progress from today to tomorrow midnight", async () => {
    const sent = []
    const task = {
      init: async () => ({ data: { id: 'pre', priority: 'LOW' } }),
      add: async (d) => (sent.push(d), { data: {} }),
    }
    expect(await createFirstItem('task', { task }, '  写周报 ')).toEqual({ id: 'pre', name: '写周报' })
    expect(sent[0]).toEqual({
      id: 'pre',
      priority: 'LOW',
      name: '写周报',
      status: 'IN_PROGRESS',
      plannedDuration: 0.5,
      startTime: '2026-03-07 00:00:00',
      endTime: '2026-03-08 00:00:00',
    })
  })

  it("names a course by its title and takes the answer's id and title", async () => {
    const learning = { add: async (d) => ({ data: { id: 's1', title: `${d.title}!` } }) }
    expect(await createFirstItem('learning', { learning }, '摄影')).toEqual({ id: 's1', name: '摄影!' })
  })

  it.each([
    ['an empty name', 'goal', { goal: { add: async () => ({}) } }, ' ', '名称为空'],
    ['no task object', 'task', {}, 'a', '任务接口未就绪'],
    ['no habit object', 'habit', {}, 'a', 'habit 接口未就绪'],
    ['no identifier', 'goal', { goal: { add: async () => ({ data: {} }) } }, 'a', 'goal 创建未返回标识'],
    ['a refusal', 'habit', { habit: { add: async () => Promise.reject(new Error('refused')) } }, 'a', 'refused'],
  ])('fails on %s', async (_n, kind, apis, name, message) => {
    await expect(createFirstItem(kind, apis, name)).rejects.toThrow(message)
  })
})
