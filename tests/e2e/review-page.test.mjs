// The review pages against the stand-in on a fixed clock (Sunday 2025-06-15): a new weekly review
// computes its figures by itself, templates keep typed text, reflection turns into an action
// item, an item creates its task, saving shows the row, the export writes the golden document
// and the trend dialog with one period shows no comparison.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { advanceClock, waitUntil } from '../lib/helpers.mjs'
import { exportedMarkdown, exportedReview } from './review-fixtures.mjs'
import { DICTIONARIES } from '../service/data/dictionaries.mjs'

const h = useHarness()
beforeEach(() => h.service.reset())

const NOW = '2025-06-15 20:00:00'
const REVIEW = '/pro/review/review/'

function seedWeek() {
  h.service.store.seed('/personaltask/task/', [
    { id: 't1', name: '写周报', status: 'COMPLETED', startTime: '2025-06-10 09:00:00', endTime: '2025-06-10 18:00:00' },
    { id: 't2', name: '整理', status: 'TO_DO', startTime: '2025-06-14 09:00:00', endTime: '2025-06-14 10:00:00' },
  ])
  h.service.store.seed('/tasklog/taskLog/', [
    { id: 'l1', taskId: 't1', startTime: '2025-06-10 09:00:00', endTime: '2025-06-10 11:30:00', duration: 2.5 },
  ])
}

const openList = () =>
  h.openPage('/review/review', { signedIn: true, clock: NOW, ready: '[data-page="review"] .el-table' })

async function downloadText(download) {
  const chunks = []
  for await (const chunk of await download.createReadStream()) chunks.push(chunk)
  return Buffer.concat(chunks).toString('utf8')
}

const editor = (page) => page.locator('.review-editor')
const field = (page, key) => editor(page).locator(`[data-field="${key}"]`)

test('a new weekly review: period, silent summary, templates, an item from reflection, a linked task, saving', async () => {
  seedWeek()
  const { page, errors, toasts } = await openList()
  await page.click('[data-action="add"]')
  await editor(page).waitFor()
  await waitUntil(
    async () => (await editor(page).locator('input[placeholder="请输入复盘标题"]').inputValue()) === '202524周复盘',
  )
  const times = await editor(page)
    .locator('[data-role="basic"] .el-date-editor input')
    .evaluateAll((inputs) => inputs.map((i) => i.value))
  assert.deepEqual(times, ['2025-06-09 00:00:00', '2025-06-15 23:59:59'])
  // the figures come without a click
  const stamp = editor(page).locator('[data-role="summary-stamp"]')
  await waitUntil(async () => (await stamp.textContent()).trim() !== '尚未计算')
  assert.equal((await stamp.textContent()).trim(), '计算于 2025-06-15 20:00')
  assert.equal(h.service.requests(`${REVIEW}summaryByTimeRange`).length, 1)

  // KPT → Start-Stop-Continue keeps the typed text of the second field
  await editor(page).locator('[data-role="template"] label', { hasText: 'KPT' }).click()
  await field(page, 'needImprove').locator('textarea').fill('周三会议太多')
  await editor(page).locator('[data-role="template"] label', { hasText: 'Start-Stop-Continue' }).click()
  await waitUntil(async () =>
    (await field(page, 'needImprove').locator('.el-form-item__label').textContent()).includes('停止（Stop）'),
  )
  assert.equal(await field(page, 'needImprove').locator('textarea').inputValue(), '周三会议太多')

  // an empty field makes no item; a filled one makes a STOP item
  await field(page, 'wellDone').locator('text=创建行动项').click()
  await toasts.waitFor('请先填写该栏反思内容', { type: 'warning' })
  await field(page, 'needImprove').locator('text=创建行动项').click()
  const item = editor(page).locator('[data-role="action-item"]').first()
  await waitUntil(async () => (await item.locator('textarea').inputValue()) === '周三会议太多')
  assert.equal((await item.locator('.el-select').textContent()).trim(), '停止')

  // the item creates its task
  await item.locator('button', { hasText: '建任务' }).click()
  await toasts.waitFor('已创建任务')
  await item.locator('text=任务：周三会议太多').waitFor()

  await editor(page).locator('[data-action="save"]').click()
  await toasts.waitFor('保存成功')
  const [saved] = h.service.calls('POST', REVIEW)
  assert.equal(saved.body.actionItemList[0].actionType, 'STOP')
  assert.equal(saved.body.actionItemList[0].linkType, 'TASK')
  assert.equal(saved.body.reflectionTemplate, 'SSC')
  const row = page.locator('[data-page="review"] .el-table__body-wrapper .el-table__row', { hasText: '202524周复盘' })
  await row.waitFor()
  const cells = (await row.locator('td').allTextContents()).map((t) => t.trim())
  assert.ok(cells.includes('1/2'), cells.join('|'))
  assert.ok(cells.includes('50.0%'), cells.join('|'))
  assert.deepEqual(errors, [])
  await page.close()
})

test('the summary of a new week: the learning row from the reviews of the week, the Top5 heading, task states as words in the drawer', async () => {
  seedWeek()
  h.service.store.seed('/learning/learningItem/', [
    { id: 'i1', title: '定语从句', status: 'REVIEWING' },
    { id: 'i2', title: '介词', status: 'MASTERED', masteredAt: '2025-06-12 20:00:00' },
  ])
  h.service.store.seed('/__learningReviewLog/', [
    { id: 'r1', itemId: 'i1', reviewedAt: '2025-06-10 08:00:00', quality: 4, graduated: 'NO' },
    { id: 'r2', itemId: 'i1', reviewedAt: '2025-06-11 08:00:00', quality: 4, graduated: 'NO' },
    { id: 'r3', itemId: 'i2', reviewedAt: '2025-06-12 20:00:00', quality: 5, graduated: 'YES' },
  ])
  const { page, errors } = await openList()
  await page.click('[data-action="add"]')
  const learning = editor(page).locator('[data-role="learning-figures"] .review-figure')
  await waitUntil(async () => (await learning.count()) === 3)
  const figures = await learning.evaluateAll((cells) => cells.map((c) => c.innerText.replace(/\s+/g, ' ').trim()))
  assert.deepEqual(figures, ['复习次数 3', '新掌握 1', '学习项 2'])
  await editor(page)
    .locator('[data-role="top-tasks"]', { hasText: 'Top5 任务' })
    .locator('.el-table__row', { hasText: '写周报' })
    .waitFor()

  await editor(page).locator('.review-figure', { hasText: '任务总数' }).click()
  const drawer = page.locator('.el-drawer', { hasText: '当前数据构成 · 任务总数' })
  const states = drawer.locator('.el-table__row .el-tag')
  await waitUntil(async () => (await states.count()) === 2)
  assert.deepEqual(
    (await states.allTextContents()).map((t) => t.trim()),
    ['已完成', '待办'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('the editor form: periods from the service dictionary, its two required fields, the default template at every opening, one note request per window', async () => {
  h.service.setPersonalSettings({ reflectionTemplate: 'KPT' })
  h.service.store.seed('/dailyNote/note/', [{ id: 'n1', noteDate: '2025-06-10', content: '周二的日悟' }])
  // labels only the service knows, so the select shows the dictionary and not the built-in names
  const builtIn = DICTIONARIES.ReviewPeriodType
  DICTIONARIES.ReviewPeriodType = builtIn.map((o) => ({ ...o, label: `按${o.label}` }))
  try {
    const { page, errors, toasts } = await openList()
    const title = editor(page).locator('input[placeholder="请输入复盘标题"]')
    const period = editor(page).locator('[data-role="period-type"]')
    const activeTemplate = editor(page).locator('[data-role="template"] .is-active')
    const formErrors = async () =>
      (await editor(page).locator('[data-role="basic"] .el-form-item__error').allTextContents())
        .map((t) => t.trim())
        .filter(Boolean)
    const noteQueries = () =>
      h.service
        .requests('/pro/dailyNote/note/listByRange')
        .map((r) => `${r.query.start}~${r.query.end}|${r.query.source}`)

    for (const round of [1, 2]) {
      await page.click('[data-action="add"]')
      await waitUntil(async () => (await title.inputValue()) === '202524周复盘', {
        message: `round ${round}: no title`,
      })
      await waitUntil(
        async () => (await activeTemplate.count()) === 1 && (await activeTemplate.textContent()).includes('KPT'),
        { message: `round ${round}: not the default template` },
      )
      await waitUntil(async () => (await period.textContent()).includes('按周'), {
        message: `round ${round}: not the dictionary label`,
      })
      assert.deepEqual(await formErrors(), [])
      await editor(page).locator('.review-note', { hasText: '周二的日悟' }).waitFor()
      if (round === 2) break

      // seven characters typed into the title: the window did not change, so no note request
      await title.click()
      await page.keyboard.type('一二三四五六七')
      await waitUntil(async () => (await title.inputValue()) === '202524周复盘一二三四五六七')
      await editor(page).locator('button', { hasText: '下一周期' }).click()
      await waitUntil(() => noteQueries().length >= 2)
      assert.deepEqual(noteQueries(), ['2025-06-09~2025-06-15|review', '2025-06-16~2025-06-22|review'])

      // emptied, each field says so; saving stops at the first missing piece
      await title.fill('')
      await title.blur()
      await waitUntil(async () => (await formErrors()).includes('【标题】不能为空'))
      await period.hover()
      await period.locator('.el-select__clear').click()
      await waitUntil(async () => (await formErrors()).includes('【周期类型】不能为空'))
      await editor(page).locator('[data-action="save"]').click()
      await toasts.waitFor('请输入复盘标题', { type: 'warning' })
      assert.equal(h.service.calls('POST', `${REVIEW}*`).length, 0)
      await page.locator('.review-editor .el-dialog__footer button', { hasText: '取消' }).click()
      await editor(page).waitFor({ state: 'hidden' })
    }
    await period.click()
    await page.locator('.el-select-dropdown__item:visible', { hasText: '按自定义' }).waitFor()
    assert.deepEqual(
      (await page.locator('.el-select-dropdown__item:visible').allTextContents()).map((t) => t.trim()),
      ['按日', '按周', '按月', '按季', '按年', '按自定义'],
    )
    assert.deepEqual(errors, [])
    await page.close()
  } finally {
    DICTIONARIES.ReviewPeriodType = builtIn
  }
})

test("the previous review's items open their task and habit read-only; a deleted one says so", async () => {
  h.service.store.seed('/personaltask/task/', [{ id: 't1', name: '写周报', status: 'TO_DO' }])
  h.service.store.seed('/habit/habit/', [{ id: 'h1', name: '喝水', status: 'ACTIVE' }])
  h.service.store.seed('/review/review/', [
    {
      id: 'prev',
      title: '202523周复盘',
      periodType: 'WEEKLY',
      startTime: '2025-06-02 00:00:00',
      endTime: '2025-06-08 23:59:59',
      reflectionTemplate: 'KPT',
      actionItemList: [
        {
          id: 'a1',
          content: '先写周报',
          actionType: 'START',
          closeStatus: 'UNVERIFIED',
          sortOrder: 1,
          linkType: 'TASK',
          linkId: 't1',
          linkName: '写周报',
        },
        {
          id: 'a2',
          content: '多喝水',
          actionType: 'KEEP',
          closeStatus: 'UNVERIFIED',
          sortOrder: 2,
          linkType: 'HABIT',
          linkId: 'h1',
          linkName: '喝水',
        },
        {
          id: 'a3',
          content: '整理桌面',
          actionType: 'STOP',
          closeStatus: 'UNVERIFIED',
          sortOrder: 3,
          linkType: 'TASK',
          linkId: 'gone',
          linkName: '旧任务',
        },
      ],
    },
  ])
  const { page, errors } = await openList()
  await page.click('[data-action="add"]')
  const previous = editor(page).locator('[data-role="previous-items"]')
  await previous.locator('text=上期：202523周复盘').waitFor()
  const links = previous.locator('[data-role="previous-link"]')
  await waitUntil(async () => (await links.count()) === 2)
  assert.deepEqual(
    (await links.allTextContents()).map((t) => t.trim()),
    ['查看任务：写周报', '查看习惯：喝水'],
  )
  assert.equal(
    (
      await previous
        .locator('.review-previous', { hasText: '整理桌面' })
        .locator('[data-role="previous-gone"]')
        .textContent()
    ).trim(),
    '旧任务已删除',
  )

  await links.filter({ hasText: '查看任务：写周报' }).click()
  const task = page.locator('.task-detail-dialog')
  await task.locator('text=写周报').first().waitFor()
  await task.locator('.el-dialog__headerbtn').click()
  await task.waitFor({ state: 'hidden' })

  await links.filter({ hasText: '查看习惯：喝水' }).click()
  const habit = page.locator('.habit-detail')
  await waitUntil(async () =>
    (await habit.locator('input').evaluateAll((inputs) => inputs.map((i) => i.value))).includes('喝水'),
  )
  // opened to read: nothing to save
  assert.equal(await habit.locator('.habit-detail__save').count(), 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('the list: a filter card that folds away and a column chooser that remembers', async () => {
  h.service.store.seed('/review/review/', [exportedReview('晨跑')])
  const { page, errors } = await openList()
  const keyword = page.locator('[data-page="review"] input[placeholder="标题或反思正文关键词"]')
  await keyword.waitFor()
  await page.locator('[data-page="review"] .collapse-tab__toggle').click()
  await keyword.waitFor({ state: 'hidden' })
  await page.locator('[data-page="review"] .collapse-tab__toggle').click()
  await keyword.waitFor()

  const headers = () =>
    page
      .locator('[data-page="review"] .el-table__header-wrapper th')
      .allTextContents()
      .then((all) => all.map((t) => t.trim()).filter(Boolean))
  assert.ok((await headers()).includes('完成率'))
  await page.locator('[data-page="review"] .columns-controller').click()
  const chooser = page.locator('.el-popover:visible')
  await chooser.locator('.el-checkbox', { hasText: '完成率' }).click()
  await chooser.locator('.columns-controller__confirm').click()
  await waitUntil(async () => !(await headers()).includes('完成率'))
  assert.deepEqual(await headers(), [
    '标题',
    '周期类型',
    '开始时间',
    '结束时间',
    '任务数',
    '实际时长',
    '创建时间',
    '操作',
  ])

  await page.reload()
  await page.locator('[data-page="review"] .el-table__row', { hasText: '202524周复盘' }).waitFor()
  assert.deepEqual(await headers(), [
    '标题',
    '周期类型',
    '开始时间',
    '结束时间',
    '任务数',
    '实际时长',
    '创建时间',
    '操作',
  ])
  assert.deepEqual(errors, [])
  await page.close()
})

// The review's own text goes out as text: its markup is escaped and reads as typed.
const KEEP = '晨跑 <b>不是标签</b>'
const KEEP_WRITTEN = '晨跑 \\<b>不是标签\\</b>'

test('导出 Markdown writes the golden document; 趋势分析 with one period shows no comparison', async () => {
  h.service.store.seed('/review/review/', [exportedReview(KEEP)])
  const { page, errors } = await openList()
  await page.locator('.el-table__row', { hasText: '202524周复盘' }).waitFor()
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('[data-action="export"]')])
  assert.match(download.suggestedFilename(), /^复盘-.+\.md$/)
  assert.equal(await downloadText(download), exportedMarkdown(KEEP, KEEP_WRITTEN))

  await page.click('[data-action="trend"]')
  const dialog = page.locator('[data-role="trend-dialog"]')
  await dialog.locator('.el-table__row', { hasText: '202524周复盘' }).waitFor()
  await dialog.getByText('完成率趋势', { exact: true }).waitFor()
  assert.equal(await dialog.locator('[data-role="comparison"]').count(), 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('removing a linked action item asks first: Esc keeps the task, 一并移除 deletes it', async () => {
  h.service.store.seed('/personaltask/task/', [
    { id: 'keep', name: '保留的任务', status: 'TO_DO' },
    { id: 'drop', name: '移除的任务', status: 'TO_DO' },
  ])
  h.service.store.seed('/review/review/', [
    {
      id: 'r1',
      title: '202524周复盘',
      periodType: 'WEEKLY',
      startTime: '2025-06-09 00:00:00',
      endTime: '2025-06-15 23:59:59',
      reflectionTemplate: 'KPT',
      actionItemList: [
        {
          id: 'a1',
          content: '保留的任务',
          actionType: 'INCREASE',
          closeStatus: 'UNVERIFIED',
          sortOrder: 1,
          linkType: 'TASK',
          linkId: 'keep',
          linkName: '保留的任务',
        },
        {
          id: 'a2',
          content: '移除的任务',
          actionType: 'STOP',
          closeStatus: 'UNVERIFIED',
          sortOrder: 2,
          linkType: 'TASK',
          linkId: 'drop',
          linkName: '移除的任务',
        },
      ],
    },
  ])
  const { page, errors } = await openList()
  await page.locator('.el-table__row', { hasText: '202524周复盘' }).locator('[data-action="modify"]').click()
  const items = editor(page).locator('[data-role="action-item"]')
  await waitUntil(async () => (await items.count()) === 2)
  const question = page.locator('.el-message-box', { hasText: '移除关联对象？' })

  // Esc answers like 保留: the row goes, the task stays
  await items.filter({ hasText: '保留的任务' }).locator('button', { hasText: '删除' }).click()
  await question.waitFor()
  assert.match(await question.textContent(), /「保留的任务」及其日志、附件等从属数据/)
  await page.keyboard.press('Escape')
  await waitUntil(async () => (await items.count()) === 1)

  await items.filter({ hasText: '移除的任务' }).locator('button', { hasText: '删除' }).click()
  await question.waitFor()
  await question.locator('button', { hasText: '一并移除' }).click()
  await waitUntil(() => h.service.calls('DELETE', '/pro/personaltask/task/drop*').length > 0)
  assert.equal(await items.count(), 0)
  assert.deepEqual(h.service.calls('DELETE', '/pro/personaltask/task/keep*'), [])
  assert.ok(h.service.store.get('/personaltask/task/', 'keep'))
  assert.deepEqual(errors, [])
  await page.close()
})

test('a review opened to read: the category pie, Top5 rows that open or warn, and its own export', async () => {
  h.service.store.seed('/personaltask/task/', [{ id: 't1', name: '写周报', status: 'COMPLETED' }])
  const reviews = Array.from({ length: 200 }, (_, i) => ({
    id: `old${i}`,
    title: `旧复盘${i}`,
    periodType: 'DAILY',
    startTime: '2024-01-01 00:00:00',
    endTime: '2024-01-01 23:59:59',
    reflectionTemplate: 'GENERAL',
    actionItemList: [],
  }))
  h.service.store.seed('/review/review/', [
    ...reviews,
    {
      id: 'r1',
      title: '202524周复盘',
      periodType: 'WEEKLY',
      startTime: '2025-06-09 00:00:00',
      endTime: '2025-06-15 23:59:59',
      totalTaskCount: 1,
      completedTaskCount: 1,
      completionRate: 100,
      actualDuration: 3,
      summaryCalculatedAt: '2025-06-15 21:03:11',
      reflectionTemplate: 'GENERAL',
      reflection: '一周',
      actionItemList: [],
      reviewCategoryDurationList: [
        { categoryName: '<img src=x onerror=window.__hit=1>', duration: 2 },
        { categoryName: '学习', duration: 1 },
      ],
      reviewTopTaskList: [
        { taskId: 't1', taskName: '写周报', taskCode: 'T1', actualDuration: 2, taskStatus: 'COMPLETED' },
        {
          taskId: 'gone',
          taskName: '已删的任务',
          taskCode: 'T2',
          actualDuration: 1,
          taskStatus: 'TO_DO',
          taskInvalid: true,
        },
      ],
      createTime: '2025-06-15 21:05:00',
    },
  ])
  const { page, errors, toasts } = await openList()

  // more than the export takes: a warning, and the first 200 in the file
  const [all] = await Promise.all([page.waitForEvent('download'), page.click('[data-action="export"]')])
  await toasts.waitFor('导出结果已达 200 条上限，仅导出最近 200 条，请缩小筛选范围', { type: 'warning' })
  const text = await downloadText(all)
  assert.match(text, /> 共 200 条复盘/)

  await page.locator('[data-page="review"] input[placeholder="标题或反思正文关键词"]').fill('202524')
  await page.click('[data-action="query"]')
  const row = page.locator('.el-table__row', { hasText: '202524周复盘' })
  await waitUntil(
    async () => (await page.locator('[data-page="review"] .el-table__body-wrapper .el-table__row').count()) === 1,
  )
  await row.locator('[data-action="view"]').click()
  const pie = editor(page).locator('[data-chart="category-pie"]')
  await pie.locator('canvas').waitFor()
  // the slices grow in over the page's clock, which stands still here: it is moved past their growth
  await advanceClock(page, h.service, 2000)
  // hovering the hostile slice shows its name as text; the pie is brought into view first, as a
  // pointer outside the window reaches nothing and the check of the tooltip would prove nothing
  await pie.scrollIntoViewIfNeeded()
  const box = await pie.boundingBox()
  for (const [dx, dy] of [
    [0.6, 0.3],
    [0.4, 0.6],
    [0.5, 0.45],
  ])
    await page.mouse.move(box.x + box.width * dx, box.y + box.height * dy)
  await page.mouse.move(box.x + box.width * 0.6, box.y + box.height * 0.3)
  await pie.getByText('<img src=x onerror=window.__hit=1>(66.67%)').waitFor()
  assert.equal(await page.evaluate(() => window.__hit), undefined)

  const top = editor(page).locator('[data-role="distribution"] .el-table__row')
  await top.filter({ hasText: '已删的任务' }).click()
  await toasts.waitFor('该任务已删除或不存在', { type: 'warning' })
  await top.filter({ hasText: '写周报' }).click()
  await page.locator('.el-dialog', { hasText: '任务详情' }).locator('text=写周报').first().waitFor()
  await page.keyboard.press('Escape')

  const [one] = await Promise.all([
    page.waitForEvent('download'),
    editor(page).locator('[data-action="export-current"]').click(),
  ])
  assert.equal(one.suggestedFilename(), '202524周复盘.md')
  const doc = await downloadText(one)
  assert.match(doc, /^# 复盘导出\n\n> 共 1 条复盘\n\n## 202524周复盘\n/)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a linked task opens to change while editing and read-only in view mode; a saved new name renames the item', async () => {
  h.service.store.seed('/personaltask/task/', [{ id: 'linked', name: '旧名字', status: 'TO_DO' }])
  h.service.store.seed('/review/review/', [
    {
      id: 'r1',
      title: '202524周复盘',
      periodType: 'WEEKLY',
      startTime: '2025-06-09 00:00:00',
      endTime: '2025-06-15 23:59:59',
      reflectionTemplate: 'KPT',
      actionItemList: [
        {
          id: 'a1',
          content: '旧名字',
          actionType: 'START',
          closeStatus: 'UNVERIFIED',
          sortOrder: 1,
          linkType: 'TASK',
          linkId: 'linked',
          linkName: '旧名字',
        },
      ],
    },
  ])
  const { page, errors } = await openList()
  const row = page.locator('.el-table__row', { hasText: '202524周复盘' })
  await row.locator('[data-action="modify"]').click()
  const link = editor(page).locator('[data-role="action-item"] [data-role="link"]')
  await link.click()
  const dialog = page.locator('.task-modify-dialog')
  const name = dialog.locator('.el-form-item', { hasText: '任务名称' }).locator('input').first()
  await waitUntil(async () => (await name.inputValue()) === '旧名字')
  await name.fill('新名字')
  await dialog.locator('button', { hasText: '保存' }).click()
  await waitUntil(async () => (await link.textContent()).includes('任务：新名字'))
  assert.equal(h.service.store.get('/personaltask/task/', 'linked').name, '新名字')
  await editor(page).locator('[data-action="save"]').click()
  await waitUntil(() => h.service.store.get('/review/review/', 'r1').actionItemList?.[0]?.linkName === '新名字')

  await page.keyboard.press('Escape')
  await row.locator('[data-action="view"]').click()
  await editor(page).locator('[data-role="action-item"] [data-role="link"]', { hasText: '任务：新名字' }).click()
  await page.locator('.el-dialog', { hasText: '任务详情' }).locator('text=新名字').first().waitFor()
  assert.deepEqual(errors, [])
  await page.close()
})
