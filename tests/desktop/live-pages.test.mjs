// Pages kept alive in the real program: the tab bar keeps every page opened, but only the most
// recently shown pages stay alive; a page dropped beyond that bound loads afresh from the service
// when its tab is shown again, and a page within the bound comes back as it was left.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil, withSignedInProgram } from '../lib/desktop.mjs'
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
  await withSignedInProgram(service, user, PAGE_WAIT, async ({ session }) => {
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
  })
})

test('a running Pomodoro stays alive beyond the bound while its tab is open, with its progress', async () => {
  service.seedDemo()
  const limit = livePageLimit()
  const tomato = '/tool/tomatoClock'
  // as many other pages as the bound keeps: the Pomodoro page is the oldest one shown
  const others = menuPagePaths()
    .filter((p) => p.startsWith('/system/'))
    .slice(0, limit)
  assert.equal(others.length, limit)
  const user = service.signIn('demo')
  await withSignedInProgram(service, user, PAGE_WAIT, async ({ session }) => {
    const page = (script, args) => session.execute(script, args)
    const tomatoState = () =>
      page(`const field = document.querySelector('[data-test="progress"]')
        const box = field?.matches('textarea') ? field : field?.querySelector('textarea')
        return {
          clock: document.querySelector('[data-test="clock"]')?.textContent.trim() ?? null,
          running: !!document.querySelector('[data-test="start"]')?.disabled,
          progress: box?.value ?? null,
        }`)

    assert.equal((await showPage(session, tomato, PAGE_WAIT)).fresh, true)
    await waitUntil(() => page('return !!document.querySelector(\'[data-test="progress"]\')'), {
      message: 'waiting for the Pomodoro page',
      ...PAGE_WAIT,
    })
    await page(`const field = document.querySelector('[data-test="progress"]')
      const box = field.matches('textarea') ? field : field.querySelector('textarea')
      box.value = '写完第三节'
      box.dispatchEvent(new Event('input', { bubbles: true }))`)
    await page('document.querySelector(\'[data-test="start"]\').click()')
    await waitUntil(async () => (await tomatoState()).running, { message: 'waiting for the phase to start' })

    for (const other of others) assert.equal((await showPage(session, other, PAGE_WAIT)).fresh, true, other)
    // the bound's pages plus the running Pomodoro
    assert.equal((await pageFigures(session, PAGE_WAIT.timeout)).livePages, limit + 1)
    await session.screenshot('live-pages-tenth-page-with-pomodoro-tab')

    // its tab shows the same page instance, still counting down, with the progress typed
    assert.deepEqual(await showPage(session, tomato, { byTab: true, ...PAGE_WAIT }), { fresh: false, mark: tomato })
    const back = await waitUntil(
      async () => {
        const state = await tomatoState()
        return state.clock && state.clock !== '25:00' ? state : null
      },
      { message: 'waiting for the clock to have counted down' },
    )
    assert.equal(back.running, true)
    assert.equal(back.progress, '写完第三节')
    assert.match(back.clock, /^2[0-4]:[0-5]\d$/)
    await session.screenshot('live-pages-pomodoro-still-running')
  })
})

test('a task deleted on the board is gone from the kept calendar and quadrants when each is shown again', async () => {
  const user = service.signIn('demo')
  // a task running now: on the calendar's week, among the open quadrants and on the board, whatever
  // the day and hour the test runs at. The week grid draws only the settings' hours (07:00–23:00
  // for the demo), so the task runs from yesterday 10:00 to tomorrow 12:00: drawn in today's
  // column, and in tomorrow's when midnight (and a new week) comes before the calendar is shown.
  const localDay = (offset, time) => {
    const d = new Date()
    d.setDate(d.getDate() + offset)
    const p = (n) => String(n).padStart(2, '0')
    return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())} ${time}`
  }
  const gone = { id: 'kept-gone', name: '核对保险单据' }
  service.seedTasks(user, [
    {
      ...gone,
      status: 'IN_PROGRESS',
      priority: 'HIGH',
      startTime: localDay(-1, '10:00:00'),
      endTime: localDay(1, '12:00:00'),
    },
  ])
  await withSignedInProgram(service, user, PAGE_WAIT, async ({ session }) => {
    const page = (script, args) => session.execute(script, args)
    const present = (selector) => page('return !!document.querySelector(arguments[0])', [selector])
    const calendarEvent = () =>
      page(`return [...document.querySelectorAll('.fc-event')].some((el) => el.textContent.includes(arguments[0]))`, [
        gone.name,
      ])

    // `drawn`: an element of the page's own (a page shown as a dialog has no root element of its
    // own in the content view), marked when first shown: a page made anew would not carry the mark
    const kept = [
      {
        path: '/personaltask/listByCalendar',
        shows: calendarEvent,
        asks: '/pro/personaltask/task/listWithScope',
        drawn: '.task-calendar__calendar .fc',
      },
      {
        path: '/personaltask/quadrantBoard',
        shows: () => present(`.quadrant-card[data-id="${gone.id}"]`),
        asks: '/pro/personaltask/task/page',
        drawn: '.quadrant-board',
      },
      { path: '/personaltask/listByStatus', shows: () => present(`.status-card[data-id="${gone.id}"]`) },
    ]
    const markDrawn = (selector) =>
      page(
        `const el = document.querySelector(arguments[0])
        if (el) el.dataset.keptMark = 'first'
        return !!el`,
        [selector],
      )
    const drawnWithMark = (selector) =>
      page(`return document.querySelector(arguments[0])?.dataset.keptMark === 'first'`, [selector])
    for (const { path, shows, drawn } of kept) {
      assert.equal((await showPage(session, path, PAGE_WAIT)).fresh, true, path)
      await waitUntil(shows, { message: `waiting for ${path} to show the task`, ...PAGE_WAIT })
      if (drawn) assert.equal(await markDrawn(drawn), true, `${path} has no ${drawn}`)
    }

    // deleted on the board, through its card's menu
    await page(`document.querySelector('.status-card[data-id="${gone.id}"] .status-card__more').click()`)
    await waitUntil(
      () =>
        page(`const item = [...document.querySelectorAll('.el-dropdown-menu__item')]
          .find((el) => el.textContent.trim() === '删除任务' && el.getClientRects().length)
        item?.click()
        return !!item`),
      { message: 'waiting for the card menu' },
    )
    await waitUntil(
      () =>
        page(`const ok = document.querySelector('.el-message-box .el-button--primary')
        ok?.click()
        return !!ok`),
      { message: 'waiting for the confirmation' },
    )
    await waitUntil(() => service.calls('DELETE', `/pro/personaltask/task/${gone.id}`).length === 1, {
      message: 'waiting for the deletion',
    })
    await waitUntil(async () => !(await kept[2].shows()), { message: 'the board kept the deleted task' })
    await session.screenshot('live-pages-board-after-deletion')

    for (const { path, shows, asks, drawn } of kept.slice(0, 2)) {
      const asked = service.calls('GET', asks).length
      assert.deepEqual(await showPage(session, path, { byTab: true, ...PAGE_WAIT }), { fresh: false, mark: path })
      // the kept page asks the service again, and draws what it answers, in place: the instance
      // first drawn, not one made anew
      await waitUntil(() => service.calls('GET', asks).length > asked, {
        message: `${path} did not ask again when shown again`,
        ...PAGE_WAIT,
      })
      await waitUntil(async () => !(await shows()), { message: `${path} still shows the deleted task`, ...PAGE_WAIT })
      assert.equal(await drawnWithMark(drawn), true, `${path} was made anew, not refreshed in place`)
      await session.screenshot(`live-pages-${path.split('/').pop()}-after-deletion`)
    }
  })
})
