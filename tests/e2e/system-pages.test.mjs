// The administration pages' own rules against the stand-in: the organisation tree-list and its
// designed modify form, permission items (menus without a view type, external links), the
// dictionary items below the type tree, the log's batch delete, what an account with few codes
// sees and what the service refuses it, and every page reachable from the demo menus.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { repoRoot } from '../lib/web-modules.mjs'
import { MENUS } from '../service/data/menus.mjs'
import {
  choose,
  dialog,
  formItem,
  messageBox,
  openAdminPage,
  requestsTo,
  tableRow,
  waitForRows,
} from '../lib/admin-pages.mjs'

const h = useHarness()

test('organisations: the tree-list headers, an empty save refused, "删除" with nothing ticked', async () => {
  const { page, errors, toasts } = await openAdminPage(h, '/system/organization')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('研发部')))
  const headers = (await page.locator('.crud-list .el-table__header th').allInnerTexts())
    .map((t) => t.trim())
    .filter(Boolean)
  assert.deepEqual(headers, ['名称', '编码', '类型', '状态', '上级组织', '排序', '操作'])

  await page.locator('.crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  // the parent comes from the tree's node
  await waitUntil(async () => (await formItem(add, '组织机构').locator('input').inputValue()) === '总部')
  await add.locator('.crud-form__save').click()
  await add.locator('.el-form-item__error:text-is("【名称】不能为空")').waitFor()
  assert.equal(requestsTo(h, 'POST', '/pro/system/organization/').length, 0)
  await add.locator('.crud-form__close').click()

  await page.locator('.crud-list__batchRemove').click()
  await toasts.waitFor('请至少选中一行')
  assert.equal(h.service.calls('DELETE', '*').length, 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('organisations: the designed modify form is two columns with 状态 as a select, checks its required fields and saves', async () => {
  // the designed form's code (with the form library) comes when a row is first modified
  const scripts = []
  const onRequest = (request) => scripts.push(request.url())
  h.browser.context.on('request', onRequest)
  const fetched = () => scripts.some((url) => /DesignedModifyDialog/.test(url))
  const { page, errors } = await openAdminPage(h, '/system/organization')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('研发部')))
  assert.ok(scripts.length > 0)
  assert.equal(fetched(), false)
  await tableRow(page.locator('.crud-list'), '研发部').locator('.crud-row__modify').click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  h.browser.context.off('request', onRequest)
  assert.equal(fetched(), true)
  await waitUntil(async () => (await formItem(modify, '名称').locator('input').inputValue()) === '研发部')
  assert.equal((await modify.boundingBox()).width, 800)
  // two fields a row
  const tops = await modify
    .locator('.el-form-item')
    .evaluateAll((items) => items.map((i) => Math.round(i.getBoundingClientRect().top)))
  assert.equal(tops.length, 7)
  assert.equal(tops[0], tops[1])
  assert.equal(tops[2], tops[3])
  // 状态 is a select here, showing the stored status
  assert.equal(await formItem(modify, '状态').locator('.el-radio').count(), 0)
  // the stored code until the status dictionary has come, then its name
  const statusText = async () => (await formItem(modify, '状态').locator('.el-select__placeholder').innerText()).trim()
  await waitUntil(async () => (await statusText()) === '正常', { message: '状态 never showed 正常' })
  assert.equal(await formItem(modify, '组织机构').locator('input').inputValue(), '总部')

  await formItem(modify, '名称').locator('input').fill('')
  await modify.locator('.crud-form__save').click()
  await modify.locator('.el-form-item__error:text-is("【名称】不能为空")').waitFor()
  assert.equal(requestsTo(h, 'PUT', '/pro/system/organization/').length, 0)

  await formItem(modify, '名称').locator('input').fill('研发中心')
  await choose(page, formItem(modify, '状态'), '停用')
  await modify.locator('.crud-form__save').click()
  await waitForRows(
    page,
    (rows) => rows.some((r) => r.includes('研发中心') && r.includes('停用')) || rows.every((r) => !r.includes('研发')),
  )
  const [sent] = requestsTo(h, 'PUT', '/pro/system/organization/')
  assert.deepEqual(
    [sent.body.id, sent.body.name, sent.body.status, sent.body.type, sent.body.organization],
    ['org-rd', '研发中心', 'DISABLED', 'DEPARTMENT', 'org-hq'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('permission items: an external menu needs a web address, and a menu without a view type saves', async () => {
  const { page, errors, toasts } = await openAdminPage(h, '/system/permissionItem')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('用户')))
  await page.locator('.crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  await formItem(add, '名称').locator('input').fill('帮助文档')
  await formItem(add, '编码').locator('input').fill('docs')
  await choose(page, formItem(add, '类型'), '菜单')
  // a menu without a view type shows neither 视图编码 nor 组件 and demands neither
  assert.equal(await formItem(add, '视图编码').count(), 0)
  assert.equal(await formItem(add, '组件').count(), 0)
  await choose(page, formItem(add, '视图类型'), '外部')
  assert.equal(await formItem(add, '视图编码').count(), 0)

  const save = async () => add.locator('.crud-form__save').click()
  await save()
  await toasts.waitFor('【外部链接】不能为空', { type: 'warning' })
  await formItem(add, '外部链接').locator('input').fill('javascript:alert(document.cookie)')
  await save()
  await toasts.waitFor('【外部链接】只能是 http 或 https 地址', { type: 'warning' })
  assert.equal(requestsTo(h, 'POST', '/pro/system/permissionItem/').length, 0)

  await formItem(add, '外部链接').locator('input').fill('https://docs.example.com/')
  await save()
  await waitUntil(() => requestsTo(h, 'POST', '/pro/system/permissionItem/').length === 1)
  const [sent] = requestsTo(h, 'POST', '/pro/system/permissionItem/')
  assert.deepEqual(
    [sent.body.type, sent.body.viewType, sent.body.externalLink, sent.body.viewCode ?? ''],
    ['MENU', 'EXTERNAL', 'https://docs.example.com/', ''],
  )

  // a folder of menus: type MENU, no view type
  await page.locator('.crud-list__add').click()
  await add.waitFor()
  await formItem(add, '名称').locator('input').fill('工具')
  await formItem(add, '编码').locator('input').fill('tools')
  await choose(page, formItem(add, '类型'), '菜单')
  await save()
  await waitUntil(() => requestsTo(h, 'POST', '/pro/system/permissionItem/').length === 2)
  assert.equal(requestsTo(h, 'POST', '/pro/system/permissionItem/')[1].body.viewType ?? '', '')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('工具')))

  // the service refuses a link that is not a web address whatever the page sent
  const refused = await fetch(`${h.service.url}/pro/system/permissionItem/`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Token': h.service.signIn('demo').token },
    body: JSON.stringify({
      permissionItem: 'pi-root',
      name: 'x',
      code: 'x',
      type: 'MENU',
      viewType: 'EXTERNAL',
      externalLink: 'javascript:alert(1)',
    }),
  })
  assert.equal(refused.status, 400)
  assert.deepEqual(errors, [])
  await page.close()
})

test('dictionary items opened without a type in the address follow the tree; with one, start on it', async () => {
  const { page, errors } = await openAdminPage(h, '/system/dictionaryItem')
  await waitUntil(() =>
    requestsTo(h, 'GET', '/pro/system/dictionaryItem/page').some((r) => r.query.dictionaryType === 'dt-root'),
  )
  await page.locator('.aside-tree .el-tree-node__content').filter({ hasText: '性别' }).click()
  await waitForRows(
    page,
    (rows) => rows.length === 2 && rows.some((r) => r.includes('男')) && rows.some((r) => r.includes('女')),
  )
  assert.equal(requestsTo(h, 'GET', '/pro/system/dictionaryItem/page').at(-1).query.dictionaryType, 'dt-gender')
  // refreshing keeps the tree's type
  await page.locator('.crud-list__refresh').click()
  await waitUntil(() => requestsTo(h, 'GET', '/pro/system/dictionaryItem/page').length >= 3)
  assert.equal(requestsTo(h, 'GET', '/pro/system/dictionaryItem/page').at(-1).query.dictionaryType, 'dt-gender')

  await page.goto(`${h.service.url}/index.html#/system/dictionaryItem?id=dt-status`)
  await waitForRows(page, (rows) => rows.length === 2 && rows.some((r) => r.includes('停用')))
  assert.equal(requestsTo(h, 'GET', '/pro/system/dictionaryItem/page').at(-1).query.dictionaryType, 'dt-status')
  assert.deepEqual(errors, [])
  await page.close()
})

test('the operation log deletes the ticked entries in one request', async () => {
  const { page, errors, toasts } = await openAdminPage(h, '/system/log')
  await waitForRows(page, (rows) => rows.length === 4)
  await page.locator('.crud-list__batchRemove').click()
  await toasts.waitFor('请至少选中一行')
  await tableRow(page.locator('.crud-list'), '新增组织机构').locator('.el-checkbox').click()
  await tableRow(page.locator('.crud-list'), '重置密码').locator('.el-checkbox').click()
  await page.locator('.crud-list__batchRemove').click()
  const box = messageBox(page)
  await box.waitFor()
  assert.equal(await box.text(), '此操作将批量删除数据, 是否继续?')
  await box.confirm()
  await waitForRows(page, (rows) => rows.length === 2)
  const removed = h.service.calls('DELETE', '/pro/system/log/*')
  assert.deepEqual(
    removed.map((e) => e.path),
    ['/pro/system/log/log-2,log-3,'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('an account holding only the organisation add code sees "新增" but not "删除", "复制新增" or row "修改"', async () => {
  const { page, errors, user } = await openAdminPage(h, '/system/organization', { signedIn: 'clerk' })
  // reading the list is a code too; the only button code is "add"
  assert.deepEqual(
    user.buttonPermission.filter((c) => c.startsWith('system:organization:')),
    ['system:organization:query', 'system:organization:add'],
  )
  await waitForRows(page, (rows) => rows.some((r) => r.includes('研发部')))
  const buttons = await page.locator('.crud-list__buttons button:visible').allInnerTexts()
  assert.ok(buttons.includes('新增'))
  assert.ok(!buttons.includes('删除') && !buttons.includes('复制新增'), buttons.join(','))
  assert.equal(await page.locator('.crud-row__modify:visible').count(), 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('the service refuses an action whose code the account lacks with "您没有权限访问此资源"', async () => {
  // a page that believes it may delete (its stored codes say so) meets the service's check
  const forced = await openAdminPage(h, '/system/organization', {
    signedIn: 'clerk',
    extraButtons: ['system:organization:remove'],
  })
  await waitForRows(forced.page, (rows) => rows.some((r) => r.includes('研发部')))
  await tableRow(forced.page.locator('.crud-list'), '研发部').locator('.el-checkbox').click()
  await forced.page.locator('.crud-list__batchRemove').click()
  h.expectRefusal({ method: 'DELETE', path: '/pro/system/organization/*', status: 403 })
  await messageBox(forced.page).confirm()
  await forced.toasts.waitFor('您没有权限访问此资源')
  assert.ok(h.service.store.get('/system/organization/', 'org-rd'))
  assert.deepEqual(forced.errors, [])
  await forced.page.close()
})

test('every administration page is reachable from the demo menus, and the demo holds records for each', async () => {
  const viewDir = path.join(repoRoot, 'web', 'modules', 'system', 'view')
  const components = new Set()
  const walk = (nodes) => nodes.forEach((n) => (components.add(n.component), walk(n.children || [])))
  walk(MENUS)
  const pages = fs
    .readdirSync(viewDir)
    .filter((entity) => !['login', 'layout'].includes(entity))
    .filter((entity) => ['list.vue', 'treeList.vue'].some((f) => fs.existsSync(path.join(viewDir, entity, f))))
  const unreachable = pages.filter(
    (entity) => !['list', 'treeList'].some((p) => components.has(`system/view/${entity}/${p}`)),
  )
  assert.deepEqual(unreachable, [])

  h.service.reset()
  h.service.seedDemo()
  const count = (entity) => h.service.store.all(`/system/${entity}/`).length
  const empty = [
    'organization',
    'user',
    'userGroup',
    'permissionItem',
    'dictionaryType',
    'dictionaryItem',
    'param',
    'module',
    'queryPlan',
    'log',
  ].filter((e) => count(e) === 0)
  assert.deepEqual(empty, [])
  assert.ok(h.service.access.membersOf('ug-admin').length > 0 && h.service.access.itemsOfGroup('ug-admin').length > 0)
})
