// Pages kept alive in the real program: the tab bar keeps every page opened, but only the most
// recently shown pages stay alive; a page dropped beyond that bound loads afresh from the service
// when its tab is shown again, and a page within the bound comes back as it was left.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { launch, waitUntil, programPath, signInOnDesktop, mainPageReady } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'
import { livePageLimit, menuPagePaths, pageFigures, showPage } from '../lib/menu-walk.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
// each page is a chunk of its own, loaded and drawn for the first time: generous on a busy machine
const PAGE_WAIT = { timeout: 120000 }

test('the tab bar keeps every page but only the most recent ones alive; a dropped page reloads', async () => {
  service.seedDemo()
  const limit = livePageLimit()
  // list pages of the administration menu, two more than the bound
  const pages = menuPagePaths()
    .filter((p) => p.startsWith('/system/'))
    .slice(0, limit + 2)
  assert.equal(pages.length, limit + 2)
  const user = service.signIn('demo')
  const app = await launch({ binary: programPath, env: { ORVELA_SERVICE_URL: service.url } })
  try {
    const { session } = app
    await mainPageReady(session)
    await signInOnDesktop(session, user, PAGE_WAIT)
    const tabsAtStart = (await pageFigures(session, PAGE_WAIT.timeout)).tabs

    // What the first page asks the service for its own records when it is drawn.
    const entity = pages[0].split('/').pop()
    const ownRequests = () => service.requests('/pro/').filter((r) => r.path.includes(`/${entity}/`))
    service.clearLog()
    assert.equal((await showPage(session, pages[0], PAGE_WAIT)).fresh, true)
    await waitUntil(() => ownRequests().length > 0, {
      message: 'waiting for the first page to load its list',
      ...PAGE_WAIT,
    })
    for (const page of pages.slice(1)) assert.equal((await showPage(session, page, PAGE_WAIT)).fresh, true, page)

    const figures = await pageFigures(session, PAGE_WAIT.timeout)
    assert.equal(figures.tabs, tabsAtStart + pages.length)
    assert.equal(figures.livePages, limit)

    // A page among the most recent comes back as it was left, without asking the service again.
    const recent = pages[pages.length - 2]
    assert.deepEqual(await showPage(session, recent, { byTab: true, ...PAGE_WAIT }), { fresh: false, mark: recent })

    // The first page was dropped: its tab draws it afresh, which asks the service for its list again.
    service.clearLog()
    assert.equal((await showPage(session, pages[0], { byTab: true, ...PAGE_WAIT })).fresh, true)
    await waitUntil(() => ownRequests().length > 0, {
      message: 'waiting for the reopened page to load its list again',
      ...PAGE_WAIT,
    })
    const after = await pageFigures(session, PAGE_WAIT.timeout)
    assert.equal(after.tabs, tabsAtStart + pages.length)
    assert.equal(after.livePages, limit)
  } finally {
    await app.stop()
  }
})
