import { describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { catchAllRoute } from './menus.js'
import { NOT_THERE_YET, openPageLink } from './pageLinks.js'

const Page = { render: () => null }
function routerWith(paths) {
  return createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/404', name: 'NoFind', component: Page },
      { path: '/habit', component: Page, children: paths.map((path) => ({ path, component: Page })) },
      catchAllRoute,
    ],
  })
}

describe('links to pages that may not be there', () => {
  it.each([
    ['a page of the routes opens', ['habitList'], '/habit/habitList', true],
    ['a page with its query opens', ['habitList'], { path: '/habit/habitList', query: { id: 'h1' } }, true],
    ['a page the menus do not give says so', [], '/habit/habitList', false],
    ['a level without a page of its own says so', [], '/nowhere/else', false],
  ])('%s', async (_name, paths, target, opens) => {
    const router = routerWith(paths)
    const push = vi.spyOn(router, 'push')
    const say = vi.fn()
    expect(openPageLink(router, target, say)).toBe(opens)
    expect(push).toHaveBeenCalledTimes(opens ? 1 : 0)
    expect(say.mock.calls).toEqual(opens ? [] : [[NOT_THERE_YET]])
  })
})
