// The desktop and its layout editor against the stand-in: cards follow the switches, a card moved
// and resized in the editor stays so after a reload, a template replaces the layout, a portlet is
// dragged in from the catalog.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, waitUntil } from '../lib/helpers.mjs'

const ROW = 30 + 16 // row height and margin of the grid
const h = useHarness({ resetEach: true })

const card = (i, code, name, x, y, w = 6, h = 8) => ({ i, x, y, w, h, config: { name, code, paramList: [] } })
const stored = () => JSON.parse(h.service.desktopLayoutOf('u-demo') || '[]')
const byId = (layout, id) => layout.find((item) => item.i === id)

async function openDesktop(layout) {
  if (layout) h.service.setDesktopLayout('u-demo', layout)
  const opened = await h.newPage({ signedIn: true, clock: '2026-03-07 10:00:00' })
  await opened.page.setViewportSize({ width: 1366, height: 900 })
  const toasts = await captureToasts(opened.page)
  await opened.page.goto(`${h.service.url}/index.html#/desktop/index`)
  await opened.page.waitForSelector('[data-page="desktop"]')
  return { ...opened, toasts }
}

async function openEditor(page) {
  await page.click('[data-user-menu]')
  await page.click('[data-user-command="desktop"]')
  // The dialog zooms in as it opens: points are read once it has settled.
  await page.waitForSelector('[data-editor-grid][data-editor-settled]')
}

/**
 * Drags with the primary button from one point to another in small steps, once the element that
 * should take the press (`grab`, a selector) is the topmost one at the starting point.
 */
async function drag(page, from, to, grab) {
  if (grab) {
    await waitUntil(
      () => page.evaluate(([x, y, sel]) => !!document.elementFromPoint(x, y)?.closest(sel), [from.x, from.y, grab]),
      { message: `${grab} is not under the pointer` },
    )
  }
  await page.mouse.move(from.x, from.y)
  await page.mouse.down()
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 8 })
  await page.mouse.move(to.x, to.y, { steps: 8 })
  // The grid follows the pointer once per frame: release only after it has drawn the last move,
  // as a hand that stops before letting go does.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))))
  await page.mouse.up()
}

test('a layout stored by another client shows its cards; a layout that does not parse shows the first empty state', async () => {
  const layout = [{ ...card('a', 'notice', '公告', 0, 0), extra: 'kept' }, card('b', 'TodayFocusPortlet', '专注', 6, 0)]
  const { page } = await openDesktop(layout)
  await waitUntil(async () => (await page.$$('[data-page="desktop"] [data-portlet]')).length === 2)
  assert.equal(await page.textContent('[data-portlet-id="b"] .portlet__title'), '专注')
  await page.waitForSelector('[data-portlet-id="b"] [data-figure="today"]')
  await page.close()

  const broken = await openDesktop('[{"i":')
  await broken.page.waitForSelector('[data-desktop-empty="none"]')
  assert.match(await broken.page.textContent('[data-desktop-empty="none"]'), /先说说你今天想推进什么/)
  await broken.page.close()
})

test('cards whose features are off are hidden, with the second empty state when none is left', async () => {
  h.routeForTest('GET', '/pro/mconfig/featureConfig/getMyConfig', () => ({
    data: [
      { featureCode: 'habit', enabled: 'NO' },
      { featureCode: 'learning', enabled: 'NO' },
    ],
  }))
  const { page } = await openDesktop([card('h', 'todayhabit', '习惯', 0, 0), card('r', 'todayreview', '复习', 6, 0)])
  await page.waitForSelector('[data-desktop-empty="hidden"]')
  assert.match(await page.textContent('[data-desktop-empty="hidden"]'), /当前无可用组件/)
  await page.close()
})

test('moving and resizing a card in the editor is saved and kept after a reload', async () => {
  const { page } = await openDesktop([card('a', 'notice', '公告', 0, 0), card('b', 'favorite', '收藏', 6, 0)])
  await openEditor(page)
  const grid = await page.locator('[data-editor-grid]').boundingBox()
  const a = await page.locator('[data-editor-grid] .vgl-item:has([data-portlet-id="a"])').boundingBox()
  const resizer = await page
    .locator('[data-editor-grid] .vgl-item:has([data-portlet-id="a"]) .vgl-item__resizer')
    .boundingBox()
  // Three rows taller.
  await drag(
    page,
    { x: resizer.x + resizer.width / 2, y: resizer.y + resizer.height / 2 },
    { x: resizer.x + resizer.width / 2, y: resizer.y + resizer.height / 2 + 3 * ROW },
    '.vgl-item__resizer',
  )
  const itemBox = (id) => page.locator(`[data-editor-grid] .vgl-item:has([data-portlet-id="${id}"])`).boundingBox()
  await waitUntil(async () => Math.round((await itemBox('a')).height) === 11 * 30 + 10 * 16, {
    message: 'the resize was not taken',
  })
  // Card b goes below card a, at the left edge.
  const b = await page.locator('[data-editor-grid] [data-portlet-id="b"] .portlet__header').boundingBox()
  await drag(
    page,
    { x: b.x + 20, y: b.y + 10 },
    { x: grid.x + 30, y: a.y + a.height + 3 * ROW + 40 },
    '[data-portlet-id="b"] .portlet__header',
  )
  await waitUntil(async () => Math.abs((await itemBox('b')).x - a.x) < 2, { message: 'the move was not taken' })
  await page.click('[data-editor-action="save"]')
  await waitUntil(() => byId(stored(), 'b')?.x === 0, { message: 'the moved card was not saved' })
  const saved = stored()
  assert.equal(byId(saved, 'a').h, 11)
  assert.equal(byId(saved, 'b').x, 0)
  assert.ok(byId(saved, 'b').y >= 11, `b below a: ${JSON.stringify(saved)}`)
  assert.deepEqual(Object.keys(byId(saved, 'a')).sort(), ['config', 'h', 'i', 'w', 'x', 'y'])

  await page.reload()
  await page.waitForSelector('[data-page="desktop"] [data-portlet-id="a"]')
  const height = (await page.locator('[data-page="desktop"] .vgl-item:has([data-portlet-id="a"])').boundingBox()).height
  assert.equal(Math.round(height), 11 * 30 + 10 * 16)
  const [boxA, boxB] = await Promise.all(
    ['a', 'b'].map((id) => page.locator(`[data-page="desktop"] [data-portlet-id="${id}"]`).boundingBox()),
  )
  assert.ok(boxB.y > boxA.y + boxA.height - 1 && Math.abs(boxB.x - boxA.x) < 2, 'the reloaded desktop keeps b under a')
  await page.close()
})

test('a template replaces the layout after a question; without one the editor warns', async () => {
  const { page, toasts } = await openDesktop([card('a', 'notice', '公告', 0, 0)])
  await openEditor(page)
  await page.click('[data-editor-action="apply"]')
  await toasts.waitFor('请先选择桌面模板', { type: 'warning' })
  await page.click('[data-template-select] .reference-field__open')
  const picker = page.locator('.el-dialog').filter({ hasText: '桌面模板选择' })
  await picker.locator('.el-table__body-wrapper tr', { hasText: '时间经营者' }).click()
  await picker.locator('.picker-confirm').click()
  await page.click('[data-editor-action="apply"]')
  await page.waitForSelector('.el-message-box:has-text("此操作将使用模板进行初始化，原配置将被替换, 是否继续?")')
  await page.click('.el-message-box__btns .el-button--primary')
  await waitUntil(async () => (await page.$$('[data-editor-grid] [data-portlet]')).length === 4)
  await page.click('[data-editor-action="save"]')
  await waitUntil(() => stored().length === 4)
  assert.deepEqual(
    stored().map((item) => item.config.code),
    ['todayfocus', 'logstatisticday', 'logstatisticweek', 'logstatisticmonth'],
  )
  await page.waitForSelector('[data-page="desktop"] [data-portlet="logstatisticmonth"]')
  await page.close()
})

test('a portlet dragged onto the grid is added; one dropped outside is not; a switched-off one cannot be dragged', async () => {
  h.routeForTest('GET', '/pro/mconfig/featureConfig/getMyConfig', () => ({
    data: [{ featureCode: 'habit', enabled: 'NO' }],
  }))
  const { page } = await openDesktop([card('a', 'notice', '公告', 0, 0), card('h', 'todayhabit', '习惯', 6, 0)])
  await openEditor(page)
  assert.match(await page.textContent('[data-catalog="todayhabit"]'), /因功能关闭隐藏/)
  assert.match(await page.textContent('[data-catalog="notice"]'), /已添加/)
  await page.click('.config-desktop__menu .el-sub-menu__title:has-text("通用")')
  await page.locator('[data-catalog="favorite"]').waitFor({ state: 'visible' })
  const grid = await page.locator('[data-editor-grid]').boundingBox()
  const source = async (code) => {
    const box = await page.locator(`[data-catalog="${code}"]`).boundingBox()
    return { x: box.x + 20, y: box.y + box.height / 2 }
  }
  // Dropped outside the grid: nothing.
  await drag(page, await source('favorite'), { x: grid.x - 5, y: grid.y + 5 })
  // The switched-off card does not move.
  await drag(page, await source('todayhabit'), { x: grid.x + grid.width - 40, y: grid.y + 40 })
  assert.equal((await page.$$('[data-editor-grid] [data-portlet]')).length, 2)
  // Dropped at the right edge: it is put where it fits.
  await drag(page, await source('favorite'), { x: grid.x + grid.width - 10, y: grid.y + 20 })
  await waitUntil(async () => (await page.$$('[data-editor-grid] [data-portlet="favorite"]')).length === 1)
  await page.click('[data-editor-action="save"]')
  await waitUntil(() => stored().length === 3)
  const added = stored().find((item) => item.config.code === 'favorite')
  assert.equal(added.w, 4)
  assert.ok(added.x + added.w <= 12)
  assert.deepEqual(added.config.paramList, [{ name: '收藏项', code: 'item', value: '[]' }])
  assert.notEqual(added.i, 'favorite')
  await page.close()
})
