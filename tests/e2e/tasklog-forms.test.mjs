// The time-log forms against the stand-in on a fixed clock: the overlap check with each of its three
// answers, one POST for a double "保存", a sentence that fills the add form, and the list page's
// filter, export, copy and delete.
import { test, beforeEach, afterEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, toastsOf, waitUntil } from '../lib/helpers.mjs'

const h = useHarness()

// The page's and the service's clock stand at 15:00:30 of this day (the parser dates a sentence by it).
const DAY = '2026-05-11'
const at = (hhmmss) => `${DAY} ${hhmmss}`
const PAGE_TIME = at('15:00:30')

beforeEach(() => {
  h.service.reset()
  const s = h.service.store
  s.seed('/mconfig/taskCategory/', [
    { id: 'c1', name: '工作' },
    { id: 'c2', name: '学习' },
  ])
  s.seed('/personaltask/task/', [{ id: 't1', name: '需求评审', category: 'c1', recurringFlag: 'YES', status: 'TO_DO' }])
  s.seed('/tasklog/taskLog/', [
    {
      id: 'l1',
      taskId: 't1',
      category: 'c1',
      startTime: at('09:00:00'),
      endTime: at('10:30:00'),
      duration: 1.5,
      progress: '<img src=x onerror=alert(1)>评审第一轮',
    },
    { id: 'l2', category: 'c2', startTime: at('10:00:00'), endTime: at('11:00:00'), duration: 1, progress: '读书' },
    // another user's log in the same hours is nobody's business here
    {
      id: 'x1',
      ownerId: 'someone-else',
      category: 'c2',
      startTime: at('09:00:00'),
      endTime: at('12:00:00'),
      duration: 3,
      progress: '别人的',
    },
  ])
})

let pages = []
afterEach(async () => {
  await Promise.all(pages.map((p) => p.close()))
  pages = []
})

async function openList() {
  const { page, errors } = await h.newPage({ signedIn: true, clock: PAGE_TIME })
  pages.push(page)
  await captureToasts(page)
  await page.setViewportSize({ width: 1366, height: 900 })
  await page.goto(`${h.service.url}/index.html#/assistive/taskLog`)
  await page.waitForSelector('.task-log-list__table .el-table__row')
  return { page, errors }
}

const toast = (page, text) => toastsOf(page).waitFor((shown) => shown.includes(text))
const rowCount = (page) => page.locator('.task-log-list__table .el-table__body-wrapper .el-table__row').count()
const confirmBox = (page) => page.locator('.el-message-box .el-message-box__btns .el-button--primary').click()
async function editRow(page, progress) {
  await page
    .locator('.task-log-list__table .el-table__row', { hasText: progress })
    .first()
    .locator('.task-log-row__modify')
    .click()
  await page.waitForSelector('.task-log-form--modify .task-log-form__save')
}

const overlapDialog = (page) => page.locator('.time-overlap-dialog')

test('editing a log into a stored one asks, and "取消" keeps the form open without saving', async () => {
  const { page, errors } = await openList()
  await editRow(page, '读书')
  await page.click('.task-log-form--modify .task-log-form__save')
  await overlapDialog(page).waitFor()
  // the log under edit and another user's log are not listed; the stored text shows as text
  const items = overlapDialog(page).locator('.time-overlap-dialog__item')
  assert.equal(await items.count(), 1)
  assert.equal(
    await items.first().locator('.time-overlap-dialog__range').textContent(),
    `${at('09:00')} → ${at('10:30')}`,
  )
  assert.equal(
    await items.first().locator('.time-overlap-dialog__desc').textContent(),
    '需求评审 · 工作 · <img src=x onerror=alert(1)>评审第一轮',
  )
  assert.equal(await overlapDialog(page).locator('img').count(), 0)
  assert.equal(await overlapDialog(page).locator('.time-overlap-dialog__badge').textContent(), '1 条')
  const scope = h.service.calls('GET', '/pro/tasklog/taskLog/listWithScope')
  assert.deepEqual({ s: scope[0].query.startTime, e: scope[0].query.endTime }, { s: at('10:00:00'), e: at('11:00:00') })

  // neither Escape nor a click beside it closes the dialog
  await page.keyboard.press('Escape')
  await page.mouse.click(5, 5)
  await overlapDialog(page).locator('.time-overlap-dialog__cancel').click()
  await toast(page, '已取消')
  await overlapDialog(page).waitFor({ state: 'hidden' })
  assert.equal(await page.locator('.task-log-form--modify').isVisible(), true)
  assert.equal(h.service.calls('PUT', '/pro/tasklog/taskLog/').length, 0)
  assert.deepEqual(errors, [])
})

test('"修改起止时间" saves nothing and puts the focus on the start; a free interval then saves at once', async () => {
  const { page } = await openList()
  await editRow(page, '读书')
  await page.click('.task-log-form--modify .task-log-form__save')
  await overlapDialog(page).locator('.time-overlap-dialog__modify').click()
  await page.waitForFunction(() => document.activeElement?.closest('.task-log-form__start') !== null)
  assert.equal(h.service.calls('PUT', '/pro/tasklog/taskLog/').length, 0)

  // move the log to 11:00 – 12:00 with the half-hour buttons: end first, then start
  await page.click('.task-log-form__end-delay') // 11:00 → 11:30
  await page.click('.task-log-form__end-delay') // → 12:00
  await page.click('.task-log-form__start-delay') // 10:00 → 10:30
  await page.click('.task-log-form__start-delay') // → 11:00
  assert.equal(await page.inputValue('.task-log-form__hours input'), '1')
  const scopesBefore = h.service.calls('GET', '/pro/tasklog/taskLog/listWithScope').length
  await page.click('.task-log-form--modify .task-log-form__save')
  await waitUntil(() => h.service.calls('PUT', '/pro/tasklog/taskLog/').length === 1)
  assert.equal(h.service.calls('GET', '/pro/tasklog/taskLog/listWithScope').length, scopesBefore + 1)
  const body = h.service.calls('PUT', '/pro/tasklog/taskLog/')[0].body
  assert.deepEqual(
    { id: body.id, s: body.startTime, e: body.endTime, d: body.duration },
    { id: 'l2', s: at('11:00:00'), e: at('12:00:00'), d: 1 },
  )
  await page.locator('.task-log-form--modify').waitFor({ state: 'hidden' })
  assert.equal(await overlapDialog(page).isVisible(), false)
})

test('a sentence fills the add form; "忽略并继续保存" stores the overlapping log', async () => {
  const { page, errors } = await openList()
  await page.fill('.nl-log-input__text input', '上午9点半到10点半写文档')
  await page.press('.nl-log-input__text input', 'Enter')
  await page.waitForSelector('.task-log-form--add .task-log-form__save')
  const parse = h.service.calls('POST', '/pro/voicetask/nlLog/parse')
  assert.deepEqual(
    parse.map((e) => e.body),
    [{ text: '上午9点半到10点半写文档' }],
  )
  assert.equal(await page.inputValue('.task-log-form__start input'), at('09:30:00'))
  assert.equal(await page.inputValue('.task-log-form__end input'), at('10:30:00'))
  assert.equal(await page.inputValue('.task-log-form__hours input'), '1')
  assert.equal(await page.inputValue('.task-log-form__progress textarea'), '写文档')
  // understood: the entry is emptied
  assert.equal(await page.inputValue('.nl-log-input__text input'), '')

  await page.click('.task-log-form--add .task-log-form__save')
  await overlapDialog(page).waitFor()
  assert.equal(await overlapDialog(page).locator('.time-overlap-dialog__item').count(), 2)
  await overlapDialog(page).locator('.time-overlap-dialog__ignore').click()
  await waitUntil(() => h.service.calls('POST', '/pro/tasklog/taskLog/').length === 1)
  const body = h.service.calls('POST', '/pro/tasklog/taskLog/')[0].body
  assert.deepEqual(
    { s: body.startTime, e: body.endTime, d: body.duration, p: body.progress, source: body.sourceType },
    { s: at('09:30:00'), e: at('10:30:00'), d: 1, p: '写文档', source: 'manual' },
  )
  assert.ok(body.id, 'the id handed out by init goes back with the record')
  await page.locator('.task-log-form--add').waitFor({ state: 'hidden' })
  await page.waitForFunction(
    () => document.querySelectorAll('.task-log-list__table .el-table__body-wrapper .el-table__row').length === 3,
  )
  assert.deepEqual(errors, [])
})

test('a sentence the service half understands keeps the text, shows its message and opens the form with the sentence', async () => {
  const { page } = await openList()
  await page.fill('.nl-log-input__text input', '整理会议纪要')
  await page.click('.nl-log-input__submit')
  await page.waitForSelector('.task-log-form--add .task-log-form__save')
  assert.equal(await page.inputValue('.nl-log-input__text input'), '整理会议纪要')
  assert.equal(await page.textContent('.nl-log-input__hint'), '没有识别出起止时间，请在表单中补充')
  await toast(page, '没有识别出起止时间，请在表单中补充')
  assert.equal(await page.inputValue('.task-log-form__progress textarea'), '整理会议纪要')
  // no times recognised: the half hour that ended a minute before the page's clock
  assert.equal(await page.inputValue('.task-log-form__start input'), at('14:29:30'))
  assert.equal(await page.inputValue('.task-log-form__end input'), at('14:59:30'))
})

test('a double click on "保存" sends one POST', async () => {
  const { page } = await openList()
  await page.click('.task-log-list__add')
  await page.waitForSelector('.task-log-form--add .task-log-form__save')
  // the service is slow to answer the save
  h.service.fault({
    method: 'POST',
    path: '/pro/tasklog/taskLog/',
    status: 200,
    body: { data: { id: 'slow' }, message: '' },
    delayMs: 1500,
    times: 1,
  })
  const save = page.locator('.task-log-form--add .task-log-form__save')
  await save.dblclick()
  await waitUntil(() => h.service.calls('POST', '/pro/tasklog/taskLog/').length === 1)
  await save.dispatchEvent('click')
  await page.locator('.task-log-form--add').waitFor({ state: 'hidden' })
  assert.equal(h.service.calls('POST', '/pro/tasklog/taskLog/').length, 1)
})

test('an end before the start is refused before any request', async () => {
  const { page } = await openList()
  await page.click('.task-log-list__add')
  await page.waitForSelector('.task-log-form--add .task-log-form__save')
  const end = page.locator('.task-log-form__end input')
  await end.fill(at('08:00:00'))
  await end.press('Enter')
  await page.click('.task-log-form__hours input') // closes the picker panel
  assert.equal(await page.inputValue('.task-log-form__hours input'), '0')
  await page.click('.task-log-form--add .task-log-form__save')
  await toast(page, '结束时间不能早于开始时间')
  assert.equal(h.service.calls('GET', '/pro/tasklog/taskLog/listWithScope').length, 0)
  assert.equal(h.service.calls('POST', '/pro/tasklog/taskLog/').length, 0)
})

test('the list filters by progress, exports the query only, copies and deletes', async () => {
  const { page, errors } = await openList()
  assert.equal(await rowCount(page), 2)
  const first = h.service.calls('GET', '/pro/tasklog/taskLog/page')[0].query
  assert.deepEqual(
    { f: first.sort_field, t: first.sort_sortType, n: first.pageNum, s: first.pageSize },
    { f: 'startTime', t: 'descending', n: '1', s: '10' },
  )

  await page.fill('.task-log-list__progress input', '读书')
  await page.press('.task-log-list__progress input', 'Enter')
  await page.waitForFunction(
    () => document.querySelectorAll('.task-log-list__table .el-table__body-wrapper .el-table__row').length === 1,
  )
  assert.equal(h.service.calls('GET', '/pro/tasklog/taskLog/page').at(-1).query.progress, '(LK)读书')

  await page.click('.task-log-list__export')
  await waitUntil(() => h.service.calls('GET', '/pro/tasklog/taskLog/exportExcel').length === 1)
  const exported = h.service.calls('GET', '/pro/tasklog/taskLog/exportExcel')[0].query
  assert.equal(exported.progress, '(LK)读书')
  for (const key of ['pageNum', 'pageSize', 'sort_field', 'sort_sortType']) assert.equal(key in exported, false, key)

  // nothing selected: nothing sent
  await page.click('.task-log-list__remove')
  await toast(page, '请至少选中一行')
  await page.click('.task-log-list__copy')
  assert.equal(h.service.calls('DELETE', '*').length + h.service.calls('POST', '/pro/tasklog*').length, 0)

  // copy the one row shown
  await page.locator('.task-log-list__table .el-table__body-wrapper .el-table__row .el-checkbox').first().click()
  await page.click('.task-log-list__copy')
  await confirmBox(page)
  await waitUntil(() => h.service.calls('POST', '/pro/tasklog/taskLog/l2,').length === 1)
  await page.waitForFunction(
    () => document.querySelectorAll('.task-log-list__table .el-table__body-wrapper .el-table__row').length === 2,
  )

  // delete one row, then decline another delete
  await page.locator('.task-log-list__table .el-table__row').first().locator('.task-log-row__remove').click()
  await confirmBox(page)
  await page.waitForFunction(
    () => document.querySelectorAll('.task-log-list__table .el-table__body-wrapper .el-table__row').length === 1,
  )
  assert.equal(h.service.calls('DELETE', '*').length, 1)
  // one toast at a time: let "删除成功" go first
  await page.waitForSelector('.el-message', { state: 'detached' })
  await page.locator('.task-log-list__table .el-table__row').first().locator('.task-log-row__remove').click()
  await page.locator('.el-message-box .el-message-box__btns .el-button:not(.el-button--primary)').click()
  await toast(page, '已取消')
  assert.equal(h.service.calls('DELETE', '*').length, 1)
  assert.equal(h.service.store.all('/tasklog/taskLog/').filter((l) => l.progress === '读书').length, 1)
  assert.deepEqual(errors, [])
})

test('in a 1200-pixel window every header of the list, 附件 included, can be scrolled clear of the fixed 操作 column', async () => {
  const { page } = await openList()
  await page.setViewportSize({ width: 1200, height: 800 })
  const headers = page.locator('.task-log-list__table .el-table__header-wrapper th')
  assert.ok((await headers.allTextContents()).some((text) => text.includes('附件')))
  // Scrolled to its right end, the visible headers stop at 操作 and none runs under it; the
  // columns keep readable widths, so at this width the table scrolls rather than squeezing them.
  const covered = async () => {
    await page.locator('.task-log-list__table').evaluate((table) => {
      const body = table.querySelector('.el-table__body-wrapper .el-scrollbar__wrap')
      body.scrollLeft = body.scrollWidth
      body.dispatchEvent(new Event('scroll'))
    })
    const table = await page.locator('.task-log-list__table').boundingBox()
    const boxes = await headers.evaluateAll((cells) =>
      cells.map((cell) => {
        const box = cell.getBoundingClientRect()
        return { text: cell.textContent.trim(), left: box.left, right: box.right }
      }),
    )
    const actions = boxes.find((b) => b.text === '操作')
    return boxes
      .filter(
        (b) =>
          b.text &&
          b.text !== '操作' &&
          b.right > table.x &&
          (b.right > actions.left + 1 || b.right > table.x + table.width + 1),
      )
      .map((b) => b.text)
  }
  await waitUntil(async () => (await covered()).length === 0, {
    message: 'waiting for the table to lay itself out',
  }).catch(() => {})
  assert.deepEqual(await covered(), [])
})
