// Loading is not emptiness: with the first answer held back, a chart card and the domain lists
// say that they are loading (a mask reading 加载中…) and never their empty text; once the answer
// comes they show their content, or their empty text when there is nothing.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { holdAnswers, waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ resetEach: true, closePages: true })

const NOW = '2025-06-15 10:00:00'

/** Opens `hash` with the answers matching `pattern` held; answers the page and the hold. */
async function openHeld(hash, pattern) {
  let hold
  const opened = await h.openPage(hash, {
    signedIn: true,
    clock: NOW,
    beforeOpen: async (page) => {
      hold = await holdAnswers(page, pattern)
    },
  })
  await waitUntil(() => hold.held() >= 1, { message: `the page never asked ${pattern}` })
  return { ...opened, hold }
}

const textOf = async (locator) => ((await locator.textContent()) || '').replace(/\s+/g, ' ').trim()

test('an analytics chart card shows a loading mask until its answer, then its chart, or 加载失败 with 重试 when the answer failed', async () => {
  const { page, errors, hold } = await openHeld('/ops/dashboard', '**/ops/dashboard/{trend,sessionDurationTrend}*')
  const dau = page.locator('[data-card="DAU趋势"]')
  const sessions = page.locator('[data-card="平均会话时长趋势"]')
  for (const card of [dau, sessions]) {
    await card.locator('[data-empty-state="loading"] .el-loading-mask').waitFor()
    assert.match(await textOf(card), /加载中…/)
    assert.doesNotMatch(await textOf(card), /暂无数据/)
  }

  // the trend fails once, the sessions come from the service
  let trendFailed = false
  hold.release((route) => {
    if (trendFailed || !new URL(route.request().url()).pathname.endsWith('/dashboard/trend')) return route.continue()
    trendFailed = true
    return route.fulfill({ status: 500, contentType: 'application/json', body: '{}' })
  })
  const failed = dau.locator('[data-empty-state="failed"]')
  await failed.waitFor()
  assert.equal(await failed.getByRole('button', { name: '重试' }).count(), 1)
  assert.doesNotMatch(await textOf(dau), /暂无数据/)
  assert.equal(await dau.locator('[data-empty-state="loading"]').count(), 0)
  await sessions.scrollIntoViewIfNeeded() // a chart is made once it is seen
  await sessions.locator('canvas').first().waitFor()
  assert.equal(await sessions.locator('[data-empty-state]').count(), 0)
  // 重试 asks again, and the chart is drawn from the answer
  await failed.getByRole('button', { name: '重试' }).click()
  await dau.scrollIntoViewIfNeeded()
  await dau.locator('canvas').first().waitFor()
  assert.equal(await dau.locator('[data-empty-state]').count(), 0)
  assert.deepEqual(errors, [])
})

/** The empty state is a loading mask that reads 加载中…. */
const maskedLoading = async (state) =>
  (await state.locator('.el-loading-mask').count()) === 1 && (await textOf(state)) === '加载中…'

const LISTS = [
  {
    name: 'the goal list',
    hash: '/goal/goal',
    pattern: '**/goal/goal/list*',
    loading: async (page) =>
      (await textOf(page.locator('.goal-page__table .el-table__empty-text'))) === '加载中…' &&
      (await page.locator('.goal-page__table .el-loading-mask').count()) === 1,
    empty: async (page) => (await textOf(page.locator('.goal-page__table .el-table__empty-text'))) === '还没有目标',
    emptyText: '还没有目标',
  },
  {
    name: 'the learning series',
    hash: '/learning/learningSeries',
    pattern: '**/learning/learningSeries/list*',
    loading: (page) => maskedLoading(page.locator('.learning-series__grid [data-empty-state="loading"]')),
    empty: async (page) =>
      (await textOf(page.locator('.learning-series__grid [data-empty-state="empty"]'))) === '暂无学习系列，快去创建吧',
    emptyText: '暂无学习系列',
  },
  {
    name: 'the habits of the day',
    hash: '/habit/habitList',
    pattern: '**/habit/habit/aggregate*',
    loading: (page) => maskedLoading(page.locator('.habit-empty[data-empty-state="loading"]')),
    empty: async (page) =>
      (await textOf(page.locator('.habit-empty[data-empty-state="empty"]'))) === '暂无习惯，快去创建吧',
    emptyText: '暂无习惯',
  },
]

for (const list of LISTS) {
  test(`${list.name} says it is loading until its first answer, and that it is empty only after it`, async () => {
    const { page, errors, hold } = await openHeld(list.hash, list.pattern)
    await waitUntil(() => list.loading(page), { message: 'the waiting list did not say it is loading' })
    assert.doesNotMatch(await textOf(page.locator('body')), new RegExp(list.emptyText))
    hold.release()
    await waitUntil(() => list.empty(page), { message: 'the answered empty list did not say so' })
    assert.deepEqual(errors, [])
  })
}
