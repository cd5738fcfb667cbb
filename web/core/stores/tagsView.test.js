import { describe, it, expect, beforeEach } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { LIVE_PAGE_LIMIT, useTagsViewStore } from './tagsView.js'

const route = (path, extra = {}) => ({
  path,
  fullPath: extra.fullPath ?? path,
  name: extra.name ?? path,
  query: extra.query ?? {},
  meta: extra.meta ?? { title: `t${path}` },
})

const desk = route('/desktop/index', { name: 'config', meta: { title: '桌面', affix: true } })
const paths = (store) => store.getVisitedViews.map((v) => v.path)

let tags
beforeEach(() => {
  setActivePinia(createPinia())
  tags = useTagsViewStore()
})

function open(...routes) {
  for (const r of routes) tags.addView(r)
}

describe('tagsView store: adding', () => {
  it('appends tabs, titles them and keeps their names alive', () => {
    open(desk, route('/a'), route('/b', { meta: {} }))
    expect(paths(tags)).toEqual(['/desktop/index', '/a', '/b'])
    expect(tags.getVisitedViews.map((v) => v.title)).toEqual(['桌面', 't/a', 'no-name'])
    expect(tags.getCachedViews.sort()).toEqual(['/a', '/b', 'config'])
  })

  it('ignores routes without tabs and pages that are not kept', () => {
    open(route('/login', { meta: { noTagsView: true } }), route('/n', { meta: { noCache: true } }))
    expect(paths(tags)).toEqual(['/n'])
    expect(tags.getCachedViews).toEqual([])
  })

  it('updates a tab whose full path changed and leaves an identical one alone', () => {
    open(route('/a'))
    const first = tags.getVisitedViews[0]
    tags.addVisitedView(route('/a', { fullPath: '/a?id=2', query: { id: '2' } }))
    expect(tags.getVisitedViews).toHaveLength(1)
    expect(first.fullPath).toBe('/a?id=2')
    expect(first.query).toEqual({ id: '2' })
  })

  it('opens external tabs once, with a leading slash', () => {
    tags.addExtTab({ path: 'ext/doc', title: '文档', meta: {} })
    tags.addExtTab({ path: '/ext/doc', title: 'again', meta: {} })
    tags.addExtTab({ path: 'hidden', meta: { noTagsView: true } })
    expect(tags.getVisitedViews).toEqual([{ path: '/ext/doc', fullPath: '/ext/doc', title: '文档', meta: {} }])
  })

  it('replaces the kept-alive set only when its content changes', () => {
    open(route('/a'), route('/b'))
    const before = tags.cachedViews
    tags.addCachedView()
    expect(tags.cachedViews).toBe(before)
    tags.delView({ path: '/a' })
    expect(tags.cachedViews).not.toBe(before)
    expect(tags.getCachedViews).toEqual(['/b'])
  })
})

describe('tagsView store: closing', () => {
  beforeEach(() => open(desk, route('/a'), route('/b'), route('/c'), route('/d')))

  it.each([
    ['delAllViews', undefined, []],
    ['delAllViewsExcludeFixed', undefined, ['/desktop/index']],
    ['delOthersViews', '/c', ['/desktop/index', '/c']],
    ['delLeftViews', '/c', ['/desktop/index', '/c', '/d']],
    ['delRightViews', '/b', ['/desktop/index', '/a', '/b']],
    ['delLeftViews', '/missing', ['/desktop/index', '/a', '/b', '/c', '/d']],
    ['delRightViews', '/missing', ['/desktop/index', '/a', '/b', '/c', '/d']],
    ['delView', '/b', ['/desktop/index', '/a', '/c', '/d']],
  ])('%s(%s) leaves %j', (action, path, expected) => {
    tags[action](path ? { path } : undefined)
    expect(paths(tags)).toEqual(expected)
    expect(tags.getCachedViews.sort()).toEqual(tags.getVisitedViews.map((v) => v.name).sort())
  })

  it('drops the current page from the kept-alive set before a reload', () => {
    tags.delCachedView(route('/b'))
    expect(tags.getCachedViews).not.toContain('/b')
    expect(paths(tags)).toContain('/b')
  })
})

describe('tagsView store: feature switches', () => {
  beforeEach(() =>
    open(
      desk,
      route('/personaltask/task'),
      route('/personaltask/listByCalendar'),
      route('/tasklog/taskLog'),
      route('/habit/habit'),
    ),
  )

  it.each([
    [
      [],
      undefined,
      ['/desktop/index', '/personaltask/task', '/personaltask/listByCalendar', '/tasklog/taskLog', '/habit/habit'],
    ],
    [['task'], undefined, ['/desktop/index', '/tasklog/taskLog', '/habit/habit']],
    [['task.calendar'], undefined, ['/desktop/index', '/personaltask/task', '/tasklog/taskLog', '/habit/habit']],
    [
      new Set(['taskLog', 'habit']),
      '/habit/habit',
      ['/desktop/index', '/personaltask/task', '/personaltask/listByCalendar', '/habit/habit'],
    ],
  ])('switched off %j (keeping %s) leaves %j', (off, keep, expected) => {
    tags.pruneByDisabledFeatures(off, keep)
    expect(paths(tags)).toEqual(expected)
    expect(tags.getCachedViews).toHaveLength(expected.length)
  })
})

describe('tagsView store: updating', () => {
  it('merges route fields into the tab with the same path', () => {
    open(route('/a'))
    tags.updateVisitedView({ path: '/a', title: '新标题' })
    expect(tags.getVisitedViews[0].title).toBe('新标题')
    tags.updateVisitedView({ path: '/zzz', title: 'x' })
    expect(tags.getVisitedViews).toHaveLength(1)
  })
})

describe('tagsView store: the live-page bound', () => {
  const pages = Array.from({ length: LIVE_PAGE_LIMIT + 2 }, (_, i) => route(`/p${i}`))
  const alive = () => tags.getCachedViews.sort()
  const names = (list) => list.map((r) => r.name).sort()

  it('keeps the pages shown most recently, counted from the last shown', () => {
    open(...pages)
    expect(alive()).toEqual(names(pages.slice(2)))
    // showing an old tab again brings it back among the most recent
    open(pages[0])
    expect(alive()).toEqual(names([pages[0], ...pages.slice(3)]))
  })

  it('keeps a page holding running work outside the bound until it is done or its tab closes', () => {
    open(pages[0])
    tags.setPageBusy('/p0', true)
    open(...pages.slice(1))
    expect(alive()).toEqual(names([pages[0], ...pages.slice(2)]))
    tags.setPageBusy('/p0', false)
    expect(alive()).toEqual(names(pages.slice(2)))
    tags.setPageBusy('/p1', true)
    expect(alive()).toContain('/p1')
    tags.delView({ path: '/p1' })
    expect(alive()).not.toContain('/p1')
  })

  it('keeps view state with an open tab only, and forgets it when the page is reloaded', () => {
    open(route('/a', { fullPath: '/a?x=1' }), route('/b'))
    tags.keepViewState('/a?x=1', '/a', 'list', { pageInfo: { pageNum: 3 } })
    tags.keepViewState('/nowhere', '/n', 'list', { pageInfo: { pageNum: 2 } })
    const kept = tags.viewStateOf('/a?x=1', 'list')
    expect(kept).toEqual({ pageInfo: { pageNum: 3 } })
    kept.pageInfo.pageNum = 9 // a copy: the page's changes go through keepViewState
    expect(tags.viewStateOf('/a?x=1', 'list').pageInfo.pageNum).toBe(3)
    expect(tags.viewStateOf('/nowhere', 'list')).toBeUndefined()

    tags.delCachedView('/a')
    expect(tags.viewStateOf('/a?x=1', 'list')).toBeUndefined()

    tags.keepViewState('/b', '/b', 'entry', { text: '未发送' })
    tags.delView({ path: '/b' })
    open(route('/b'))
    expect(tags.viewStateOf('/b', 'entry')).toBeUndefined()
  })
})
