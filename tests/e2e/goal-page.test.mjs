// The goal page against the stand-in on a fixed clock (2025-06-15): the form's checks, the status
// commands with their questions, and adding existing tasks when the service refuses one.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
beforeEach(() => h.service.reset())

const NOW = '2025-06-15 09:00:00'
const GOAL = '/goal/goal/'

// The page before its table shows (a failed first load shows no table).
const openGoalPage = () =>
  h.openPage('/goal/goal', { signedIn: true, clock: NOW, viewport: { width: 1200, height: 800 }, ready: '.goal-page' })

async function openGoals() {
  const opened = await openGoalPage()
  await opened.page.waitForSelector('.goal-page__table')
  return opened
}

const text = async (locator) => (await locator.textContent()).trim()
const rowOf = (page, name) => page.locator('.goal-page__table .el-table__row', { hasText: name })

async function pickDate(page, placeholder, day) {
  const input = page.locator(`.goal-form-dialog input[placeholder="${placeholder}"]`)
  await input.fill(day)
  await input.press('Enter')
}

async function answerBox(page, { button }) {
  const box = page.locator('.el-message-box:visible', {
    has: page.locator('.el-message-box__btns button', { hasText: button }),
  })
  await box.waitFor()
  const text = (await box.locator('.el-message-box__message').textContent()).trim()
  const title = (await box.locator('.el-message-box__title').textContent()).trim()
  await box.locator('.el-message-box__btns button', { hasText: button }).click()
  await page.locator('.el-message-box', { hasText: text }).waitFor({ state: 'hidden' })
  return { title, text }
}

test('the form refuses a name of nothing or of blanks and an end before the start, then creates the goal', async () => {
  const { page, errors, toasts } = await openGoals()
  await page.click('.goal-page__create')
  await page.locator('.goal-form-dialog').waitFor()
  // the service's defaults span from today to the month's last day
  const dayIn = (placeholder) => page.inputValue(`.goal-form-dialog input[placeholder="${placeholder}"]`)
  await waitUntil(async () => (await dayIn('选择目标周期开始日期')) === '2025-06-15')
  assert.equal(await dayIn('选择目标周期结束日期'), '2025-06-30')

  // nothing, spaces, full-width spaces and tabs are all no name
  const name = page.locator('.goal-form-dialog input[placeholder="这段时间里想达成的一件事"]')
  for (const blank of ['', '   ', '\u3000\u3000', '\t \t']) {
    await name.fill(blank)
    await page.click('.goal-form-save')
    await page.waitForSelector('.goal-form-dialog .el-form-item__error')
    const problems = await page.locator('.goal-form-dialog .el-form-item__error').allTextContents()
    assert.deepEqual(
      problems.map((t) => t.trim()),
      ['【名称】不能为空'],
      JSON.stringify(blank),
    )
  }
  assert.deepEqual(h.service.calls('POST', `/pro${GOAL}*`), [])

  await name.fill('跑完半程马拉松')
  await pickDate(page, '选择目标周期结束日期', '2025-06-14')
  await page.click('.goal-form-save')
  await toasts.waitFor('【结束时间】不能早于开始时间', { type: 'error' })
  assert.deepEqual(h.service.calls('POST', `/pro${GOAL}*`), [])

  // an end on the start day is accepted
  await pickDate(page, '选择目标周期结束日期', '2025-06-15')
  await page.click('.goal-form-save')
  await toasts.waitFor('创建成功')
  const [sent] = h.service.calls('POST', `/pro${GOAL}*`)
  assert.equal(sent.body.name, '跑完半程马拉松')
  assert.equal(sent.body.startTime, '2025-06-15 00:00:00')
  assert.equal(sent.body.endTime, '2025-06-15 00:00:00')
  await rowOf(page, '跑完半程马拉松').waitFor()
  assert.equal((await page.textContent('.goal-page__count')).trim(), '1 个目标')
  assert.equal((await rowOf(page, '跑完半程马拉松').locator('.goal-page__remaining').textContent()).trim(), '1 天')
  assert.deepEqual(errors, [])
  await page.close()
})

test('标记达成 asks first and moves the goal under 已结束 with no remaining days; reopening an ended span offers the form', async () => {
  const user = h.service.signIn('demo')
  const goals = h.service.records.type(GOAL)
  goals.insert(
    {
      id: 'g1',
      name: '读完一本书',
      startTime: '2025-06-01 00:00:00',
      endTime: '2025-06-30 00:00:00',
      status: 'IN_PROGRESS',
    },
    user,
    { keepId: true },
  )
  goals.insert(
    {
      id: 'g2',
      name: '五月打卡',
      startTime: '2025-05-01 00:00:00',
      endTime: '2025-05-31 00:00:00',
      status: 'ABANDONED',
    },
    user,
    { keepId: true },
  )
  const { page, errors, toasts } = await openGoals()
  await rowOf(page, '读完一本书').waitFor()
  assert.equal((await rowOf(page, '读完一本书').locator('.goal-page__remaining').textContent()).trim(), '16 天')

  await rowOf(page, '读完一本书').locator('.goal-page__more').click()
  await page.locator('.goal-command-ACHIEVED:visible').click()
  const asked = await answerBox(page, { button: '确定' })
  assert.deepEqual(asked, { title: '提示', text: '确定把「读完一本书」标记为已达成吗？' })
  await toasts.waitFor('操作成功')
  await waitUntil(async () => (await page.textContent('.goal-page__count')).trim() === '0 个目标')

  await page.locator('.goal-page__filter label', { hasText: '已结束' }).click()
  await rowOf(page, '读完一本书').waitFor()
  assert.equal((await page.textContent('.goal-page__count')).trim(), '2 个目标')
  assert.equal((await rowOf(page, '读完一本书').locator('.goal-tag').textContent()).trim(), '已达成')
  assert.equal((await rowOf(page, '读完一本书').locator('.goal-page__remaining').textContent()).trim(), '—')

  // a settled goal offers only 重新开启 and 删除
  await rowOf(page, '五月打卡').locator('.goal-page__more').click()
  const menu = page.locator('.el-dropdown-menu:visible')
  await menu.waitFor()
  assert.deepEqual(
    (await menu.locator('.el-dropdown-menu__item').allTextContents()).map((t) => t.trim()),
    ['重新开启', '删除'],
  )
  // the service refuses to reopen a goal whose span has ended
  h.expectRefusal({ method: 'PUT', path: `/pro${GOAL}:id/changeStatus`, status: 400 })
  await menu.locator('.goal-command-IN_PROGRESS').click()
  assert.equal(
    (await answerBox(page, { button: '重新开启' })).text,
    '确定重新开启「五月打卡」吗？若目标周期已结束，需先调整目标周期。',
  )
  const second = await answerBox(page, { button: '去调整' })
  assert.deepEqual(second, { title: '目标周期已结束', text: '是否现在调整目标周期？' })
  await page.locator('.goal-form-dialog .el-dialog__title', { hasText: '编辑目标' }).waitFor()
  assert.equal(await page.inputValue('.goal-form-dialog input[placeholder="这段时间里想达成的一件事"]'), '五月打卡')
  assert.deepEqual(errors, [])
  await page.close()
})

test('纳入所选 of three tasks of which the service refuses one reports the partial acceptance', async () => {
  const user = h.service.signIn('demo')
  h.service.seedTasks(
    user,
    [
      { id: 't1', name: '买跑鞋' },
      { id: 't2', name: '制定训练表' },
      { id: 't3', name: '报名比赛' },
    ],
    {
      goals: [
        { id: 'g1', name: '跑完半马', startTime: '2025-06-01 00:00:00', endTime: '2025-09-30 00:00:00' },
        { id: 'g2', name: '别的目标', startTime: '2025-06-01 00:00:00', endTime: '2025-09-30 00:00:00' },
      ],
    },
  )
  const { page, errors, toasts } = await openGoals()
  await rowOf(page, '跑完半马').locator('.goal-page__view').click()
  await page.locator('.goal-detail__tasks').waitFor()
  assert.equal((await page.textContent('.goal-detail__tasks .el-table__empty-text')).trim(), '还没有归属任务')

  await page.click('.goal-detail__pick')
  const picker = page.locator('.goal-task-picker')
  await picker.locator('.el-table__row').nth(2).waitFor()
  const [query] = h.service.requests('/pro/personaltask/task/assignableToGoal')
  assert.equal(query.query.pageNum, '1')
  assert.equal(query.query.pageSize, '10')

  // nothing selected yet
  await picker.locator('.goal-task-picker__assign').click()
  await toasts.waitFor('请先选择要纳入的任务', { type: 'warning' })

  for (const checkbox of await picker.locator('.el-table__body .el-checkbox').all()) await checkbox.click()
  // meanwhile another device put one of them into another goal
  h.service.records.type('/personaltask/task/').update('t2', { goalId: 'g2' }, user)
  await picker.locator('.goal-task-picker__assign').click()
  await toasts.waitFor('已纳入 2 条，1 条被拒绝', { type: 'warning' })
  const [assign] = h.service.requests('/pro/personaltask/task/batchAssignGoal')
  assert.equal(assign.query.goalId, 'g1')
  assert.deepEqual([...assign.body].sort(), ['t1', 't2', 't3'])

  // the detail reloads with the two accepted tasks
  await waitUntil(async () => (await page.locator('.goal-detail__tasks .el-table__row').count()) === 2)
  assert.deepEqual(
    (await page.locator('.goal-detail__tasks .el-table__row td:first-child').allTextContents())
      .map((t) => t.trim())
      .sort(),
    ['买跑鞋', '报名比赛'],
  )

  // 移出 asks, takes the task out of the goal and reloads the detail
  await page
    .locator('.goal-detail__tasks .el-table__row', { hasText: '买跑鞋' })
    .locator('.goal-detail__take-out')
    .click()
  assert.deepEqual(await answerBox(page, { button: '移出' }), { title: '提示', text: '确定把「买跑鞋」移出本目标吗？' })
  await toasts.waitFor('已移出目标')
  await waitUntil(async () => (await page.locator('.goal-detail__tasks .el-table__row').count()) === 1)
  assert.equal(h.service.records.type('/personaltask/task/').get('t1', user).goalId, '')
  // one message per action: the page's own text, not the service's "操作成功" beside it
  assert.deepEqual(await toasts.texts(), ['请先选择要纳入的任务', '已纳入 2 条，1 条被拒绝', '已移出目标'])
  assert.deepEqual(errors, [])
  await page.close()
})

test('a failed load offers 重试; deleting a goal asks first and leaves its tasks without a goal', async () => {
  const user = h.service.signIn('demo')
  h.service.seedTasks(user, [{ id: 't1', name: '买跑鞋', goalId: 'g1' }], {
    goals: [{ id: 'g1', name: '跑完半马', startTime: '2025-06-01 00:00:00', endTime: '2025-09-30 00:00:00' }],
  })
  h.service.fault({ method: 'GET', path: `/pro${GOAL}list`, status: 500, times: 1 })
  const { page, errors, toasts } = await openGoalPage()
  await page.locator('.goal-page__failed', { hasText: '目标列表加载失败' }).waitFor()
  await page.click('.goal-page__retry')
  await rowOf(page, '跑完半马').waitFor()
  assert.equal(await text(rowOf(page, '跑完半马').locator('.goal-page__tasks')), '0/1')

  await rowOf(page, '跑完半马').locator('.goal-page__more').click()
  await page.locator('.goal-command-delete:visible').click()
  const asked = await answerBox(page, { button: '删除' })
  assert.equal(asked.text, '确定删除「跑完半马」吗？它名下的任务会保留，只是不再归属任何目标。')
  await toasts.waitFor('删除成功')
  await page.locator('.goal-page__table .el-table__empty-text', { hasText: '还没有目标' }).waitFor()
  assert.equal(h.service.records.type('/personaltask/task/').get('t1', user).goalId, '')
  assert.deepEqual(errors, [])
  await page.close()
})
