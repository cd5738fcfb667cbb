// Pages whose whole face is a dialog: the dialog belongs to its page, so it leaves with the page
// when the user goes elsewhere (here through the shell's "navigate-to", as a tray item does) and
// comes back with the page's tab.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ resetEach: true })

const visibleDialogs = (page) =>
  page.$$eval('.el-dialog', (els) =>
    els
      .filter((e) => e.offsetParent !== null || e.getClientRects().length > 0)
      .map((e) => e.querySelector('.el-dialog__title')?.textContent.trim()),
  )

for (const { hash, title } of [
  { hash: '/mconfig/tavikConfig', title: '修改配置' },
  { hash: '/personaltask/quadrantBoard', title: '任务四象限' },
]) {
  test(`the "${title}" dialog leaves with its page and comes back with its tab`, async () => {
    const { page, shell, errors } = await h.newPage({ signedIn: true, shell: {}, clock: '2026-12-14 10:00:00' })
    await page.setViewportSize({ width: 1366, height: 900 })
    await page.goto(`${h.service.url}/index.html#${hash}`)
    await page.locator('.el-dialog__title', { hasText: title }).waitFor()

    await shell.emit('navigate-to', '/desktop/index')
    await page.waitForSelector('[data-page="desktop"]')
    await waitUntil(async () => (await visibleDialogs(page)).length === 0, {
      message: `${JSON.stringify(await visibleDialogs(page))} still shown over the desktop`,
    })
    // The next page is usable: nothing lies over it and nothing holds its scrolling.
    assert.equal(await page.evaluate(() => document.body.classList.contains('el-popup-parent--hidden')), false)
    const box = await page.locator('[data-page="desktop"]').boundingBox()
    assert.equal(
      await page.evaluate(
        ([x, y]) => !!document.elementFromPoint(x, y)?.closest('[data-page="desktop"]'),
        [box.x + 40, box.y + 40],
      ),
      true,
    )

    await page.click(`[data-tab-path="${hash}"]`)
    await page.locator('.el-dialog__title', { hasText: title }).waitFor()
    assert.deepEqual(await visibleDialogs(page), [title])
    assert.deepEqual(errors, [])
    await page.close()
  })
}

// The centre of a menu entry once a user could aim at it: its sub-menu done opening (the entry
// wholly inside its list, not clipped by the list's growing height) and the menu still.
function menuEntryCentre(page, path) {
  let last = ''
  return waitUntil(async () => {
    const at = await page.evaluate((entry) => {
      const item = document.querySelector(`.el-menu-item[data-menu-path="${entry}"]`)
      const own = item?.getBoundingClientRect()
      const list = item?.parentElement.getBoundingClientRect()
      if (!own?.height || own.top < list.top || own.bottom > list.bottom) return null
      return { x: own.x + own.width / 2, y: own.y + own.height / 2 }
    }, path)
    const same = at && JSON.stringify(at) === last
    last = JSON.stringify(at)
    return same && at
  })
}

// The menu stays usable while a page shown as a dialog is open: one click on another entry shows
// that entry (the click is made where a user clicks, whatever lies there).
for (const { hash, title, entry, opens } of [
  { hash: '/mconfig/tavikConfig', title: '修改配置', entry: '/mconfig/taskCategory', opens: '任务类别' },
  { hash: '/personaltask/quadrantBoard', title: '任务四象限', entry: '/personaltask/listByStatus', opens: '任务看板' },
]) {
  test(`one click on another menu entry while "${title}" is open shows that entry`, async () => {
    const { page, errors } = await h.newPage({ signedIn: true, shell: {}, clock: '2026-12-14 10:00:00' })
    await page.setViewportSize({ width: 1366, height: 900 })
    await page.goto(`${h.service.url}/index.html#/desktop/index`)
    await page.waitForSelector('[data-page="desktop"]')
    await page.goto(`${h.service.url}/index.html#${hash}`)
    await page.locator('.el-dialog__title', { hasText: title }).waitFor()

    const { x, y } = await menuEntryCentre(page, entry)
    await page.mouse.click(x, y)
    const activeTab = page.locator('.tags-view__tab.is-active')
    let shown = ''
    await waitUntil(
      async () =>
        (shown = `${(await activeTab.innerText()).trim()} ${new URL(page.url()).hash}`) === `${opens} #${entry}`,
      { timeout: 10000 },
    ).catch(() => assert.fail(`after one click on ${opens} the page shows ${shown}`))
    await waitUntil(async () => (await visibleDialogs(page)).length === 0, {
      message: `${JSON.stringify(await visibleDialogs(page))} still shown over ${opens}`,
    })
    assert.deepEqual(errors, [])
    await page.close()
  })
}

test('a dialog opened on an ordinary page does not stay over the next page, and is there again on return', async () => {
  const { page, shell, errors } = await h.newPage({ signedIn: true, shell: {}, clock: '2026-12-14 10:00:00' })
  await page.setViewportSize({ width: 1366, height: 900 })
  await page.goto(`${h.service.url}/index.html#/taskList`)
  await page.getByRole('button', { name: '搜索', exact: true }).click()
  await page.locator('.el-dialog__title', { hasText: '搜索任务' }).waitFor()
  await page.locator('.el-dialog input').fill('周报')

  // The tray starts a Pomodoro: the shell sends the window to the Pomodoro page.
  await shell.emit('navigate-to', '/tool/tomatoClock')
  await page.getByRole('button', { name: '开始', exact: true }).waitFor()
  await waitUntil(async () => (await visibleDialogs(page)).length === 0, {
    message: `${JSON.stringify(await visibleDialogs(page))} still shown over the Pomodoro page`,
  })
  assert.equal(await page.evaluate(() => document.body.classList.contains('el-popup-parent--hidden')), false)
  await page.getByRole('button', { name: '开始', exact: true }).click({ trial: true })

  await page.locator('.tags-view__tab', { hasText: '任务清单' }).click()
  await waitUntil(async () => (await visibleDialogs(page)).includes('搜索任务'))
  assert.equal(await page.locator('.el-dialog input').inputValue(), '周报')
  assert.deepEqual(errors, [])
})

// A page shown as a dialog closes its tab once its dialog's leave is over, when the user may already
// have clicked another menu entry: the clicked page stays shown with its tab, and only the dialog
// page's tab goes. The leave is held here until the clicked page is shown, then ended, as a real
// leave of 300 ms ends after a page that opens at once (a loaded machine could not click inside it).
const HOLD_LEAVE = '.dialog-fade-leave-active { animation-duration: 600s !important; }'

for (const { hash, title, how, entry, opens } of [
  {
    hash: '/personaltask/quadrantBoard',
    title: '任务四象限',
    how: '×',
    entry: '/personaltask/listByStatus',
    opens: '任务看板',
  },
  { hash: '/mconfig/tavikConfig', title: '修改配置', how: 'Esc', entry: '/mconfig/taskCategory', opens: '任务类别' },
]) {
  test(`a menu click during the leave of "${title}" closed with ${how} opens the clicked page and keeps its tab`, async () => {
    const { page, errors } = await h.newPage({ signedIn: true, shell: {}, clock: '2026-12-14 10:00:00' })
    await page.setViewportSize({ width: 1366, height: 900 })
    await page.goto(`${h.service.url}/index.html#/desktop/index`)
    await page.waitForSelector('[data-page="desktop"]')
    await page.goto(`${h.service.url}/index.html#${hash}`)
    const dialog = page.locator('.el-dialog', { has: page.locator('.el-dialog__title', { hasText: title }) })
    await dialog.waitFor()
    await page.addStyleTag({ content: HOLD_LEAVE })
    const { x, y } = await menuEntryCentre(page, entry)

    if (how === '×') await dialog.locator('.el-dialog__headerbtn').click()
    else await page.keyboard.press('Escape')
    // under way: its end is awaited from the frame that sets its final class
    const leaving = await page.waitForSelector('.dialog-fade-leave-to', { state: 'attached' })
    await page.mouse.click(x, y)

    const tabOpen = async (path) => (await page.locator(`[data-tab-path="${path}"]`).count()) > 0
    const shown = async () =>
      `${(await page.locator('.tags-view__tab.is-active').innerText()).trim()} ${new URL(page.url()).hash}`
    let seen = ''
    await waitUntil(async () => (seen = await shown()) === `${opens} #${entry}` && (await tabOpen(entry)), {
      timeout: 15000,
    }).catch(() => assert.fail(`after the click on ${opens} the page shows ${seen}`))
    assert.equal(
      await leaving.evaluate((el) => el.classList.contains('dialog-fade-leave-active')),
      true,
      `the leave of "${title}" was over before ${opens} was shown`,
    )

    // The leave ends (its element left the page with its tab, so its animation's end never comes).
    await leaving.evaluate((el) => el.dispatchEvent(new Event('animationend')))
    await waitUntil(async () => !(await tabOpen(hash)) || !(await tabOpen(entry)), {
      message: `neither tab closed after the leave of "${title}"`,
    })
    assert.deepEqual(
      { shown: await shown(), dialogTab: await tabOpen(hash), clickedTab: await tabOpen(entry) },
      { shown: `${opens} #${entry}`, dialogTab: false, clickedTab: true },
    )
    assert.deepEqual(await visibleDialogs(page), [])
    assert.deepEqual(errors, [])
    await page.close()
  })
}

// The same click while the clicked page is still being loaded: the leave ends first, with the
// dialog page still shown. Its tab goes, and the page the user asked for opens all the same.
test('a dialog page whose leave ends while the clicked page is still loading does not cancel that page', async () => {
  const board = '/personaltask/quadrantBoard'
  const entry = '/personaltask/listByStatus'
  const { page, errors } = await h.newPage({ signedIn: true, shell: {}, clock: '2026-12-14 10:00:00' })
  await page.setViewportSize({ width: 1366, height: 900 })
  let releaseChunk
  const chunkHeld = new Promise((resolve) => (releaseChunk = resolve))
  let chunkAsked = false
  await page.route(/\/listByStatus-[^/]*\.js$/, async (route) => {
    chunkAsked = true
    await chunkHeld
    await route.continue()
  })
  await page.goto(`${h.service.url}/index.html#/desktop/index`)
  await page.waitForSelector('[data-page="desktop"]')
  await page.goto(`${h.service.url}/index.html#${board}`)
  const dialog = page.locator('.el-dialog', { has: page.locator('.el-dialog__title', { hasText: '任务四象限' }) })
  await dialog.waitFor()
  await page.addStyleTag({ content: HOLD_LEAVE })
  const { x, y } = await menuEntryCentre(page, entry)

  await dialog.locator('.el-dialog__headerbtn').click()
  const leaving = await page.waitForSelector('.dialog-fade-leave-to', { state: 'attached' })
  await page.mouse.click(x, y)
  await waitUntil(() => chunkAsked, { message: '任务看板 was never asked for' })
  await leaving.evaluate((el) => el.dispatchEvent(new Event('animationend')))
  await waitUntil(async () => (await page.locator(`[data-tab-path="${board}"]`).count()) === 0, {
    message: 'the tab of 任务四象限 stayed after its leave',
  })
  releaseChunk()

  const activeTab = page.locator('.tags-view__tab.is-active')
  let shown = ''
  await waitUntil(
    async () =>
      (shown = `${(await activeTab.innerText()).trim()} ${new URL(page.url()).hash}`) === `任务看板 #${entry}` &&
      (await page.locator(`[data-tab-path="${entry}"]`).count()) > 0,
    { timeout: 15000 },
  ).catch(() => assert.fail(`after the click on 任务看板 the page shows ${shown}`))
  assert.equal(await page.locator(`[data-tab-path="${board}"]`).count(), 0)
  assert.deepEqual(errors, [])
  await page.close()
})
