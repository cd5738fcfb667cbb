// Every page of the demo menus in the program's own 1200x800 window, with the demo records: a
// table header never breaks or is cut, no column lies under a fixed column, a text cell shows at
// least a readable stretch of its text (dates and figures whole), and no pop-over or dialog
// reaches past the window's edges.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil } from '../lib/harness.mjs'
import { useHarness } from '../lib/suite.mjs'
import { MENUS } from '../service/data/menus.mjs'

const h = useHarness()
const WINDOW = { width: 1200, height: 800 }

/** The pages a user reaches from the sidebar: {path, title} of each visible leaf shown in a tab. */
function menuPages(nodes, parent = '') {
  return nodes.flatMap((node) => {
    const path = node.path.startsWith('/') ? node.path : `${parent}/${node.path}`.replace(/\/$/, '')
    if (node.meta?.hidden || node.viewType !== 'INTERNAL') return []
    if (node.children) return menuPages(node.children, path)
    return node.component === '#' ? [] : [{ path, title: node.meta.title }]
  })
}

/* global document, window, getComputedStyle */
// Runs in the page: what the visible part of the page shows that a user cannot read or reach.
// Answers {busy, problems, shape}: `busy` while a table or a loading mask is still filling,
// `shape` a summary of the tables' geometry, so a caller can wait until two looks agree.
function lookAtPage() {
  const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden'
  const problems = []
  const textOf = (el) => el.textContent.replace(/\s+/g, ' ').trim()
  // lines a text takes: the distinct tops of its text's rectangles (sort arrows left out)
  const lines = (el) => {
    const tops = new Set()
    const walker = document.createTreeWalker(el, 4)
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const range = document.createRange()
      range.selectNodeContents(node)
      for (const r of range.getClientRects()) if (r.width > 0) tops.add(Math.round(r.top))
    }
    return tops.size
  }
  const textWidth = (el) => {
    const range = document.createRange()
    range.selectNodeContents(el)
    return range.getBoundingClientRect().width
  }
  const busy =
    [...document.querySelectorAll('.el-loading-mask, .el-skeleton')].some(visible) ||
    [...document.querySelectorAll('.el-table')]
      .filter(visible)
      .some((t) => !t.querySelector('.el-table__row, .el-table__empty-block'))
  const shape = []
  for (const table of [...document.querySelectorAll('.el-table')].filter(visible)) {
    const heads = [...table.querySelectorAll('.el-table__header-wrapper th')].filter(visible)
    const fixed = heads.filter((th) => /el-table-fixed-column--(left|right)/.test(th.className))
    const labelOf = (th) => textOf(th) || '(无标题)'
    shape.push(heads.map((th) => Math.round(th.getBoundingClientRect().width)).join(','))
    const classOf = (cell) => [...cell.classList].find((c) => /^el-table_\d+_column_\d+$/.test(c))
    const columnOf = new Map()
    heads.forEach((th) => columnOf.set(classOf(th), labelOf(th)))
    for (const th of heads) {
      const cell = th.querySelector('.cell')
      if (!cell || !textOf(cell)) continue
      if (cell.scrollWidth > cell.clientWidth + 1 || lines(cell) > 1)
        problems.push(`header "${labelOf(th)}" is cut or broken`)
    }
    for (const fixedTh of fixed) {
      if (!/^(操作|)$/.test(textOf(fixedTh)) && !fixedTh.querySelector('.el-checkbox'))
        problems.push(`column "${labelOf(fixedTh)}" is fixed`)
    }
    // Scrolled as far as it goes towards a fixed column, no other column may still lie under it.
    const wrap = table.querySelector('.el-table__body-wrapper .el-scrollbar__wrap')
    const firstRow = table.querySelector('.el-table__body-wrapper .el-table__row')
    if (wrap && firstRow && wrap.scrollWidth > wrap.clientWidth + 1) {
      const bar = table.querySelector('.el-table__body-wrapper .el-scrollbar__bar.is-horizontal')
      if (!bar || !visible(bar) || getComputedStyle(bar).opacity === '0')
        problems.push('a table wider than its card shows no scroll bar')
      const before = wrap.scrollLeft
      for (const side of ['left', 'right']) {
        wrap.scrollLeft = side === 'right' ? wrap.scrollWidth : 0
        const cells = [...firstRow.children]
        const pinned = cells.filter((td) => td.classList.contains(`el-table-fixed-column--${side}`))
        for (const pin of pinned) {
          const f = pin.getBoundingClientRect()
          for (const td of cells.filter((c) => !/el-table-fixed-column--/.test(c.className))) {
            const r = td.getBoundingClientRect()
            if (Math.min(r.right, f.right) - Math.max(r.left, f.left) > 1)
              problems.push(
                `column "${columnOf.get(classOf(td))}" lies under the fixed column "${columnOf.get(classOf(pin))}"`,
              )
          }
        }
      }
      wrap.scrollLeft = before
    }
    for (const cell of table.querySelectorAll('.el-table__body-wrapper td .cell')) {
      if (!visible(cell) || cell.querySelector('button, input, a, .el-tag, .el-switch, .el-progress, img, svg'))
        continue
      const text = textOf(cell)
      if (!text || cell.scrollWidth <= cell.clientWidth + 1) continue
      const column = columnOf.get(classOf(cell.closest('td'))) || '?'
      // A date, a time or a figure is read whole; other text needs eight characters' room at least.
      const whole = /^[\d\s:./%+\-年月日时分秒（）()]+$/.test(text)
      const readable = whole ? textWidth(cell) : Math.min(textWidth(cell), 8 * 14)
      if (cell.clientWidth - 24 < readable - 1)
        problems.push(`column "${column}" shows only ${Math.round(cell.clientWidth - 24)} px of "${text.slice(0, 24)}"`)
    }
  }
  // a figure the page could not tell shows as a dash, never as the engine's word for nothing
  const words = (document.body.innerText.match(/(?<![A-Za-z])(null|NaN|undefined)(?![A-Za-z])/g) || []).join(',')
  if (words) problems.push(`shows "${words}"`)
  const overlays =
    '.el-dialog, .el-drawer, .el-message-box, .el-popover, .el-picker__popper, .el-select__popper, .el-dropdown__popper'
  for (const box of [...document.querySelectorAll(overlays)].filter(visible)) {
    const r = box.getBoundingClientRect()
    if (r.width === 0 || r.height === 0) continue
    if (r.left < -1 || r.top < -1 || r.right > window.innerWidth + 1 || r.bottom > window.innerHeight + 1) {
      const name = textOf(
        box.querySelector('.el-dialog__title, .v-dialog-header, .el-drawer__title, .el-message-box__title') || box,
      ).slice(0, 20)
      problems.push(
        `pop-over "${name}" reaches ${Math.round(r.left)},${Math.round(r.top)}-${Math.round(r.right)},${Math.round(r.bottom)} outside the window`,
      )
    }
  }
  return { busy, problems: [...new Set(problems)], shape: shape.join('|') }
}

/** Looks at the page once it has settled: no table filling, two looks a frame apart agree. */
async function settledLook(page) {
  let previous = null
  return waitUntil(
    async () => {
      await page.evaluate(
        () => new Promise((resolve) => window.requestAnimationFrame(() => window.requestAnimationFrame(resolve))),
      )
      const look = await page.evaluate(lookAtPage)
      const same =
        !look.busy && previous && previous.shape === look.shape && previous.problems.join() === look.problems.join()
      previous = look
      return same && look
    },
    { message: 'the page never settled' },
  )
}

/** A signed-in page of the demo account on the demo records at 1200x800, opened at `path`. */
async function openDemo(path) {
  h.service.reset()
  h.service.seedDemo()
  const { page, errors } = await h.newPage({ signedIn: true })
  await page.setViewportSize(WINDOW)
  await page.goto(`${h.service.url}/index.html#${path}`)
  await page.locator('.tags-view__tab.is-active').waitFor()
  return { page, errors }
}

/** Whether the element lies wholly inside the window. */
const inWindow = (locator) =>
  locator.evaluate((el) => {
    const r = el.getBoundingClientRect()
    return r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= window.innerWidth && r.bottom <= window.innerHeight
  })

test('every demo menu page fits the 1200x800 window', async () => {
  const { page, errors } = await openDemo('/desktop/index')
  const found = []
  for (const { path, title } of [{ path: '/desktop/index', title: '桌面' }, ...menuPages(MENUS)]) {
    await page.evaluate((to) => (window.location.hash = `#${to}`), path)
    const activeTab = page.locator('.tags-view__tab.is-active')
    await waitUntil(async () => (await activeTab.innerText()).trim() === title, {
      message: `${path} opened no tab "${title}"`,
    })
    const { problems } = await settledLook(page)
    found.push(...problems.map((p) => `${title} (${path}): ${p}`))
  }
  assert.deepEqual(found, [])
  assert.deepEqual(errors, [])
})

// What a page opens on a click: each stays inside the window with the part a user needs in view.
const OPENED = [
  {
    name: 'the cron editor of a new scheduled job',
    path: '/scheduler/schedulerJob',
    async open(page) {
      await page.locator('.crud-list__add').click()
      await page.locator('.el-dialog [data-action="cron-toggle"]').click()
    },
    inView: [
      '[data-cron-popover] [data-action="cron-apply"]',
      '[data-cron-preview]',
      '[data-cron-popover] .cron-field__picks .el-checkbox >> nth=9',
    ],
  },
  {
    name: 'the review editor',
    path: '/review/review',
    open: (page) => page.locator('[data-action="add"]').click(),
    inView: ['[data-role="review-editor"] [data-action="save"]'],
  },
  {
    name: 'the detail of an anniversary',
    path: '/anniversary/anniversary',
    open: (page) => page.locator('.anniversary-card').first().click(),
    inView: ['.anniversary-detail__name', '.anniversary-detail__edit'],
  },
  // the column chooser of the lists with the most columns: its last entries in the window too
  ...[
    ['用户', '/system/user'],
    ['系统日志', '/system/log'],
  ].map(([title, path]) => ({
    name: `the column chooser of ${title}`,
    path,
    open: (page) => page.locator('.data-table .columns-controller').first().click(),
    inView: ['.el-popover:visible .columns-controller__confirm', '.el-popover:visible .columns-controller__list'],
  })),
  {
    name: 'the task board, its sideways scroll bar included',
    path: '/personaltask/listByStatus',
    open: async () => {},
    inView: ['.status-board'],
  },
  {
    name: 'the personal settings',
    path: '/mconfig/tavikConfig',
    open: async () => {},
    inView: ['.tavik-config__dialog [data-action="save"]'],
  },
]

test('what the pages open stays inside the 1200x800 window', async () => {
  const found = []
  for (const { name, path, open, inView } of OPENED) {
    const { page, errors } = await openDemo(path)
    await settledLook(page)
    await open(page)
    for (const selector of inView) {
      const part = page.locator(selector).first()
      await part.waitFor()
      if (
        !(await waitUntil(() => inWindow(part), { message: `${name}: ${selector} never laid out` }).catch(() => false))
      )
        found.push(`${name}: ${selector} is out of view`)
    }
    const { problems } = await settledLook(page)
    found.push(...problems.map((p) => `${name}: ${p}`))
    assert.deepEqual(errors, [], name)
    await page.close()
  }
  assert.deepEqual(found, [])
})

test('the lists the generated list page draws carry their titles', async () => {
  for (const [path, title] of [
    ['/assistive/habitTemplate', '习惯模板列表'],
    ['/mconfig/taskCategory', '任务类别列表'],
  ]) {
    const { page, errors } = await openDemo(path)
    const heading = page.locator('.crud-list .data-table__title')
    await heading.waitFor()
    assert.equal((await heading.innerText()).trim(), title)
    assert.ok(await inWindow(heading), `${title} in view`)
    assert.deepEqual(errors, [], path)
    await page.close()
  }
})

test("the blank calendar's ‹ › stand beside its title, and the notice page's way back is a link of the page's style", async () => {
  const { page, errors } = await openDemo('/taskPlanning/listByTask')
  const middleOf = (selector) =>
    page
      .locator(selector)
      .first()
      .evaluate((el) => {
        const r = el.getBoundingClientRect()
        return { top: r.top, bottom: r.bottom, left: r.left, right: r.right }
      })
  await page.locator('.plain-task-calendar .fc-toolbar-title').waitFor()
  const title = await middleOf('.plain-task-calendar .fc-toolbar-title')
  for (const button of ['.fc-prev-button', '.fc-next-button']) {
    const box = await middleOf(`.plain-task-calendar ${button}`)
    assert.ok(box.bottom > title.top && box.top < title.bottom, `${button} lies above or below the title`)
  }
  await page.evaluate(() => (window.location.hash = '#/support/noticeViewList'))
  await page.locator('.el-table__body-wrapper tr').first().dblclick()
  const back = page.locator('[data-action="back"]')
  await back.waitFor()
  const look = await back.evaluate((el) => {
    const probe = document.createElement('span')
    probe.style.color = 'var(--el-color-primary)'
    document.body.append(probe)
    const primary = getComputedStyle(probe).color
    probe.remove()
    return { color: getComputedStyle(el).color, primary, line: getComputedStyle(el).textDecorationLine }
  })
  assert.deepEqual(look, { color: look.primary, primary: look.primary, line: 'none' })
  assert.deepEqual(errors, [])
  await page.close()
})

test('the form designer at 1200x800: each field of the canvas shows its input with room to type, and every toolbar button is in view', async () => {
  const { page, errors } = await openDemo('/entityconfig/advanceViewConfig?id=ev-add')
  await page.locator('.advance-view-config[data-loaded="true"]').waitFor()
  const canvas = page.locator('._fc-designer ._fc-m-drag')
  await canvas.locator('.el-form-item .el-input__wrapper').first().waitFor()
  const inputs = await canvas.locator('.el-form-item').evaluateAll((items) =>
    items.map((item) => {
      const box = (
        item.querySelector('.el-input__wrapper, .el-select__wrapper, .el-textarea__inner') || item
      ).getBoundingClientRect()
      return {
        label: item.querySelector('.el-form-item__label')?.textContent.trim(),
        left: box.left,
        right: box.right,
        width: box.width,
      }
    }),
  )
  assert.ok(inputs.length >= 2, "the canvas shows the view's fields")
  for (const input of inputs) {
    assert.ok(
      input.width >= 120 && input.left >= 0 && input.right <= WINDOW.width,
      `the input of "${input.label}" is ${Math.round(input.width)} px wide at ${Math.round(input.left)}-${Math.round(input.right)}`,
    )
  }
  const buttons = await page.locator('._fc-m-tools .el-button').evaluateAll((all) =>
    all.map((button) => {
      const r = button.getBoundingClientRect()
      const bar = button.closest('._fc-m-tools-r, ._fc-m-tools-l').getBoundingClientRect()
      return {
        text: button.textContent.trim(),
        inside: r.width > 0 && r.left >= bar.left - 1 && r.right <= bar.right + 1 && r.right <= window.innerWidth,
      }
    }),
  )
  assert.ok(buttons.length >= 3, 'save, preview and clear')
  assert.deepEqual(
    buttons.filter((b) => !b.inside).map((b) => b.text),
    [],
  )
  assert.deepEqual(errors, [])
  await page.close()
})
