// Content and desktop administration against the stand-in: a desktop template's card count and
// its layout editor (a broken layout opens empty and is kept unless saved), a portlet's parameter
// page, a content template whose body follows its type, and the desktop template picker of the
// layout editor that offers templates in use only.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, waitUntil } from '../lib/helpers.mjs'
import { dialog, formItem, requestsTo, rowTexts, tableRow } from '../lib/admin-pages.mjs'

const h = useHarness()
const TEMPLATE = '/support/desktopTemplate/'
const card = (i, code, name, x) => ({ i, x, y: 0, w: 6, h: 8, config: { name, code, paramList: [] } })
const BROKEN = '[{"i":"a","x":0,'

async function openPage(hash, seed = {}) {
  h.service.reset()
  h.service.seedSystem()
  for (const [url, rows] of Object.entries(seed)) h.service.store.seed(url, rows)
  const { page, errors } = await h.newPage({ signedIn: true, clock: '2026-12-14 09:00:00' })
  const toasts = await captureToasts(page)
  await page.goto(`${h.service.url}/index.html#${hash}`)
  await page.waitForSelector('.crud-list .el-table')
  return { page, errors, toasts }
}
const list = (page) => page.locator('.crud-list')

test('desktop templates: two cards say "已配置 2 个组件"; a broken layout says 0, opens an empty editor and is kept unless saved', async () => {
  const { page, errors, toasts } = await openPage('/support/desktopTemplate', {
    [TEMPLATE]: [
      {
        id: 'dt-two',
        name: '两张卡片',
        code: 'two',
        status: 'NORMAL',
        orderNo: '10',
        config: JSON.stringify([card('a', 'notice', '公告', 0), card('b', 'favorite', '常用链接', 6)]),
      },
      { id: 'dt-broken', name: '坏的布局', code: 'broken', status: 'NORMAL', orderNo: '11', config: BROKEN },
    ],
  })
  const summary = (scope) => formItem(scope, '配置').locator('[data-desktop-config-summary]')

  await tableRow(list(page), '两张卡片').locator('.crud-row__modify').click()
  let modify = dialog(page, '修改')
  await modify.waitFor()
  await waitUntil(async () => (await summary(modify).textContent()) === '已配置 2 个组件')
  await modify.locator('.crud-form__close').click()

  await tableRow(list(page), '坏的布局').locator('.crud-row__modify').click()
  modify = dialog(page, '修改')
  await modify.waitFor()
  await waitUntil(async () => (await summary(modify).textContent()) === '已配置 0 个组件')
  await formItem(modify, '配置').locator('[data-action="open-desktop-config"]').click()
  const editor = page.locator('.config-desktop')
  await editor.locator('[data-editor-grid]').waitFor()
  assert.equal(await editor.locator('[data-editor-grid] [data-portlet]').count(), 0)
  await editor.locator('.el-dialog__headerbtn').click()
  await editor.waitFor({ state: 'hidden' })
  // the other fields change; the layout text goes back exactly as it came
  await formItem(modify, '备注').locator('textarea').fill('待修复')
  await modify.locator('.crud-form__save').click()
  await toasts.waitFor('修改成功')
  const [saved] = requestsTo(h, 'PUT', `/pro${TEMPLATE}`)
  assert.equal(saved.body.config, BROKEN)
  assert.equal(h.service.store.get(TEMPLATE, 'dt-broken').config, BROKEN)

  // the view dialog opens the editor read-only: no "保存", no "应用模板"
  await tableRow(list(page), '两张卡片').dblclick()
  const view = dialog(page, '查看')
  await view.waitFor()
  await formItem(view, '配置').locator('[data-action="open-desktop-config"]').click()
  await editor.locator('[data-editor-grid] [data-portlet]').nth(1).waitFor()
  assert.equal(await editor.locator('[data-editor-action]').count(), 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('desktop templates: a layout saved in the editor is what the template stores', async () => {
  const { page, errors, toasts } = await openPage('/support/desktopTemplate', {
    [TEMPLATE]: [
      {
        id: 'dt-one',
        name: '一张卡片',
        code: 'one',
        status: 'NORMAL',
        orderNo: '10',
        config: JSON.stringify([card('a', 'notice', '公告', 0)]),
      },
    ],
  })
  await tableRow(list(page), '一张卡片').locator('.crud-row__modify').click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  await formItem(modify, '配置').locator('[data-action="open-desktop-config"]').click()
  const editor = page.locator('.config-desktop')
  await editor.locator('[data-editor-grid] [data-portlet]').waitFor()
  // remove the card, save the layout, then the template
  await editor.locator('[data-portlet-id="a"] [data-tool="remove"]').click()
  await page.locator('.el-message-box__btns .el-button--primary').click()
  await waitUntil(async () => (await editor.locator('[data-editor-grid] [data-portlet]').count()) === 0)
  await editor.locator('[data-editor-action="save"]').click()
  await waitUntil(
    async () =>
      (await formItem(modify, '配置').locator('[data-desktop-config-summary]').textContent()) === '已配置 0 个组件',
  )
  await modify.locator('.crud-form__save').click()
  await toasts.waitFor('修改成功')
  assert.equal(h.service.store.get(TEMPLATE, 'dt-one').config, '[]')
  assert.deepEqual(errors, [])
  await page.close()
})

test('the layout editor\'s "桌面模板选择" starts with the templates in use only', async () => {
  const { page, errors } = await openPage('/support/desktopTemplate', {
    [TEMPLATE]: [{ id: 'dt-off', name: '停用的模板', code: 'off', status: 'DISABLED', orderNo: '10', config: '[]' }],
  })
  await tableRow(list(page), '默认模板').locator('.crud-row__modify').click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  await formItem(modify, '配置').locator('[data-action="open-desktop-config"]').click()
  await page.locator('.config-desktop [data-template-select] .reference-field__open').click()
  const picker = dialog(page, '桌面模板选择')
  await picker.waitFor()
  await waitUntil(async () => (await rowTexts(picker)).some((r) => r.includes('时间经营者')))
  assert.ok(!(await rowTexts(picker)).some((r) => r.includes('停用的模板')))
  assert.equal(requestsTo(h, 'GET', `/pro${TEMPLATE}page`).slice(-1)[0].query.status, 'NORMAL')
  assert.equal((await picker.boundingBox()).width, 880)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a portlet\'s "参数" lists its parameters and a new one starts with the portlet; from the plain list the portlet must be picked', async () => {
  const { page, errors, toasts } = await openPage('/support/portlet')
  await tableRow(list(page), '加入交流群').locator('.crud-row__configParam').click()
  await page.waitForURL(/#\/support\/portletParam\?id=p-wechatGroup$/)
  await waitUntil(
    async () => {
      const rows = await rowTexts(list(page))
      return rows.length === 2 && rows.some((r) => r.includes('qrcodeUrl')) && rows.some((r) => r.includes('wxId'))
    },
    { message: 'only the portlet’s two parameters' },
  )
  await page.locator('.crud-list__add').click()
  let add = dialog(page, '新增')
  await add.waitFor()
  await waitUntil(async () => (await formItem(add, '组件').locator('input').first().inputValue()) === '加入交流群')
  await formItem(add, '名称').locator('input').fill('群名称')
  await formItem(add, '编码').locator('input').fill('groupName')
  await formItem(add, '值').locator('input').fill('效率交流')
  await add.locator('.crud-form__save').click()
  await toasts.waitFor('新增成功')
  assert.equal(requestsTo(h, 'POST', '/pro/support/portletParam/')[0].body.portlet, 'p-wechatGroup')
  // the catalog hands the new parameter to cards dropped from now on
  const { token } = h.service.signIn('demo')
  const catalog = (
    await (await fetch(`${h.service.url}/pro/support/portlet/getPortletList`, { headers: { 'X-Token': token } })).json()
  ).data
  assert.deepEqual(
    catalog.find((p) => p.id === 'p-wechatGroup').paramList.map((p) => p.code),
    ['qrcodeUrl', 'wxId', 'groupName'],
  )

  // the plain parameter list: every portlet's parameters, and the portlet is required
  await page.goto(`${h.service.url}/index.html#/support/portletParam`)
  await waitUntil(async () => (await rowTexts(list(page))).some((r) => r.includes('size')), {
    message: 'all parameters',
  })
  await page.locator('.crud-list__add').click()
  add = dialog(page, '新增')
  await add.waitFor()
  assert.equal(await formItem(add, '组件').locator('input').first().inputValue(), '')
  await add.locator('.crud-form__save').click()
  await add.locator('.el-form-item__error:text-is("【组件】不能为空")').waitFor()
  assert.deepEqual(errors, [])
  await page.close()
})

test("a content template's body follows its type; switching from text to Markdown keeps the text", async () => {
  const { page, errors } = await openPage('/support/contentTemplate', {
    '/support/contentTemplate/': [
      {
        id: 'ct-1',
        category: 'MESSAGE',
        name: '欢迎消息',
        code: 'welcome',
        type: 'TEXT',
        content: '欢迎加入',
        orderNo: '01',
      },
    ],
  })
  await tableRow(list(page), '欢迎消息').locator('.crud-row__modify').click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  assert.equal((await modify.boundingBox()).width, 800)
  const content = formItem(modify, '内容')
  await waitUntil(async () => (await content.locator('textarea').inputValue()) === '欢迎加入')
  await formItem(modify, '类型').locator('.el-select__wrapper').click()
  await page.locator('.el-select-dropdown:visible .el-select-dropdown__item', { hasText: '富文本' }).click()
  await content.locator('.cm-content').waitFor()
  await waitUntil(async () => (await content.locator('.cm-content').innerText()).includes('欢迎加入'), {
    message: 'the text moved into the editor',
  })
  await formItem(modify, '类型').locator('.el-select__wrapper').click()
  await page.locator('.el-select-dropdown:visible .el-select-dropdown__item', { hasText: '无内容' }).click()
  await waitUntil(async () => (await formItem(modify, '内容').count()) === 0, { message: 'no body for "无内容"' })
  assert.deepEqual(errors, [])
  await page.close()
})

test('every content and scheduler page is in the demo menus for administrators only, and the demo holds records for each', async () => {
  const pages = [
    ...['notice', 'portlet', 'portletParam', 'desktopTemplate', 'contentTemplate', 'serialNo'].map((e) => [
      `support/view/${e}/list`,
      `/support/${e}/`,
    ]),
    ...['job', 'jobParam', 'schedulerJob', 'schedulerJobParam'].map((e) => [
      `scheduler/view/${e}/list`,
      `/scheduler/${e}/`,
    ]),
  ]
  const components = (nodes, out = new Set()) => {
    for (const n of nodes) {
      out.add(n.component)
      components(n.children || [], out)
    }
    return out
  }
  h.service.reset()
  h.service.seedDemo()
  const demo = h.service.store.all('/system/user/').find((u) => u.account === 'demo')
  const reader = h.service.store.all('/system/user/').find((u) => u.account === 'rd1')
  const forAdmin = components(h.service.permissions.menusOf(demo))
  const forReader = components(h.service.permissions.menusOf(reader))
  assert.deepEqual(
    pages.filter(([component]) => !forAdmin.has(component)),
    [],
  )
  assert.deepEqual(
    pages.filter(([component]) => forReader.has(component)),
    [],
  )
  assert.ok(forReader.has('support/view/notice/noticeViewList'), 'readers keep the notice list')
  assert.deepEqual(
    pages.filter(([, url]) => h.service.store.all(url).length === 0).map(([, url]) => url),
    [],
  )

  // the service itself refuses a reader the administration lists
  const { token } = h.service.signIn('rd1')
  for (const [method, url] of [
    ['GET', '/pro/scheduler/schedulerJob/page'],
    ['PUT', '/pro/scheduler/schedulerJob/pauseAll'],
    ['GET', '/pro/support/contentTemplate/page'],
    ['GET', '/pro/support/serialNo/page'],
    // the catalog is every desktop's to read, not to change
    ['PUT', '/pro/support/portlet/p-notice/disable'],
  ]) {
    const res = await fetch(`${h.service.url}${url}`, { method, headers: { 'X-Token': token } })
    assert.equal(res.status, 403, `${method} ${url}`)
  }
})
