// Every dialog of the demo's personal menus saved as a user would (see write-walk.mjs), with the
// steps of the pages that are not generated lists: a task's reminder, a favourite's remark, a goal
// made and saved again, a habit paused and resumed.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { act, menuGroup, openDemoWalk, walkPages } from '../lib/write-walk.mjs'
import { waitPageSettled } from '../lib/menu-walk.mjs'

const h = useHarness({ closePages: true })
const box = (page) => page.locator('.el-message-box:visible')

const OWN_STEPS = {
  '/taskList': async (walk, { title }) => {
    const { page } = walk
    // the demo's all-day task, reminded the day before at 09:00: its reminders saved as they are
    await page.locator('.task-row:visible .task-row__name', { hasText: '交房租' }).first().click()
    const layer = page.locator('.task-floating-layer')
    await act(walk, title, '提醒（全天任务）', async () => {
      await page.locator('[data-row="提醒"]:visible').first().click()
      await layer.getByRole('button', { name: '提前1天', pressed: true }).waitFor()
      await layer.getByRole('button', { name: '确定' }).click()
    })
    await page.keyboard.press('Escape')
  },
  '/learning/favorite': async (walk, { title }) => {
    const { page } = walk
    await act(walk, title, '备注', async () => {
      await page.locator('.favorite-card__remark-edit:visible').first().click()
      await box(page).locator('textarea').fill('反复出错的地方')
      await box(page).locator('.el-message-box__btns .el-button--primary').click()
    })
  },
  '/goal/goal': async (walk, { title }) => {
    const { page } = walk
    const form = page.locator('.el-dialog:visible').filter({ has: page.locator('.goal-form-save') })
    await act(walk, title, '新建目标', async () => {
      await page.locator('.goal-page__create:visible').click()
      await form.locator('input').first().fill('读完 4 本书')
      await form.locator('.goal-form-save').click()
      await form.waitFor({ state: 'hidden' })
    })
    await waitPageSettled(walk.session, title)
    await act(walk, title, '编辑（不改动保存）', async () => {
      await page.locator('.goal-page__edit:visible').first().click()
      await form.locator('.goal-form-save').click()
      await form.waitFor({ state: 'hidden' })
    })
  },
  '/habit/habitAllList': async (walk, { title }) => {
    const { page } = walk
    const card = page.locator('.habit-all-card:visible').first()
    const name = await card.locator('.habit-all-card__name').innerText()
    await act(walk, title, '暂停', async () => {
      await card.locator('.habit-all-card__PAUSED').click()
      await box(page).locator('.el-message-box__btns .el-button--primary').click()
    })
    await page.locator('.habit-all__tabs .el-tabs__item', { hasText: '暂停中' }).click()
    const paused = page.locator('.habit-all-card:visible').filter({ hasText: name })
    await act(walk, title, '恢复', async () => {
      await paused.locator('.habit-all-card__ACTIVE').click()
      await box(page).locator('.el-message-box__btns .el-button--primary').click()
    })
  },
}

for (const [group, prefixes] of [
  ['task and time-log', ['/taskList', '/assistive/', '/personaltask/', '/weekPlan/', '/taskPlanning/', '/tool/']],
  ['habit, goal, learning and review', ['/habit/', '/goal/', '/learning/', '/review/', '/dailyNote/', '/anniversary/']],
  ['settings and statistics', ['/mconfig/', '/statistic/', '/ops/', '/contentextraction/']],
]) {
  test(`the ${group} pages take every write their dialogs and row actions send`, async () => {
    const walk = await walkPages(await openDemoWalk(h), menuGroup(...prefixes), OWN_STEPS)
    assert.deepEqual(walk.problems, [], walk.done.join('\n'))
    assert.deepEqual(walk.errors, [])
  })
}
