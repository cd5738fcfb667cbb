// Personal settings against the stand-in: targets edited in hours and stored in minutes, a switch
// turned off takes its menu and open tab away at once, a group's children follow the group, and a
// task category added on its list is what the category select offers.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
beforeEach(() => {
  h.service.reset()
})

const open = (hash) =>
  h.openPage(hash, { signedIn: true, clock: '2026-03-07 10:00:00', viewport: { width: 1366, height: 900 } })
const settingsOf = () => h.service.personalSettings({ id: 'u-demo' })
const tabs = (page) => page.$$eval('[data-tab-path]', (els) => els.map((e) => e.dataset.tabPath))
const menus = (page) => page.$$eval('[data-menu-path]', (els) => els.map((e) => e.dataset.menuPath))

async function setHours(page, target, hours) {
  const input = page.locator(`[data-target="${target}"] input`)
  await input.fill(String(hours))
  await input.blur()
}

test('targets are edited in hours and saved in minutes; the tab closes with the dialog', async () => {
  h.service.setPersonalSettings({ workdayDailyTargetMinutes: 20 })
  const { page } = await open('/mconfig/tavikConfig')
  await page.waitForSelector('.tavik-config__dialog [data-target="workday"]')
  assert.equal(await page.inputValue('[data-target="workday"] input'), '0.0', 'a 20-minute target reads as none')
  await setHours(page, 'workday', 24)
  await setHours(page, 'holiday', 0.4)
  await setHours(page, 'weekly', 168)
  await page.click('[data-action="save"]')
  await waitUntil(() => settingsOf().weeklyTargetMinutes === 10080)
  assert.deepEqual(
    ['dailyTargetMinutes', 'workdayDailyTargetMinutes', 'holidayDailyTargetMinutes', 'learningReviewPausedFlag'].map(
      (k) => settingsOf()[k],
    ),
    [1440, 1440, 0, 'NO'],
  )
  await waitUntil(async () => !(await tabs(page)).includes('/mconfig/tavikConfig'), {
    message: 'the settings tab stayed open',
  })
  await page.close()
})

test('switching a feature off removes its menu and closes its tab at once', async () => {
  const { page } = await open('/statistic/index')
  await page.waitForSelector('[data-page="statistic"]')
  assert.ok((await menus(page)).some((p) => p.startsWith('/statistic')))
  await page.goto(`${h.service.url}/index.html#/mconfig/tavikConfig`)
  await page.waitForSelector('.tavik-config__dialog [data-switch="statistic"]')
  assert.ok((await tabs(page)).includes('/statistic/index'))
  await page.click('.tavik-config__dialog [data-switch="statistic"]')
  await page.click('[data-action="save"]')
  await waitUntil(async () => !(await menus(page)).some((p) => p.startsWith('/statistic')), {
    message: 'the statistics menu stayed',
  })
  await waitUntil(async () => !(await tabs(page)).includes('/statistic/index'), {
    message: 'the statistics tab stayed',
  })
  assert.equal(h.service.featureSwitches({ id: 'u-demo' }).statistic, false)
  await page.close()
})

test('the task switch takes every menu group of task pages with it, whatever its path', async () => {
  const { page } = await open('/taskPlanning/collectionBox')
  await page.waitForSelector('[data-menu-path="/taskPlanning/collectionBox"]')
  await page.goto(`${h.service.url}/index.html#/mconfig/tavikConfig`)
  await page.waitForSelector('.tavik-config__dialog [data-switch="task"]')
  assert.ok((await tabs(page)).includes('/taskPlanning/collectionBox'))
  await page.click('.tavik-config__dialog [data-switch="task"]')
  await page.click('[data-action="save"]')
  await waitUntil(() => h.service.featureSwitches({ id: 'u-demo' }).task === false, {
    message: 'the switch was not saved',
  })
  await waitUntil(
    async () => !(await menus(page)).some((p) => p.startsWith('/taskPlanning') || p.startsWith('/personaltask')),
    {
      message: 'a task menu stayed',
    },
  )
  await waitUntil(async () => !(await tabs(page)).includes('/taskPlanning/collectionBox'), {
    message: 'the task tab stayed',
  })
  // the other features' menus stay
  assert.ok((await menus(page)).some((p) => p.startsWith('/statistic')))
  await page.close()
})

test("a group's children hide while it is off and come back with their values", async () => {
  const { page } = await open('/mconfig/tavikConfig')
  await page.waitForSelector('.tavik-config__dialog [data-switch="task.reminder"]')
  await page.click('.tavik-config__dialog [data-switch="task.reminder"]')
  await page.click('.tavik-config__dialog [data-switch="task"]')
  await waitUntil(async () => (await page.$$('.tavik-config__child[data-feature^="task."]')).length === 0)
  await page.click('.tavik-config__dialog [data-switch="task"]')
  await waitUntil(async () => (await page.$$('.tavik-config__child[data-feature^="task."]')).length === 7)
  assert.equal(await page.isChecked('[data-switch="task.reminder"] input'), false)
  assert.equal(await page.isChecked('[data-switch="task.calendar"] input'), true)
  await page.close()
})

test('a task category added on its list is offered by the category list the select reads', async () => {
  const { page } = await open('/mconfig/taskCategory')
  await page.waitForSelector('text=新增')
  await page.click('button:has-text("新增")')
  await page.waitForSelector('.crud-form')
  const dialog = page.locator('.el-dialog', { has: page.locator('.crud-form') })
  assert.equal((await dialog.locator('.v-dialog-header').textContent()).trim(), '新增任务类别')
  assert.deepEqual(
    (await dialog.locator('.el-dialog__footer button').allTextContents()).map((t) => t.trim()),
    ['取消', '保存'],
  )
  // typing past the limit stops at 50 characters, so the service never refuses the length
  const name = page.locator('.crud-form input').first()
  await name.pressSequentially('类'.repeat(60))
  assert.equal((await name.inputValue()).length, 50)
  await name.fill('深度工作')
  await page.click('.crud-form__save')
  await waitUntil(async () => (await page.$$('td:has-text("深度工作")')).length > 0, {
    message: 'the new category is not listed',
  })
  const res = await page.evaluate(async (url) => {
    const token = JSON.parse(JSON.parse(localStorage.getItem('CorvinbaseToken')).v)
    return (await fetch(`${url}/pro/mconfig/taskCategory/list`, { headers: { 'X-Token': token } })).json()
  }, h.service.url)
  assert.deepEqual(
    res.data.map((c) => c.name),
    ['深度工作'],
  )
  await page.close()
})
