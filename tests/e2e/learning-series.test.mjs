// Learning series and their items against the stand-in on a fixed clock: creating a series and an
// item in it, the item form's checks, paging with the hide filters, moving and deleting items.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { webRequire } from '../lib/web-modules.mjs'
import { ITEM, SERIES, addressOf, item, openLearning, requestsTo, seed, series } from './learning-fixtures.mjs'

const h = useHarness({ resetEach: true })

test('a new series needs a name, saves with "新增成功", and its first item shows without a reload', async () => {
  const { page, errors, toasts } = await openLearning(h, '/learning/learningSeries')
  await page.click('.learning-series__create')
  await page.waitForSelector('.learning-series-form')
  await page.click('.learning-series-form__save')
  await toasts.waitFor('请输入系列名称', { type: 'error' })
  assert.equal(requestsTo(h.service, 'POST', '/learning/learningSeries/').length, 0)

  await page.fill('.learning-series-form__title input', '日语五十音')
  await page.click('.learning-series-form__save')
  await toasts.waitFor('新增成功')
  await waitUntil(() => /^\/learning\/learningSeriesDetail\?id=[^&]+$/.test(addressOf(page)), {
    message: `address: ${addressOf(page)}`,
  })
  await page.waitForSelector('[data-series-info]')
  assert.match(await page.textContent('[data-series-info]'), /日语五十音/)
  await page.waitForSelector('.learning-items__empty')

  // link mode without an address, then a script address, then a web address
  await page.click('.learning-items__add')
  await page.waitForSelector('.learning-item-form__save')
  await page.fill('.learning-item-fields__title input', 'あ行')
  await page.click('.learning-item-form__save')
  await toasts.waitFor('外部链接模式下请输入来源URL', { type: 'error' })
  await page.fill('.learning-item-fields__url input', 'javascript:alert(1)')
  await page.click('.learning-item-form__save')
  await toasts.waitFor('只能打开 http 或 https 链接', { type: 'warning' })
  assert.equal(requestsTo(h.service, 'POST', ITEM).length, 0)

  await page.fill('.learning-item-fields__url input', 'https://example.com/kana/a')
  await page.click('.learning-item-form__save')
  await page.waitForSelector('.learning-item-card')
  assert.match(await page.textContent('.learning-item-card'), /あ行/)
  assert.deepEqual(errors, [])
  await page.close()
})

// Editing from the series' own page keeps its address, editing from the list's card adds
// "&mode=edit": either way a saved series is shown in view mode with its new title and its items.
for (const [how, hash, openForm] of [
  ['编辑系列 on the series page', '/learning/learningSeriesDetail?id=s1', '.learning-series-info__edit'],
  ['编辑 on the list card', '/learning/learningSeriesDetail?id=s1&mode=edit', null],
]) {
  test(`a series saved after ${how} is shown in view mode with its new title`, async () => {
    seed(h.service, { seriesList: [series('s1', '旧名称')], items: [item('a', 's1', { title: '第一项' })] })
    const { page, errors, toasts } = await openLearning(h, hash)
    if (openForm) {
      await page.waitForSelector('[data-series-info]')
      await page.click(openForm)
    }
    await waitUntil(async () => (await page.inputValue('.learning-series-form__title input')) === '旧名称')
    await page.fill('.learning-series-form__title input', '新名称')
    await page.click('.learning-series-form__save')
    await toasts.waitFor('修改成功')
    await page.waitForSelector('.learning-series-form', { state: 'detached' })
    await waitUntil(async () => /新名称/.test(await page.textContent('[data-series-info]')), {
      message: 'the new title is not shown',
    })
    await page.waitForSelector('.learning-item-card[data-id="a"]')
    assert.equal(addressOf(page), '/learning/learningSeriesDetail?id=s1')
    assert.equal(h.service.store.get(SERIES, 's1').title, '新名称')
    assert.deepEqual(errors, [])
    await page.close()
  })
}

test('with both hide options on, a first page of mastered items fetches up to five more pages', async () => {
  const mastered = Array.from({ length: 200 }, (_, i) =>
    item(`m${String(i).padStart(3, '0')}`, 's1', { status: 'MASTERED' }),
  )
  const pending = item('z001', 's1')
  seed(h.service, { seriesList: [series('s1', '只剩一个')], items: [...mastered, pending] })
  // the stand-in leaves out hidden statuses itself; this answer plays a service that did not
  h.routeForTest('GET', '/pro/learning/learningItem/listBySeriesPaged', ({ query }) => {
    const size = Number(query.pageSize)
    const start = (Number(query.pageNum) - 1) * size
    return { data: { records: [...mastered, pending].slice(start, start + size), total: 201 } }
  })
  const { page, errors } = await openLearning(h, '/learning/learningSeriesDetail?id=s1')
  await page.waitForSelector('.learning-items__more')
  const pages = requestsTo(h.service, 'GET', '/learning/learningItem/listBySeriesPaged').map((r) => [
    r.query.pageNum,
    r.query.excludeStatuses,
  ])
  assert.deepEqual(
    pages,
    [1, 2, 3, 4, 5, 6].map((n) => [String(n), 'MASTERED,REVIEWING']),
  )
  assert.equal(await page.locator('.learning-item-card').count(), 0)

  // "加载更多" goes on by hand: the seventh page holds the pending one
  await page.click('.learning-items__more')
  await page.waitForSelector('.learning-item-card[data-id="z001"]')
  assert.deepEqual(errors, [])
  await page.close()
})

test('scrolling to the end loads the next page, and the list ends with "已加载全部"', async () => {
  seed(h.service, {
    seriesList: [series('s1', '长系列')],
    items: Array.from({ length: 45 }, (_, i) => item(`i${String(i).padStart(2, '0')}`, 's1')),
  })
  const { page, errors } = await openLearning(h, '/learning/learningSeriesDetail?id=s1')
  await waitUntil(async () => (await page.locator('.learning-item-card').count()) === 30)
  assert.equal((await page.textContent('.learning-items__end')).trim(), '加载更多')
  // Scrolled to the end again on every look: while the page around it still settles, the list's
  // end can move after one scroll (a scroll that lands short loads nothing), and a reload of the
  // first page drops a second page already shown (or one on its way) until the list is scrolled again.
  const scrolledToEnd = () => page.locator('[data-item-list]').evaluate((list) => list.scrollTo(0, list.scrollHeight))
  await waitUntil(
    async () => {
      await scrolledToEnd()
      return (await page.locator('.learning-item-card').count()) === 45
    },
    { message: 'the second page never came' },
  )
  await waitUntil(
    async () => {
      await scrolledToEnd()
      return (
        (await page.locator('.learning-item-card').count()) === 45 &&
        (await page.textContent('.learning-items__end')).trim() === '已加载全部'
      )
    },
    { message: 'the list never said "已加载全部" under its 45 items' },
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test("a card shows 编辑 and 删除 while pointed at; the star's tooltip follows its state; 删除 asks first", async () => {
  seed(h.service, {
    seriesList: [series('s1', '卡片')],
    items: [item('a', 's1', { title: '第一项' }), item('b', 's1', { title: '第二项' })],
  })
  const { page, errors, toasts } = await openLearning(h, '/learning/learningSeriesDetail?id=s1')
  await page.waitForSelector('.learning-item-card[data-id="b"]')
  await page.hover('.learning-item-card[data-id="a"] .learning-item-card__seq')
  await page.waitForSelector('.learning-item-card[data-id="a"] .learning-item-card__edit')
  assert.equal(await page.locator('.learning-item-card[data-id="b"] .learning-item-card__edit').count(), 0)
  await page.hover('.learning-item-card[data-id="b"] .learning-item-card__seq')
  await page.waitForSelector('.learning-item-card[data-id="b"] .learning-item-card__edit')
  assert.equal(await page.locator('.learning-item-card[data-id="a"] .learning-item-card__edit').count(), 0)

  await page.hover('.learning-item-card[data-id="a"] .favorite-star')
  await page.waitForSelector('.el-popper:visible:has-text("收藏该项目")')
  await page.click('.learning-item-card[data-id="a"] .favorite-star')
  await page.waitForSelector('.learning-item-card[data-id="a"] .favorite-star[data-favorited="yes"]')
  await page.waitForSelector('.el-popper:visible:has-text("取消收藏")')

  await page.hover('.learning-item-card[data-id="a"] .learning-item-card__seq')
  await page.click('.learning-item-card[data-id="a"] .learning-item-card__edit')
  await page.waitForSelector('.learning-item-form__save')
  assert.equal(await page.inputValue('.learning-item-fields__title input'), '第一项')
  await page.keyboard.press('Escape')
  await page.waitForSelector('.learning-item-form__save', { state: 'hidden' })

  await page.hover('.learning-item-card[data-id="b"] .learning-item-card__seq')
  await page.click('.learning-item-card[data-id="b"] .learning-item-card__delete')
  await page.waitForSelector('.el-message-box:has-text("确认删除该学习项目？删除后将同时删除相关复习计划和笔记。")')
  await page.click('.el-message-box .el-button--primary')
  await toasts.waitFor('删除成功')
  await waitUntil(async () => (await page.locator('.learning-item-card').count()) === 1)
  assert.deepEqual(
    h.service.store.all(ITEM).map((i) => i.id),
    ['a'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('moving with one series warns; with two it moves the selection; batch delete asks and deletes', async () => {
  seed(h.service, {
    seriesList: [series('s1', '唯一系列')],
    items: [item('a', 's1'), item('b', 's1'), item('c', 's1')],
  })
  const { page, errors, toasts } = await openLearning(h, '/learning/learningSeriesDetail?id=s1')
  await page.waitForSelector('.learning-item-card[data-id="c"]')
  await page.click('.learning-item-card[data-id="a"] .learning-item-card__check')
  assert.match(await page.textContent('.learning-items__selection'), /已选择 1 项/)
  await page.click('.learning-items__move')
  await toasts.waitFor('暂无其他系列可供移动', { type: 'warning' })
  assert.equal(await page.locator('.learning-move__select').isVisible(), false)

  h.service.store.seed('/learning/learningSeries/', [series('s2', '目标系列', { category: 'BOOK' })])
  await page.click('.learning-items__move')
  await page.waitForSelector('.learning-move__select')
  assert.equal(await page.isDisabled('.learning-move__confirm'), true)
  await page.click('.learning-move__select')
  await page.click('.el-select-dropdown__item:has-text("目标系列")')
  await page.click('.learning-move__confirm')
  await toasts.waitFor('已将 1 个项目移动到「目标系列」')
  await waitUntil(async () => (await page.locator('.learning-item-card').count()) === 2)
  assert.equal(h.service.store.get(ITEM, 'a').seriesId, 's2')
  assert.deepEqual(
    requestsTo(h.service, 'PUT', '/learning/learningItem/batchMove').map((r) => r.body),
    [{ ids: ['a'], targetSeriesId: 's2' }],
  )

  await page.click('.learning-items__all')
  await page.click('.learning-items__batch-delete')
  await page.waitForSelector(
    '.el-message-box:has-text("确认删除选中的 2 个学习项目？删除后将同时删除相关复习计划和笔记。")',
  )
  await page.click('.el-message-box .el-button--primary')
  await toasts.waitFor('批量删除成功')
  await page.waitForSelector('.learning-items__empty')
  assert.deepEqual(
    h.service.store.all(ITEM).map((i) => i.id),
    ['a'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('the series list filters by state: completed series hide until "全部" or "已完成" is chosen', async () => {
  seed(h.service, {
    seriesList: [series('s1', '未开始'), series('s2', '学习中'), series('s3', '学完了')],
    items: [
      item('a', 's1'),
      item('b', 's2', { status: 'MASTERED' }),
      item('c', 's2'),
      item('d', 's3', { status: 'MASTERED' }),
    ],
  })
  const { page, errors } = await openLearning(h, '/learning/learningSeries')
  await page.waitForSelector('.learning-series-card[data-id="s2"]')
  const shown = () => page.locator('.learning-series-card').evaluateAll((cards) => cards.map((c) => c.dataset.id))
  assert.deepEqual(await shown(), ['s1', 's2'])
  await page.click('.learning-filter[data-state="all"]')
  await waitUntil(async () => (await shown()).length === 3)
  await page.click('.learning-filter[data-state="completed"]')
  await waitUntil(async () => (await shown()).join() === 's3')
  assert.match(await page.textContent('.learning-series__stats'), /1\s*待开始\s*1\s*复习中\s*1\s*已完成/)
  assert.deepEqual(errors, [])
  await page.close()
})

async function workbook(rows) {
  const ExcelJS = webRequire('exceljs')
  const book = new ExcelJS.Workbook()
  const sheet = book.addWorksheet('学习项目')
  sheet.addRow(['序号', '内容模式', '标题', '内容'])
  for (const row of rows) sheet.addRow(row)
  return Buffer.from(await book.xlsx.writeBuffer())
}

test('the Excel import adds link and local items; a sheet with a script address is refused and the dialog stays', async () => {
  seed(h.service, { seriesList: [series('s1', '导入系列')] })
  const { page, errors, toasts } = await openLearning(h, '/learning/learningSeriesDetail?id=s1')
  await page.click('.learning-items__import')
  await page.waitForSelector('.learning-import__start')
  assert.equal(await page.isDisabled('.learning-import__start'), true)
  await page.click('.learning-import__template')
  await waitUntil(() => requestsTo(h.service, 'GET', '/learning/learningItem/downloadImportTemplate').length === 1)

  const upload = async (name, rows) =>
    page.setInputFiles('.learning-import__drop input[type=file]', {
      name,
      mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
      buffer: await workbook(rows),
    })
  await upload('坏的.xlsx', [['01', '外部链接', '脚本', 'javascript:alert(1)']])
  h.expectRefusal({ method: 'POST', path: '/pro/learning/learningItem/importExcel', status: 400 })
  await page.click('.learning-import__start')
  await toasts.waitFor('第 2 行：来源URL只能是 http 或 https 地址')
  assert.equal(await page.isVisible('.learning-import__start'), true)
  assert.equal(h.service.store.all(ITEM).length, 0)

  await upload('好的.xlsx', [
    ['01', '外部链接', '第一课', 'https://example.com/1'],
    ['02', '本地内容', '第二课', '## 标题\n- 要点'],
  ])
  // the second file replaced the first
  await waitUntil(async () => (await page.locator('.learning-import .el-upload-list__item').count()) === 1, {
    message: 'one file in the import',
  })
  assert.match(await page.textContent('.learning-import .el-upload-list'), /好的\.xlsx/)
  await page.click('.learning-import__start')
  await toasts.waitFor('导入成功')
  await waitUntil(async () => (await page.locator('.learning-item-card').count()) === 2)
  const stored = h.service.store
    .all(ITEM)
    .map(({ title, contentMode, sourceUrl, content, seqNo }) => ({ title, contentMode, sourceUrl, content, seqNo }))
  assert.deepEqual(stored, [
    { title: '第一课', contentMode: 'URL', sourceUrl: 'https://example.com/1', content: '', seqNo: '01' },
    { title: '第二课', contentMode: 'CONTENT', sourceUrl: '', content: '## 标题\n- 要点', seqNo: '02' },
  ])
  assert.deepEqual(errors, [])
  await page.close()
})

test('the stand-in answers a page of items as {records, total}, the shape the page reads', async () => {
  seed(h.service, {
    seriesList: [series('s1', '形状')],
    items: [item('a', 's1'), item('b', 's1', { status: 'MASTERED' }), item('c', 's1')],
  })
  const { token } = h.service.signIn('demo')
  const answer = await fetch(
    `${h.service.url}/pro/learning/learningItem/listBySeriesPaged?seriesId=s1&pageNum=1&pageSize=1&excludeStatuses=MASTERED`,
    { headers: { 'X-Token': token } },
  )
  const { data } = await answer.json()
  assert.deepEqual(Object.keys(data).sort(), ['records', 'total'])
  assert.deepEqual([data.records.map((r) => r.id), data.total], [['a'], 2])
})
