// The planning pages with a heavy user's year: each draws a window's worth of cards or chips, and
// makes its menus, popovers, tooltips and forms when they are first used, not with the page. The
// bounds count what is in the page (elements, and the page's own components), never how long it took.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { heavyYearOnce, useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { NOW } from './heavy-fixtures.mjs'

const h = useHarness({ closePages: true })
// one heavy year for the file: the tests only read it
const seedOnce = heavyYearOnce(h)

// a card is some 60 px and a column shows about ten at 800 px: a few window's worth at most
const CARDS_PER_COLUMN = 30
// a chip is some 30 px: a list shows about twenty
const CHIPS_AT_ONCE = 60

/* global window, document, requestAnimationFrame, Node */
/** How many components of each name the page holds now inside the element `within`. */
const madeCounts = (page, within, names) =>
  page.evaluate(
    ([within, names]) => {
      const root = document.querySelector(within)
      const counts = Object.fromEntries(names.map((n) => [n, 0]))
      const seen = new Set()
      const walk = (vnode) => {
        if (!vnode || typeof vnode !== 'object' || seen.has(vnode)) return
        seen.add(vnode)
        const instance = vnode.component
        if (instance) {
          const name = instance.type.name ?? instance.type.__name
          if (name in counts && vnode.el instanceof Node && root.contains(vnode.el)) counts[name] += 1
          walk(instance.subTree)
        }
        if (Array.isArray(vnode.children)) vnode.children.forEach(walk)
        if (vnode.suspense) walk(vnode.suspense.activeBranch)
      }
      // the app's root, as the renderer keeps it on the element it was mounted in
      walk(document.querySelector('#app')._vnode)
      return counts
    },
    [within, names],
  )

const none = (names) => Object.fromEntries(names.map((n) => [n, 0]))

test('任务看板 with a heavy year: a window of cards per column, menus, popovers and forms made on first use', async () => {
  seedOnce()
  const { page, errors } = await h.openPage('/personaltask/listByStatus', {
    signedIn: true,
    viewport: { width: 1200, height: 800 },
    ready: '.status-board .windowed-list-more',
  })
  const perColumn = await page
    .locator('.status-board__column')
    .evaluateAll((columns) => columns.map((c) => c.querySelectorAll('.status-card').length))
  assert.ok(Math.max(...perColumn) > 10, `cards per column ${perColumn}`)
  assert.ok(Math.max(...perColumn) <= CARDS_PER_COLUMN, `cards per column ${perColumn}`)
  const heavy = ['ElDropdown', 'ElPopover', 'ElTooltip', 'task-add', 'task-modify', 'taskLog-add']
  assert.deepEqual(await madeCounts(page, '.status-board', heavy), none(heavy))

  // the first card's "…" makes its menu, open
  const card = page.locator('.status-card').first()
  await card.locator('.status-card__more').click()
  const items = page.locator('.el-dropdown-menu:visible .el-dropdown-menu__item')
  await items.first().waitFor()
  assert.deepEqual(await items.allTextContents(), ['记录用时', '复制任务', '删除任务'])
  assert.equal((await madeCounts(page, '.status-board', ['ElDropdown'])).ElDropdown, 1)
  await page.keyboard.press('Escape')

  // a card with subtasks lists them when its count is clicked
  const parent = page.locator('.status-card', { has: page.locator('.status-card__children') }).first()
  await parent.locator('.status-card__children').click()
  await page.locator('.el-popover:visible .el-table__row').first().waitFor()
  assert.equal((await madeCounts(page, '.status-board', ['ElPopover'])).ElPopover, 1)

  // a card's name opens the task's form, made then
  await card.locator('.status-card__name').click()
  await page.locator('.el-dialog:visible').first().waitFor()
  assert.equal((await madeCounts(page, '.status-board', ['task-modify']))['task-modify'], 1)
  assert.deepEqual(errors, [])
})

// the heavy year's unscheduled tasks, as the service lists them for the box
async function boxTasks() {
  const { token } = h.service.signIn('demo')
  const answer = await fetch(`${h.service.url}/pro/personaltask/task/getCollectionBoxList`, {
    headers: { 'X-Token': token },
  })
  return (await answer.json()).data
}

test('收集箱 with a heavy year: a window of chips, and one tooltip made when the pointer rests on a chip', async () => {
  seedOnce()
  const listed = await boxTasks()
  assert.ok(listed.length > CHIPS_AT_ONCE, `${listed.length} tasks in the box`)
  const { page, errors } = await h.openPage('/taskPlanning/collectionBox', {
    signedIn: true,
    viewport: { width: 1200, height: 800 },
    ready: '.collection-box .task-chip',
  })
  const chips = page.locator('.collection-box .task-chip')
  const drawn = await chips.count()
  assert.ok(drawn > 10 && drawn <= CHIPS_AT_ONCE, `${drawn} chips drawn at once`)
  assert.equal((await madeCounts(page, '.collection-box', ['ElTooltip'])).ElTooltip, 0)

  const third = listed[2]
  await chips.nth(2).hover()
  const tip = page.locator('.el-popper:visible', { hasText: third.name })
  await tip.waitFor()
  assert.equal((await tip.innerText()).trim(), third.code ? `${third.name} (${third.code})` : third.name)
  assert.equal((await madeCounts(page, '.collection-box', ['ElTooltip'])).ElTooltip, 1)
  assert.deepEqual(errors, [])
})

test('任务日历 with a heavy year: the forms and dialogs are made when first opened', async () => {
  seedOnce()
  const { page, errors } = await h.openPage('/personaltask/listByCalendar', {
    signedIn: true,
    viewport: { width: 1200, height: 800 },
    ready: '.task-calendar .fc-event',
  })
  const dialogs = ['task-add', 'task-modify', 'taskLog-add', 'taskSearchDialog', 'QuickAddBatchDialog']
  assert.deepEqual(await madeCounts(page, '.task-calendar', dialogs), none(dialogs))
  // the long-term list beside it draws a window of chips, and no tooltip per chip
  const chips = await page.locator('.task-calendar__panel .task-chip').count()
  assert.ok(chips <= CHIPS_AT_ONCE, `${chips} chips drawn at once`)
  assert.equal((await madeCounts(page, '.task-calendar__panel', ['ElTooltip'])).ElTooltip, 0)

  await page.locator('.task-calendar__search').click()
  await page.locator('.el-dialog:visible').first().waitFor()
  assert.equal((await madeCounts(page, '.task-calendar', ['taskSearchDialog'])).taskSearchDialog, 1)
  assert.deepEqual(errors, [])
})

// In the page from its first script, each frame before it is drawn: the week plan's table rows and
// the categories its charts were given. Kept: the first frame that had rows (with the charts'
// categories then) and the first whose charts had categories.
function watchWeekPlanFrames() {
  window.__weekFrames = { frames: 0, rowsAt: null, categoriesWithRows: null, chartsAt: null }
  const chartCategories = () => {
    const counts = []
    const seen = new Set()
    const walk = (vnode) => {
      if (!vnode || typeof vnode !== 'object' || seen.has(vnode)) return
      seen.add(vnode)
      const instance = vnode.component
      if (instance) {
        if (instance.type.name === 'Echart' && vnode.el?.closest?.('.week-plan__charts')) {
          const options = instance.props.options
          counts.push((options.xAxis?.data ?? options.series?.[0]?.data ?? []).length)
        }
        walk(instance.subTree)
      }
      if (Array.isArray(vnode.children)) vnode.children.forEach(walk)
    }
    walk(document.querySelector('#app')?._vnode)
    return counts
  }
  const frame = () => {
    const watched = window.__weekFrames
    watched.frames += 1
    if (watched.rowsAt === null && document.querySelector('.week-plan__table .el-table__row')) {
      watched.rowsAt = watched.frames
      watched.categoriesWithRows = chartCategories()
    }
    if (watched.chartsAt === null && watched.rowsAt !== null) {
      const counts = chartCategories()
      if (counts.length === 2 && counts.every((n) => n > 0)) watched.chartsAt = watched.frames
    }
    requestAnimationFrame(frame)
  }
  requestAnimationFrame(frame)
}

test('周计划: the week summary is asked with the week, and its charts are drawn after the frame that shows the tables', async () => {
  h.service.reset()
  h.service.seedDemo()
  seedOnce.forget()
  let release
  const held = new Promise((resolve) => (release = resolve))
  const summaryAsked = []
  let summaryAnswered = false
  const { page, errors } = await h.openPage('/weekPlan/index', {
    signedIn: true,
    beforeOpen: async (page) => {
      await page.addInitScript(watchWeekPlanFrames)
      page.on('request', (request) => {
        if (request.url().includes('/weekSummary')) summaryAsked.push(request.url())
      })
      page.on('requestfinished', (request) => {
        if (request.url().includes('/weekSummary')) summaryAnswered = true
      })
      // the week's list is answered only once the summary was asked and answered: the tables and
      // the summary's figures then come in one task
      await page.route(/\/listByWeek/, async (route) => {
        await held
        await route.continue()
      })
    },
  })
  await waitUntil(() => summaryAsked.length === 1, { message: 'the summary was not asked while the week was' })
  await waitUntil(() => summaryAnswered, { message: 'the summary was not answered' })
  release()
  await page.locator('.week-plan__table .el-table__row').first().waitFor()
  await waitUntil(async () => (await page.locator('.week-plan__rate').count()) === 1)
  const watched = await waitUntil(
    () => page.evaluate(() => (window.__weekFrames.chartsAt === null ? null : window.__weekFrames)),
    { message: "the charts were never given the week's categories" },
  )
  // the frame that first shows the rows shows the charts as they were (drawing them with the rows
  // froze the window for both), and a later frame has them drawn with the week's figures
  assert.deepEqual(watched.categoriesWithRows, [0, 0], JSON.stringify(watched))
  assert.ok(watched.chartsAt > watched.rowsAt, JSON.stringify(watched))
  assert.equal(summaryAsked.length, 1)
  assert.deepEqual(errors, [])
})

function watchWeekRows() {
  window.__weekRows = []
  const frame = () => {
    const count = (selector) => document.querySelectorAll(selector).length
    const drawn = [count('.week-plan__table .el-table__body .el-table__row'), count('.week-plan__extra .el-table__row')]
    const last = window.__weekRows.at(-1)
    if (drawn.some((n) => n > 0) && String(last) !== String(drawn)) window.__weekRows.push(drawn)
    requestAnimationFrame(frame)
  }
  requestAnimationFrame(frame)
}

test("周计划 with a long week: the first frame draws the rows the window shows, a later one the rest and the other records' table", async () => {
  h.service.reset()
  h.service.seedDemo()
  seedOnce.forget()
  const pad = (n) => String(n).padStart(2, '0')
  const task = (id, day, plannedDuration) => ({
    id,
    ownerId: 'u-demo',
    name: `任务 ${id}`,
    status: 'IN_PROGRESS',
    plannedDuration,
    startTime: `2026-${day} 09:00:00`,
    endTime: `2026-${day} 18:00:00`,
  })
  // 40 tasks in the week of NOW (beside the demo's), and 5 of another month logged in it
  const week = Array.from({ length: 40 }, (_, i) => task(`w${i + 1}`, `12-${pad(14 + (i % 7))}`, (i % 9) + 1))
  const other = Array.from({ length: 5 }, (_, i) => task(`o${i + 1}`, `11-${pad(2 + i)}`, 1))
  h.service.store.seed('/personaltask/task/', [...week, ...other])
  h.service.store.seed(
    '/tasklog/taskLog/',
    other.map((t, i) => ({
      id: `ol${i + 1}`,
      ownerId: 'u-demo',
      taskId: t.id,
      startTime: '2026-12-15 08:00:00',
      endTime: '2026-12-15 08:30:00',
    })),
  )
  const { page, errors } = await h.openPage('/weekPlan/index', {
    signedIn: true,
    clock: NOW,
    viewport: { width: 1200, height: 800 },
    ready: '.week-plan__table .el-table__row',
    beforeOpen: (p) => p.addInitScript(watchWeekRows),
  })
  const drawn = await waitUntil(
    () =>
      page.evaluate(() => {
        const [week, other] = window.__weekRows.at(-1) ?? [0, 0]
        return week >= 40 && other === 5 ? window.__weekRows : null
      }),
    { message: 'the whole week and the other records were never drawn' },
  )
  // below the charts a window of 800 px shows about ten rows
  const [first] = drawn
  assert.ok(first[0] > 0 && first[0] <= 16 && first[1] === 0, JSON.stringify(drawn))
  assert.deepEqual(errors, [])
})
