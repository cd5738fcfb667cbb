// Notice administration against the stand-in: the required fields, a file uploaded before the
// first save that belongs to the new notice, pinning that puts a notice first, a published notice
// in its readers' bell and notice list (and not in those of readers outside its scope), and a
// hostile body shown only through the sanitising preview.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, waitUntil } from '../lib/helpers.mjs'
import { dialog, formItem, requestsTo, rowTexts, tableRow } from '../lib/admin-pages.mjs'

const h = useHarness()
const NOTICE = '/support/notice/'
const notice = (id, title, extra = {}) => ({
  id,
  title,
  content: `${title}的正文`,
  publishScope: '',
  status: 'NORMAL',
  importantFlag: 'NO',
  topFlag: 'NO',
  commentFlag: 'NO',
  readCount: 0,
  publisher: '管理员',
  publishTime: '2026-12-10 09:00:00',
  ...extra,
})

async function openNotices({ seed = [], signedIn = true } = {}) {
  h.service.reset()
  h.service.seedSystem()
  h.service.store.seed(NOTICE, seed)
  const { page, errors } = await h.newPage({ signedIn, clock: '2026-12-14 09:00:00' })
  const toasts = await captureToasts(page)
  await page.goto(`${h.service.url}/index.html#/support/notice`)
  await page.waitForSelector('.crud-list .el-table')
  return { page, errors, toasts }
}

const list = (page) => page.locator('.crud-list')
const bellCount = async (page) => {
  const badge = page.locator('[data-bell] .el-badge__content')
  return (await badge.isVisible()) ? (await badge.textContent()).trim() : ''
}

test('a notice saved empty names both required fields; one saved with a file keeps the file under its id and reaches the bell', async () => {
  const { page, errors, toasts } = await openNotices()
  await page.locator('.crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  assert.ok((await add.boundingBox()).width >= 1200, 'the form fills the window')
  await add.locator('.crud-form__save').click()
  await add.locator('.el-form-item__error:text-is("【标题】不能为空")').waitFor()
  await add.locator('.el-form-item__error:text-is("【内容】不能为空")').waitFor()
  assert.equal(requestsTo(h, 'POST', `/pro${NOTICE}`).length, 0)

  // the id the form opened with takes the file before the notice exists
  const [init] = requestsTo(h, 'GET', `/pro${NOTICE}init`)
  assert.ok(init)
  await add
    .locator('[data-attachment-uploader] input[type=file]')
    .setInputFiles({ name: '值班表.txt', mimeType: 'text/plain', buffer: Buffer.from('周一 张三') })
  await add
    .locator('[data-attachment-manager-uploader] .el-table__body-wrapper tr', { hasText: '值班表.txt' })
    .waitFor()
  const [file] = h.service.store.all('/support/attachment/')
  const id = file.entityId
  assert.ok(id, 'the file names the notice')
  assert.equal(file.entityType, 'notice')

  await formItem(add, '标题').locator('input').fill('年底值班安排')
  await add.locator('.cm-content').click()
  await page.keyboard.insertText('## 值班\n\n见附件。')
  await add.locator('.crud-form__save').click()
  await toasts.waitFor('新增成功')
  const [saved] = requestsTo(h, 'POST', `/pro${NOTICE}`)
  assert.equal(saved.body.id, id)
  const stored = h.service.store.get(NOTICE, id)
  assert.equal(stored.title, '年底值班安排')
  assert.equal(stored.publisher, '演示用户')
  assert.equal(stored.publishTime, '2026-12-14 09:00:00')

  // the publisher's own bell counts it (pushed to the open page), and the file is the notice's
  await waitUntil(async () => (await bellCount(page)) === '1', { message: 'the bell counts the new notice' })
  await tableRow(list(page), '年底值班安排').dblclick()
  const view = dialog(page, '查看')
  await view.waitFor()
  await view.locator('[data-attachment-viewer], .attachment-viewer').getByText('值班表.txt').first().waitFor()
  assert.equal(await formItem(view, '发布人').locator('input').inputValue(), '演示用户')
  assert.deepEqual(errors, [])
  await page.close()
})

test('"置顶" is sent at once and puts the notice first; "取消置顶" puts it back in date order', async () => {
  const { page, errors, toasts } = await openNotices({
    seed: [
      notice('n000000000000000001', '较早的通告'),
      notice('n000000000000000002', '较新的通告', { publishTime: '2026-12-12 09:00:00' }),
    ],
  })
  await waitUntil(async () => (await rowTexts(list(page)))[0]?.includes('较新的通告'), { message: 'newest first' })
  const more = async (title, action) => {
    await tableRow(list(page), title).locator('.crud-row__more .el-button').click()
    await page.locator(`.el-dropdown-menu:visible .crud-row__${action}`).click()
  }
  // no question: the request goes at once
  await more('较早的通告', 'setTop')
  await toasts.waitFor('置顶成功')
  await waitUntil(async () => (await rowTexts(list(page)))[0]?.includes('较早的通告'), { message: 'pinned first' })
  await more('较早的通告', 'cancelTop')
  await toasts.waitFor('取消置顶成功')
  await waitUntil(async () => (await rowTexts(list(page)))[0]?.includes('较新的通告'), {
    message: 'back in date order',
  })

  // "发布时间" from a day: sent as that day's start, and the earlier notice drops out
  const from = formItem(page.locator('.filter-form'), '发布时间').locator('input')
  // the filter makes its picker when first used: the click makes it, the text goes into it
  await from.click()
  await page.locator('.el-picker-panel:visible').waitFor()
  await from.fill('2026-12-11')
  await from.press('Enter')
  await page.locator('.crud-list .query-button').click()
  await waitUntil(async () => (await rowTexts(list(page))).length === 1, { message: 'one notice from that day on' })
  assert.match((await rowTexts(list(page)))[0], /较新的通告/)
  assert.equal(
    requestsTo(h, 'GET', `/pro${NOTICE}page`).slice(-1)[0].query.publishTimeBeginForQuery,
    '2026-12-11 00:00:00',
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test("a notice published to one organisation reaches that organisation's readers only (bell, desktop card, notice list); disabled, it leaves their list", async () => {
  const { page, errors, toasts } = await openNotices()
  await page.locator('.crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  await formItem(add, '标题').locator('input').fill('研发部周会改期')
  await add.locator('.cm-content').click()
  await page.keyboard.insertText('周会改到周四。')
  // 发布范围: 研发部
  await formItem(add, '发布范围').locator('.reference-field__open').click()
  const scope = dialog(page, '组织机构——多选')
  await scope.waitFor()
  await scope.locator('.el-tree-node__content', { hasText: '研发部' }).locator('.el-checkbox').click()
  await scope.locator('.picker-confirm').click()
  await formItem(add, '是否置顶').locator('.el-radio', { hasText: '是' }).click()
  await add.locator('.crud-form__save').click()
  await toasts.waitFor('新增成功')
  const [saved] = requestsTo(h, 'POST', `/pro${NOTICE}`)
  assert.ok(String(saved.body.publishScope).split(',').includes('org-rd'))
  await page.close()

  // a reader of 研发部: the bell counts it, the desktop's notice card shows it pinned, the notice list has it
  h.service.setDesktopLayout('u-rd-1', [
    { i: 'n', x: 0, y: 0, w: 6, h: 8, config: { name: '公告', code: 'notice', paramList: [] } },
  ])
  const reader = await h.newPage({ signedIn: 'rd1', clock: '2026-12-14 09:00:00' })
  await reader.page.goto(`${h.service.url}/index.html#/desktop/index`)
  await waitUntil(async () => (await bellCount(reader.page)) === '1', { message: 'the reader’s bell' })
  const cardRow = reader.page.locator('.notice-card__row', { hasText: '研发部周会改期' })
  await cardRow.waitFor()
  assert.equal((await cardRow.locator('.el-tag').innerText()).trim(), '置顶')
  await reader.page.goto(`${h.service.url}/index.html#/support/noticeViewList`)
  await reader.page
    .locator('[data-page="noticeViewList"] .el-table__body-wrapper tr', { hasText: '研发部周会改期' })
    .waitFor()
  await reader.page.close()

  // a reader elsewhere: no message, and the notice is not listed
  const other = await h.newPage({ signedIn: 'mk1', clock: '2026-12-14 09:00:00' })
  await other.page.goto(`${h.service.url}/index.html#/support/noticeViewList`)
  await waitUntil(() => h.service.requests('/pro/support/notice/viewList').length >= 1)
  await other.page.locator('[data-page="noticeViewList"] .el-table__empty-text').waitFor()
  assert.equal(await bellCount(other.page), '')
  await other.page.close()

  // disabled by the administrator: gone from the reader's list
  const id = saved.body.id
  const admin = await h.newPage({ signedIn: true, clock: '2026-12-14 09:00:00' })
  await admin.page.goto(`${h.service.url}/index.html#/support/notice`)
  const adminToasts = await captureToasts(admin.page)
  await tableRow(list(admin.page), '研发部周会改期').locator('.crud-row__more .el-button').click()
  await admin.page.locator('.el-dropdown-menu:visible .el-dropdown-menu__item', { hasText: '停用' }).click()
  await admin.page.locator('.el-message-box__btns .el-button--primary').click()
  await adminToasts.waitFor('停用成功')
  assert.equal(h.service.store.get(NOTICE, id).status, 'DISABLED')
  await admin.page.close()
  const again = await h.newPage({ signedIn: 'rd1', clock: '2026-12-14 09:00:00' })
  await again.page.goto(`${h.service.url}/index.html#/support/noticeViewList`)
  await again.page.locator('[data-page="noticeViewList"] .el-table__empty-text').waitFor()
  assert.deepEqual([...errors, ...reader.errors, ...other.errors, ...again.errors], [])
  await again.page.close()
})

test('a hostile body is shown through the sanitising preview: no handler runs, no script address survives', async () => {
  const body =
    '# 标题\n\n<img src="x" onerror="window.__hacked = 1">\n\n[点我](javascript:window.__hacked=2)\n\n<script>window.__hacked = 3</script>'
  const { page, errors } = await openNotices({
    seed: [notice('n000000000000000009', '带脚本的通告', { content: body })],
  })
  await tableRow(list(page), '带脚本的通告').dblclick()
  const view = dialog(page, '查看')
  await view.waitFor()
  const preview = formItem(view, '内容')
  await preview.getByText('点我').waitFor()
  assert.equal(await page.evaluate(() => window.__hacked), undefined)
  assert.equal(await preview.locator('[onerror], script').count(), 0)
  assert.equal(await preview.getByText('点我').evaluate((a) => a.getAttribute('href')), null)
  // the text a user wrote is still there to read
  assert.match(await preview.innerText(), /标题/)
  assert.deepEqual(errors, [])
  await page.close()
})
