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
