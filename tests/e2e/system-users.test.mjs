// Users and user groups beyond their generated pages, against the stand-in: a user's groups,
// password reset and unlocking; a group's members and permission items, and what the members
// then hold at their next sign-in.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import { readSheet } from '../service/excel.mjs'
import { webRequire } from '../lib/web-modules.mjs'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import {
  choose,
  dialog,
  formItem,
  messageBox,
  openAdminPage,
  requestsTo,
  rowTexts,
  tableRow,
  waitForRows,
} from '../lib/admin-pages.mjs'

const ExcelJS = webRequire('exceljs')
const h = useHarness()

/** Signs in over the service's own sign-in request; answers status and body. */
async function signIn(account, password) {
  const res = await fetch(
    `${h.service.url}/pro/system/user/login?username=${account}&password=${encodeURIComponent(password)}`,
    { method: 'POST' },
  )
  return { status: res.status, body: await res.json() }
}

/** The user list with every status shown and the whole organisation tree listed. */
async function openAllUsers() {
  const opened = await openAdminPage(h, '/system/user')
  const { page } = opened
  await waitForRows(page, (rows) => rows.some((r) => r.includes('演示用户')))
  const filters = page.locator('.filter-form')
  await choose(page, formItem(filters, '状态'), '锁定')
  await filters.locator('.el-checkbox').filter({ hasText: '查询全部' }).click()
  await page.locator('.query-button').click()
  await waitForRows(
    page,
    (rows) => rows.some((r) => r.includes('锁定用户')) && rows.some((r) => r.includes('研发一号')),
  )
  return opened
}

const openRowMenu = async (page, rowText, action) => {
  await tableRow(page.locator('.crud-list'), rowText).locator('.crud-row__more').click()
  await page.locator(`.el-dropdown-menu:visible .crud-row__${action}`).click()
}

test('"用户组" opens the groups of the user ticked and saves half-ticked then ticked ids without reloading the list', async () => {
  const { page, errors } = await openAllUsers()
  const pageLoads = requestsTo(h, 'GET', '/pro/system/user/page').length
  await tableRow(page.locator('.crud-list'), '研发一号').locator('.crud-row__configUserGroup').click()
  const groups = dialog(page, '用户组——多选')
  await groups.waitFor()
  assert.equal(requestsTo(h, 'GET', '/pro/system/user/u-rd-1/getUserGroup').length, 1)
  // the leaf group is ticked, its parent shows half-ticked through the tree
  const node = (label) => groups.locator('.el-tree-node__content').filter({ hasText: label }).locator('.el-checkbox')
  await waitUntil(async () => (await node('组织录入员').getAttribute('class')).includes('is-checked'))
  assert.match(await node('全部用户组').locator('.el-checkbox__input').getAttribute('class'), /is-indeterminate/)
  assert.doesNotMatch(await node('管理员').getAttribute('class'), /is-checked/)

  await groups.locator('.picker-confirm').click()
  await waitUntil(() => requestsTo(h, 'PUT', '/pro/system/user/u-rd-1/saveUserGroup').length === 1)
  assert.deepEqual(requestsTo(h, 'PUT', '/pro/system/user/u-rd-1/saveUserGroup')[0].body, ['ug-all', 'ug-clerk'])

  // a second time, with the administrators' group ticked as well: the parent is now ticked too
  await tableRow(page.locator('.crud-list'), '研发一号').locator('.crud-row__configUserGroup').click()
  await groups.waitFor()
  await waitUntil(async () => (await node('组织录入员').getAttribute('class')).includes('is-checked'))
  await node('管理员').click()
  await groups.locator('.picker-confirm').click()
  await waitUntil(() => requestsTo(h, 'PUT', '/pro/system/user/u-rd-1/saveUserGroup').length === 2)
  assert.deepEqual(
    new Set(requestsTo(h, 'PUT', '/pro/system/user/u-rd-1/saveUserGroup')[1].body),
    new Set(['ug-all', 'ug-admin', 'ug-clerk']),
  )
  assert.deepEqual(new Set(h.service.access.groupsOfUser('u-rd-1')), new Set(['ug-all', 'ug-admin', 'ug-clerk']))
  assert.equal(requestsTo(h, 'GET', '/pro/system/user/page').length, pageLoads)
  assert.deepEqual(errors, [])
  await page.close()
})

test('"重置密码" asks first, sends one reset and no list reload, and the user signs in with the new password', async () => {
  const { page, errors, toasts } = await openAllUsers()
  const pageLoads = requestsTo(h, 'GET', '/pro/system/user/page').length
  const box = messageBox(page)

  await openRowMenu(page, '研发一号', 'resetPassword')
  await box.waitFor()
  assert.equal(await box.text(), '是否重置密码？')
  assert.equal(await box.title(), '确认')
  await box.cancel()
  await toasts.waitFor('已取消')
  assert.equal(requestsTo(h, 'PUT', '/pro/system/user/u-rd-1/resetPassword').length, 0)

  await openRowMenu(page, '研发一号', 'resetPassword')
  await box.confirm()
  await toasts.waitFor('密码已重置，新密码已发送给该用户')
  assert.equal(requestsTo(h, 'PUT', '/pro/system/user/u-rd-1/resetPassword').length, 1)
  assert.equal(requestsTo(h, 'GET', '/pro/system/user/page').length, pageLoads)

  const password = h.service.mailbox.get('rd1')
  assert.ok(password)
  // the password is nowhere in what the page was told
  assert.ok(!(await toasts.texts()).some((t) => t.includes(password)))
  const { status, body } = await signIn('rd1', password)
  assert.equal(status, 200)
  assert.equal(body.data.forceChangePasswordFlag, 'YES')
  assert.deepEqual(errors, [])
  await page.close()
})

test('"手工解锁" asks first, reloads the list with 锁定时间 empty, and the account signs in again', async () => {
  const { page, errors, toasts } = await openAllUsers()
  h.service.setPassword('u-locked', 'Locked#2026')
  assert.equal((await signIn('locked1', 'Locked#2026')).status, 400)
  const lockTime = async () => {
    const headers = await page.locator('.crud-list .el-table__header th').allInnerTexts()
    const cells = await tableRow(page.locator('.crud-list'), '锁定用户').locator('td').allInnerTexts()
    // the selection column has no header text
    return cells[headers.indexOf('锁定时间')].trim()
  }
  assert.equal(await lockTime(), '2026-12-14 08:30:00')
  const box = messageBox(page)

  await openRowMenu(page, '锁定用户', 'unlock')
  await box.waitFor()
  assert.equal(await box.text(), '是否解锁账号？')
  await box.cancel()
  await toasts.waitFor('已取消')
  assert.equal(requestsTo(h, 'PUT', '/pro/system/user/u-locked/unlock').length, 0)

  const pageLoads = requestsTo(h, 'GET', '/pro/system/user/page').length
  await openRowMenu(page, '锁定用户', 'unlock')
  await box.confirm()
  await waitUntil(() => requestsTo(h, 'GET', '/pro/system/user/page').length === pageLoads + 1)
  await waitForRows(page, (rows) =>
    rows.some((r) => r.includes('锁定用户') && r.includes('正常') && !r.includes('08:30')),
  )
  assert.equal(await lockTime(), '')
  assert.equal((await signIn('locked1', 'Locked#2026')).status, 200)
  assert.deepEqual(errors, [])
  await page.close()
})

test('the member dialog lists members or all users, refuses a duplicate, saves the waiting ids once and removes members', async () => {
  const { page, errors, toasts } = await openAdminPage(h, '/system/userGroup')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('组织录入员')))
  await tableRow(page.locator('.crud-list'), '组织录入员').locator('.crud-row__configUser').click()
  const members = dialog(page, '用户设置')
  await members.waitFor()
  assert.match(await members.getAttribute('class'), /is-fullscreen/)
  const list = members.locator('.member-list')
  // the first organisation holds none of the group's members directly
  await waitUntil(() =>
    requestsTo(h, 'GET', '/pro/system/user/userGroup/ug-clerk').some((r) => r.query.organization === 'org-hq'),
  )
  const first = requestsTo(h, 'GET', '/pro/system/user/userGroup/ug-clerk').find(
    (r) => r.query.organization === 'org-hq',
  )
  assert.equal(first.query.status, 'NORMAL')

  // "查询全部" and "全部用户": every active user below the head office
  await list.locator('.el-checkbox').filter({ hasText: '查询全部' }).click()
  await list.locator('.el-checkbox').filter({ hasText: '全部用户' }).click()
  await list.locator('.query-button').click()
  await waitForRows(list, (rows) => rows.length === 4, '.member-list')
  const sent = requestsTo(h, 'GET', '/pro/system/user/userGroup/ug-clerk').at(-1).query
  assert.deepEqual(
    [sent.ignoreParent, sent.ignoreUserGroup, sent.organization, sent.status],
    ['true', 'true', 'org-hq', 'NORMAL'],
  )

  // one by its row button, then again: refused
  await tableRow(list, '市场一号').locator('.member-row__add').click()
  await tableRow(list, '市场一号').locator('.member-row__add').click()
  await toasts.waitFor('已存在，无需重复添加')
  // ticking two rows adds the one not yet waiting
  await tableRow(list, '演示用户').locator('.el-checkbox').click()
  await tableRow(list, '市场一号').locator('.el-checkbox').click()
  await list.locator('.member-list__add').click()
  assert.deepEqual(await list.locator('.member-list__tag').allInnerTexts(), ['市场一号 mk1', '演示用户 demo'])

  // closing a tag asks first
  const box = messageBox(page)
  await list.locator('.member-list__tag').filter({ hasText: '演示用户' }).locator('.el-tag__close').click()
  await box.waitFor()
  assert.equal(await box.text(), '此操作将从待添加列表中移除该用户, 是否继续?')
  await box.cancel()
  await toasts.waitFor('已取消')
  assert.equal(await list.locator('.member-list__tag').count(), 2)

  await list.locator('.member-list__save').click()
  await waitUntil(() => requestsTo(h, 'POST', '/pro/system/userGroup/ug-clerk/user').length === 1)
  assert.deepEqual(requestsTo(h, 'POST', '/pro/system/userGroup/ug-clerk/user')[0].body, ['u-mk-1', 'u-demo'])
  // the waiting list stays as it was after the save: a second save sends the same users again
  await list.locator('.member-list__save').click()
  await waitUntil(() => requestsTo(h, 'POST', '/pro/system/userGroup/ug-clerk/user').length === 2)
  assert.deepEqual(requestsTo(h, 'POST', '/pro/system/userGroup/ug-clerk/user')[1].body, ['u-mk-1', 'u-demo'])
  assert.deepEqual(await list.locator('.member-list__tag').allInnerTexts(), ['市场一号 mk1', '演示用户 demo'])

  // the group's own members now include them; one is removed by its row button
  await list.locator('.el-checkbox').filter({ hasText: '全部用户' }).click()
  await list.locator('.query-button').click()
  await waitForRows(list, (rows) => rows.length === 4 && rows.some((r) => r.includes('市场一号')), '.member-list')
  await tableRow(list, '市场一号').locator('.member-row__remove').click()
  await box.waitFor()
  assert.equal(await box.text(), '此操作将解除用户组与用户关联关系, 是否继续?')
  await box.confirm()
  await waitForRows(list, (rows) => rows.length === 3 && !rows.some((r) => r.includes('市场一号')), '.member-list')
  assert.deepEqual(requestsTo(h, 'PUT', '/pro/system/userGroup/ug-clerk/user')[0].body, ['u-mk-1'])

  // the button-row removal needs a ticked row
  await list.locator('.member-list__remove').click()
  await toasts.waitFor('请至少选中一行')
  assert.equal(requestsTo(h, 'PUT', '/pro/system/userGroup/ug-clerk/user').length, 1)
  assert.deepEqual(await rowTexts(list).then((rows) => rows.length), 3)
  assert.deepEqual(errors, [])
  await page.close()
})

test('"权限" saves the group\'s permission items, and its members hold those codes at their next sign-in', async () => {
  const { page, errors } = await openAdminPage(h, '/system/userGroup')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('组织录入员')))
  h.service.setPassword('u-clerk', 'Clerk#2026')
  const before = await signIn('clerk', 'Clerk#2026')
  assert.ok(before.body.data.buttonPermission.includes('system:organization:add'))
  assert.ok(!before.body.data.buttonPermission.includes('system:organization:remove'))

  await tableRow(page.locator('.crud-list'), '组织录入员').locator('.crud-row__configPermission').click()
  const items = dialog(page, '权限项——多选')
  await items.waitFor()
  // the organisation page's buttons: "新增" is granted, "删除" is ticked now
  const organisation = items
    .locator('.el-tree-node')
    .filter({ has: page.locator('.el-tree-node__content', { hasText: /^组织机构$/ }) })
    .last()
  await organisation.waitFor()
  if (!(await organisation.getAttribute('class')).includes('is-expanded'))
    await organisation.locator('.el-tree-node__expand-icon').first().click()
  const button = (label) =>
    organisation
      .locator('.el-tree-node__content')
      .filter({ hasText: new RegExp(`^${label}$`) })
      .locator('.el-checkbox')
  await waitUntil(async () => (await button('新增').getAttribute('class')).includes('is-checked'))
  await button('删除').click()
  await items.locator('.picker-confirm').click()
  await waitUntil(() => requestsTo(h, 'PUT', '/pro/system/userGroup/ug-clerk/savePermission').length === 1)
  const saved = requestsTo(h, 'PUT', '/pro/system/userGroup/ug-clerk/savePermission')[0].body
  // half-ticked ancestors first, then the ticked buttons
  assert.deepEqual(saved.slice(0, 2), ['pi-root', 'pi-organization'])
  assert.deepEqual(
    new Set(saved.slice(2)),
    new Set(['pi-organization-query', 'pi-organization-add', 'pi-organization-remove']),
  )

  const after = await signIn('clerk', 'Clerk#2026')
  assert.ok(after.body.data.buttonPermission.includes('system:organization:remove'))
  assert.ok(!after.body.data.buttonPermission.includes('system:organization:modify'))
  assert.deepEqual(errors, [])
  await page.close()
})

test('users: the export holds the listed users, an imported sheet adds users, a duplicate account refuses the whole sheet', async () => {
  const { page, errors, toasts } = await openAllUsers()
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('.crud-list__export').click()])
  assert.match(download.suggestedFilename(), /^用户20261214090\d{3}\.xlsx$/)
  const exported = await readSheet(fs.readFileSync(await download.path()))
  assert.deepEqual(exported[0], ['姓名', '账号', '组织机构', '性别', '手机号', '邮箱', '职位', '状态', '排序'])
  assert.ok(exported.some((row) => row[1] === 'locked1' && row[7] === '锁定'))

  const sheet = async (...lines) => {
    const workbook = new ExcelJS.Workbook()
    workbook.addWorksheet('用户').addRows([exported[0], ...lines])
    return Buffer.from(await workbook.xlsx.writeBuffer())
  }
  const input = page.locator('.crud-list__import input[type=file]')
  await input.setInputFiles({
    name: 'users.xlsx',
    mimeType: 'application/octet-stream',
    buffer: await sheet(['新同事', 'newbie', '研发部', '女', '', '', '工程师', '正常', 9]),
  })
  await toasts.waitFor('成功导入 1 条用户')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('新同事')))
  const added = h.service.store.all('/system/user/').find((u) => u.account === 'newbie')
  assert.deepEqual([added.organization, added.gender, added.status], ['org-rd', 'FEMALE', 'NORMAL'])

  h.expectRefusal({ method: 'POST', path: '/pro/system/user/importExcel', status: 400 })
  await input.setInputFiles({
    name: 'users.xlsx',
    mimeType: 'application/octet-stream',
    buffer: await sheet(['其一', 'fresh1', '研发部'], ['重名', 'rd1', '研发部']),
  })
  await toasts.waitFor('第 3 行：账号 rd1 已存在')
  assert.equal(
    h.service.store.all('/system/user/').some((u) => u.account === 'fresh1'),
    false,
  )
  assert.deepEqual(errors, [])
  await page.close()
})
