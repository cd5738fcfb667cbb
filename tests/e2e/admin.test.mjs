// Administration pages against the stand-in service: list, filter, page, add, modify, view and
// remove dictionary types and items, enable and disable, a picker choosing an organisation, the
// Excel export, and buttons hidden without their permission codes.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil } from '../lib/harness.mjs'
import { useHarness } from '../lib/suite.mjs'
import { waitForRows } from '../lib/admin-pages.mjs'
import { webRequire } from '../lib/web-modules.mjs'

const ExcelJS = webRequire('exceljs')

const h = useHarness()

/**
 * A signed-in page at `hash`; `buttons` replaces the user's permission codes, `extraButtons` adds
 * to them.
 */
async function open(hash, { buttons, extraButtons = [] } = {}) {
  h.service.reset()
  h.service.seedSystem()
  const { page, errors } = await h.newPage({ signedIn: true, buttons, extraButtons })
  await page.goto(`${h.service.url}/index.html#${hash}`)
  await page.waitForSelector('.crud-list .el-table__body')
  return { page, errors }
}

const dialog = (page, title) =>
  page.locator('.el-dialog').filter({ has: page.locator(`.v-dialog-header:text-is("${title}")`) })
const field = (scope, label) =>
  scope.locator('.el-form-item').filter({ has: scope.page().locator(`label:text-is("${label}")`) })
const confirmBox = (page) => page.locator('.el-message-box .el-message-box__btns .el-button--primary').click()

test('dictionary types: list below the tree, filter, add, modify, view and remove', async () => {
  const { page, errors } = await open('/system/dictionaryType')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('状态')) && rows.some((r) => r.includes('性别')))
  assert.equal(h.service.calls('GET', '/pro/system/dictionaryType/page').at(-1).query.dictionaryType, 'dt-root')

  await field(page.locator('.filter-form'), '名称').locator('input').fill('状')
  await page.locator('.query-button').click()
  await waitForRows(page, (rows) => rows.length === 1 && rows[0].includes('状态'))
  assert.equal(h.service.calls('GET', '/pro/system/dictionaryType/page').at(-1).query.name, '(LK)状')
  await field(page.locator('.filter-form'), '名称').locator('input').fill('')
  await page.locator('.query-button').click()
  await waitForRows(page, (rows) => rows.length === 2)

  // add below the selected node: the parent comes from the tree
  await page.locator('.crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  await add.locator('.crud-form__save').click()
  await add.locator('.el-form-item__error:text-is("【名称】不能为空")').waitFor()
  assert.equal(h.service.calls('POST', '/pro/system/dictionaryType/').length, 0)
  await field(add, '名称').locator('input').fill('优先级')
  await field(add, '编码').locator('input').fill('Priority')
  await add.locator('.crud-form__save').click()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('优先级')))
  assert.equal(h.service.calls('POST', '/pro/system/dictionaryType/')[0].body.dictionaryType, 'dt-root')

  // modify
  const row = page.locator('.crud-list .el-table__body-wrapper tr').filter({ hasText: /优先/ })
  await row.locator('.crud-row__modify').first().click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  await field(modify, '名称').locator('input').fill('优先等级')
  await modify.locator('.crud-form__save').click()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('优先等级')))
  assert.equal(h.service.calls('PUT', '/pro/system/dictionaryType/')[0].body.name, '优先等级')

  // view by double click: no save button
  await row.locator('td').first().dblclick()
  const view = dialog(page, '查看')
  await view.waitFor()
  assert.equal(await field(view, '名称').locator('input').inputValue(), '优先等级')
  assert.equal(await view.locator('.crud-form__save').count(), 0)
  await view.locator('.crud-form__close').click()

  // remove, confirmed
  await row.locator('.crud-row__remove').first().click()
  await confirmBox(page)
  await waitForRows(page, (rows) => !rows.some((r) => r.includes('优先等级')))
  const removed = h.service.calls('DELETE', '/pro/system/dictionaryType/*')
  assert.equal(removed.length, 1)
  assert.deepEqual(errors, [])
  await page.close()
})

test('dictionary items of a type: opened from the type row, added, disabled and enabled', async () => {
  const { page, errors } = await open('/system/dictionaryType', { extraButtons: ['system:dictionaryType:configItem'] })
  await waitForRows(page, (rows) => rows.some((r) => r.includes('状态')))
  await page
    .locator('.crud-list .el-table__body-wrapper tr')
    .filter({ hasText: '状态' })
    .locator('.crud-row__configItem')
    .first()
    .click()
  await page.waitForFunction(() => location.hash.startsWith('#/system/dictionaryItem'))
  await waitForRows(
    page,
    (rows) => rows.length === 2 && rows.some((r) => r.includes('正常')) && rows.some((r) => r.includes('停用')),
  )
  assert.equal(h.service.calls('GET', '/pro/system/dictionaryItem/page').at(-1).query.dictionaryType, 'dt-status')

  await page.locator('.crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  await field(add, '名称').locator('input').fill('冻结')
  await field(add, '编码').locator('input').fill('FROZEN')
  await field(add, '状态').locator('.el-radio').filter({ hasText: '正常' }).click()
  await add.locator('.crud-form__save').click()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('冻结')))
  assert.equal(h.service.calls('POST', '/pro/system/dictionaryItem/')[0].body.dictionaryType, 'dt-status')

  // "更多" stands on the line of the row's other link buttons.
  const middles = await page
    .locator('.crud-list .el-table__body-wrapper tr')
    .filter({ hasText: '冻结' })
    .first()
    .evaluate((tr) =>
      ['.crud-row__modify', '.crud-row__remove', '.crud-row__more .el-button'].map((selector) => {
        const box = tr.querySelector(selector).getBoundingClientRect()
        return box.top + box.height / 2
      }),
    )
  assert.ok(Math.max(...middles) - Math.min(...middles) < 1, `button middles ${middles}`)

  for (const [action, status] of [
    ['disable', '停用'],
    ['enable', '正常'],
  ]) {
    const row = page.locator('.crud-list .el-table__body-wrapper tr').filter({ hasText: '冻结' }).first()
    await row.locator('.crud-row__more').click()
    await page.locator(`.el-dropdown-menu:visible .crud-row__${action}`).click()
    await confirmBox(page)
    await waitForRows(
      page,
      new Function('rows', `return rows.some((r) => r.includes('冻结') && r.includes('${status}'))`),
    )
    assert.equal(h.service.calls('PUT', new RegExp(`/${action}$`)).length, 1)
  }
  assert.deepEqual(errors, [])
  await page.close()
})

test('parameters: paging sends the page number and shows the rest', async () => {
  const { page } = await open('/system/param')
  await waitForRows(page, (rows) => rows.length === 10)
  await page.locator('.el-pagination .el-pager li').filter({ hasText: '2' }).click()
  await waitForRows(page, (rows) => rows.length === 2)
  const last = h.service.calls('GET', '/pro/system/param/page').at(-1).query
  assert.equal(last.pageNum, '2')
  assert.equal(last.pageSize, '10')
  await page.close()
})

test('an organisation picker chooses the parent of a new organisation', async () => {
  const { page } = await open('/system/organization')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('研发部')))
  await page.locator('.crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  const parent = field(add, '组织机构')
  await page.waitForFunction(() =>
    [...document.querySelectorAll('.reference-field input')].some((i) => i.value === '总部'),
  )
  await parent.locator('.reference-field__open').click()
  const picker = dialog(page, '组织机构选择')
  await picker.waitFor()
  await picker.locator('.el-tree-node__content').filter({ hasText: '市场部' }).click()
  assert.match(await picker.locator('.tree-picker__current').innerText(), /当前选中：市场部/)
  await picker.locator('.picker-confirm').click()
  await page.waitForFunction(() =>
    [...document.querySelectorAll('.reference-field input')].some((i) => i.value === '市场部'),
  )
  await field(add, '名称').locator('input').fill('华南组')
  await field(add, '类型').locator('.el-select').click()
  await page.locator('.el-select-dropdown__item:visible').filter({ hasText: '部门' }).click()
  await field(add, '状态').locator('.el-radio').filter({ hasText: '正常' }).click()
  await add.locator('.crud-form__save').click()
  await page.waitForFunction(() => !document.querySelector('.el-dialog .crud-form'))
  assert.equal(h.service.calls('POST', '/pro/system/organization/')[0].body.organization, 'org-mk')
  await page.close()
})

test('the organisation export downloads a file with the filters only', async () => {
  const { page } = await open('/system/organization')
  await waitForRows(page, (rows) => rows.length > 0)
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('.crud-list__export').click()])
  assert.match(download.suggestedFilename(), /^组织机构\d{14}\.xlsx$/)
  const query = h.service.calls('GET', '/pro/system/organization/exportExcel')[0].query
  assert.equal(query.status, 'NORMAL')
  assert.equal('pageNum' in query || 'sort_field' in query, false)
  await page.close()
})

test('buttons without their permission codes are not shown', async () => {
  const { page } = await open('/system/param', { buttons: ['system:param:add', 'system:param:modify'] })
  await waitForRows(page, (rows) => rows.length > 0)
  const visible = async (selector) => page.locator(selector).first().isVisible()
  assert.equal(await visible('.crud-list__refresh'), true)
  assert.equal(await visible('.crud-list__add'), true)
  assert.equal(await visible('.crud-list__batchRemove'), false)
  assert.equal(await visible('.crud-list__addByCopy'), false)
  assert.equal(await visible('.el-table__body-wrapper .crud-row__modify'), true)
  assert.equal(await visible('.el-table__body-wrapper .crud-row__remove'), false)
  await page.close()
})

test('the cache rebuild sends one request per click', async () => {
  const { page } = await open('/system/param')
  await page.goto(`${h.service.url}/index.html#/system/systemManage`)
  await page.locator('.rebuild-cache').click()
  await page.locator('.rebuild-cache').click()
  await waitUntil(() => h.service.calls('PUT', '/pro/system/systemManage/rebuildSystemCache').length >= 2)
  // the second toast replaces the first, which may still be fading out
  await page.locator('.el-message').filter({ hasText: '重建缓存成功' }).last().waitFor()
  assert.equal(h.service.calls('PUT', '/pro/system/systemManage/rebuildSystemCache').length, 2)
  await page.close()
})

test('organisations: "查询全部" lists the whole subtree, two statuses are sent joined', async () => {
  const { page } = await open('/system/organization')
  await waitForRows(page, (rows) => rows.length === 2)
  await page.locator('.filter-form .el-checkbox').filter({ hasText: '查询全部' }).click()
  await page.locator('.query-button').click()
  await waitForRows(page, (rows) => rows.length === 2 && !rows.some((r) => r.includes('华东组')))
  let query = h.service.calls('GET', '/pro/system/organization/page').at(-1).query
  assert.deepEqual([query.ignoreParent, query.organization, query.status], ['true', 'org-hq', 'NORMAL'])
  await field(page.locator('.filter-form'), '状态').locator('.el-select').click()
  await page.locator('.el-select-dropdown__item:visible').filter({ hasText: '停用' }).click()
  await page.locator('.query-button').click()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('华东组')))
  query = h.service.calls('GET', '/pro/system/organization/page').at(-1).query
  assert.equal(query.status, 'NORMAL,DISABLED')
  await page.close()
})

test('organisations: an Excel file is imported, a file of another kind is refused', async () => {
  const { page } = await open('/system/organization')
  await waitForRows(page, (rows) => rows.length > 0)
  const input = page.locator('.crud-list__import input[type=file]')
  await input.setInputFiles({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('x') })
  await page.locator('.el-message').filter({ hasText: '导入文件只能是xls、xlsx格式' }).waitFor()
  assert.equal(h.service.calls('POST', '/pro/system/organization/importExcel').length, 0)
  const pages = h.service.calls('GET', '/pro/system/organization/page').length
  const workbook = new ExcelJS.Workbook()
  workbook.addWorksheet('组织机构').addRows([
    ['名称', '编码', '类型', '状态', '上级组织', '排序'],
    ['售后部', 'AS', '部门', '正常', '总部', 3],
  ])
  const buffer = Buffer.from(await workbook.xlsx.writeBuffer())
  await input.setInputFiles({ name: 'ORGS.XLSX', mimeType: 'application/octet-stream', buffer })
  await waitUntil(() => h.service.calls('GET', '/pro/system/organization/page').length > pages)
  await waitForRows(page, (rows) => rows.some((r) => r.includes('售后部')))
  const sent = h.service.calls('POST', '/pro/system/organization/importExcel')
  assert.equal(sent.length, 1)
  assert.match(sent[0].headers['content-type'], /^multipart\/form-data/)
  assert.equal(h.service.store.all('/system/organization/').find((o) => o.name === '售后部').organization, 'org-hq')
  await page.close()
})
