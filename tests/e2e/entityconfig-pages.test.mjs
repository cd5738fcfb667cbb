// The low-code configuration pages against the stand-in on the sample configuration: generating
// tables, an entity's models and views, the view configuration by drag and drop with its buttons,
// the field dialogs' conditional fields and checks, the form designer and the data-permission
// editor, and every page of the menu.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, waitUntil } from '../lib/helpers.mjs'
import { choose, dialog, formItem, messageBox, requestsTo, tableRow, waitForRows } from '../lib/admin-pages.mjs'

const h = useHarness()
const CLOCK = '2026-12-14 09:00:00'

async function openPage(hash, ready) {
  h.service.reset()
  h.service.seedSystem()
  h.service.seedEntityConfig()
  const { page, errors } = await h.newPage({ signedIn: true, clock: CLOCK })
  const toasts = await captureToasts(page)
  await page.goto(`${h.service.url}/index.html#${hash}`)
  await page.locator(ready).first().waitFor()
  return { page, errors, toasts }
}
const logged = (method, path) => requestsTo(h, method, path)
const tagsOf = (area) =>
  area
    .locator('.el-tag')
    .allInnerTexts()
    .then((texts) => texts.map((t) => t.trim()))

test('entities: "生成库表 " asks first, then wants ticked rows; with rows ticked it generates', async () => {
  const { page, errors, toasts } = await openPage('/entityconfig/entity', '.crud-list .el-table')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('请假单')))
  const box = messageBox(page)

  await page.locator('.crud-list__generateTable').click()
  await box.waitFor()
  assert.equal(await box.text(), '此操作将批量生成库表, 是否继续?')
  assert.equal(await box.title(), '确认')
  await box.confirm()
  await toasts.waitFor('请至少选中一行')

  // dismissed: nothing is sent
  await page.locator('.crud-list__generateTable').click()
  await box.waitFor()
  await box.cancel()
  await toasts.waitFor('已取消')

  // "生成代码 " checks the rows without a question
  await page.locator('.crud-list__generateCode').click()
  await waitUntil(async () => (await toasts.texts()).filter((t) => t === '请至少选中一行').length === 2)
  assert.equal(await page.locator('.el-message-box').isVisible(), false)

  await tableRow(page.locator('.crud-list'), '请假单').locator('.el-checkbox').click()
  await page.locator('.crud-list__generateTable').click()
  await box.waitFor()
  await box.confirm()
  await toasts.waitFor('生成库表成功')
  const sent = h.service.calls('POST', '/pro/entityconfig/entity/generate*')
  assert.deepEqual(
    sent.map((e) => e.path),
    ['/pro/entityconfig/entity/generateTable/ent-leave,'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test("an entity's configuration: models of that entity, a model added there carries it, the parent picker opens on the base entity", async () => {
  const { page, errors } = await openPage('/entityconfig/entity', '.crud-list .el-table')
  await tableRow(page.locator('.crud-list'), '请假单').locator('.crud-row__config').click()
  await page.locator('.config-entity').waitFor()
  await waitForRows(page, (rows) => rows.length === 1 && rows[0].includes('请假单'), '.config-entity')
  assert.ok(logged('GET', '/pro/entityconfig/entityModel/page').some((e) => e.query.entity === 'ent-leave'))

  await page.locator('.config-entity .crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  await formItem(add, '父级模型').locator('.reference-field__open').click()
  const picker = page.locator('.el-dialog').filter({ hasText: '实体模型选择' })
  await waitForRows(picker, (rows) => rows.some((r) => r.includes('基础模型')), '.el-dialog')
  assert.ok(logged('GET', '/pro/entityconfig/entityModel/page').some((e) => e.query.entity === '1'))
  await tableRow(picker, '基础模型').click()
  await picker.locator('.el-button--primary').last().click()
  await waitUntil(async () => (await formItem(add, '父级模型').locator('input').inputValue()) === '基础模型')
  await formItem(add, '名称').locator('input').fill('请假明细')
  await formItem(add, '编码').locator('input').fill('leaveItem')
  await add.locator('.crud-form__save').click()
  await waitUntil(() => logged('POST', '/pro/entityconfig/entityModel/').length === 1)
  const [sent] = logged('POST', '/pro/entityconfig/entityModel/')
  assert.deepEqual(
    [sent.body.entity, sent.body.parentModel, sent.body.name, sent.body.mainModelFlag],
    ['ent-leave', 'em-base', '请假明细', 'NO'],
  )
  await waitForRows(page, (rows) => rows.some((r) => r.includes('请假明细')), '.config-entity')
  assert.deepEqual(errors, [])
  await page.close()
})

test('views: "配置" says "无需配置" for a tree view and opens the list configuration for a list view; choosing a type names the view', async () => {
  const { page, errors, toasts } = await openPage('/entityconfig/configEntity?id=ent-leave', '.config-entity .el-table')
  await page.locator('.config-entity__menu .el-menu-item', { hasText: '视图' }).click()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('树视图')), '.config-entity')

  await page.locator('.config-entity .crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  await choose(page, formItem(add, '视图类型'), '树表视图')
  await waitUntil(async () => (await formItem(add, '编码').locator('input').inputValue()) === 'treeList')
  assert.equal(await formItem(add, '名称').locator('input').inputValue(), '树表视图')
  assert.equal(await formItem(add, '树路径').count(), 1)
  assert.equal(await formItem(add, '保存前').count(), 0)
  await add.locator('.crud-form__close').click()

  await tableRow(page.locator('.config-entity'), '树视图').locator('.crud-row__configView').click()
  await toasts.waitFor('无需配置')
  assert.match(page.url(), /configEntity/)

  await tableRow(page.locator('.config-entity'), '列表视图').locator('.crud-row__configView').click()
  await page.locator('.list-view-config').waitFor()
  assert.match(decodeURIComponent(page.url()), /listViewConfig\?id=ev-list&viewType=LIST/)
  const titles = (await page.locator('.list-view-config .el-card__header').allInnerTexts()).map((t) => t.trim())
  assert.deepEqual(titles, ['页按钮配置', '属性列表', '查询条件', '查询结果', '行按钮配置'])
  assert.deepEqual(errors, [])
  await page.close()
})

test('list view configuration: a dragged property becomes a condition once, and clearing asks and empties the area', async () => {
  // the reference view starts without conditions, and a reference view has no button areas
  const { page, errors, toasts } = await openPage(
    '/entityconfig/listViewConfig?id=ev-reference&viewType=REFERENCE',
    '.property-card__tag',
  )
  assert.equal(await page.locator('.button-area').count(), 0)
  const conditions = page.locator('.field-area--viewQueryCondition')
  const results = page.locator('.field-area--viewQueryResult')
  const property = (name) => page.locator('.property-card__item', { hasText: name })
  await waitUntil(() => logged('GET', '/pro/entityconfig/viewQueryCondition/ev-reference/list').length >= 1)

  await property('名称').dragTo(conditions.locator('.field-area__tags'))
  await waitUntil(async () => (await tagsOf(conditions)).join() === '名称')
  assert.equal(logged('POST', '/pro/entityconfig/viewQueryCondition/ev-reference/addFromModelProperty/name').length, 1)
  const [sort] = logged('PUT', '/pro/entityconfig/viewQueryCondition/ev-reference/updateSort')
  assert.deepEqual(sort.body, [{ index: 0, code: 'name' }])

  // again: refused while dragging; then 天数 goes in and shows that drops still work
  await property('名称').dragTo(conditions.locator('.field-area__tags'))
  await property('天数').dragTo(conditions.locator('.field-area__tags'))
  await waitUntil(async () => (await tagsOf(conditions)).join() === '名称,天数')
  assert.equal(logged('POST', '/pro/entityconfig/viewQueryCondition/ev-reference/addFromModelProperty/name').length, 1)
  // the result columns take 名称 although it is a condition
  await property('名称').dragTo(results.locator('.field-area__tags'))
  await waitUntil(async () => (await tagsOf(results)).join() === '名称')

  const box = messageBox(page)
  await conditions.locator('.field-area__clear').click()
  await box.waitFor()
  assert.equal(await box.text(), '此操作将移除所有查询条件,已配置信息丢失且不可恢复，是否继续?')
  await box.confirm()
  await waitUntil(async () => (await tagsOf(conditions)).length === 0)
  assert.equal(logged('DELETE', '/pro/entityconfig/viewQueryCondition/ev-reference/clear').length, 1)
  assert.deepEqual(await tagsOf(results), ['名称'])
  assert.deepEqual(errors, [])
  await toasts.waitFor('删除成功')
  await page.close()
})

test('list view buttons: "选择模板按钮" adds the ticked templates; clearing the row buttons names "行"', async () => {
  const { page, errors } = await openPage('/entityconfig/listViewConfig?id=ev-list&viewType=LIST', '.button-area__tag')
  const rowButtons = page.locator('.button-area--LIST_ROW')
  await waitUntil(async () => (await tagsOf(rowButtons)).join() === '修改')

  await rowButtons.locator('.button-area__templates').click()
  const choices = page.locator('.el-dialog').filter({ hasText: '选择模板按钮' })
  await choices.locator('.el-checkbox', { hasText: '删除' }).waitFor()
  assert.deepEqual(
    (await choices.locator('.el-checkbox').allInnerTexts()).map((t) => t.trim()),
    ['修改', '删除'],
  )
  const [listed] = logged('GET', '/pro/entityconfig/viewButtonTemplate/list')
  assert.deepEqual(
    [listed.query.buttonType, listed.query.sort_field, listed.query.sort_sortType],
    ['LIST_ROW', 'orderNo', 'ascending'],
  )
  await choices.locator('.el-checkbox', { hasText: '删除' }).click()
  await choices.locator('.button-area__confirm').click()
  await waitUntil(async () => (await tagsOf(rowButtons)).join() === '修改,删除')
  const [added] = logged('POST', '/pro/entityconfig/viewButton/ev-list/LIST_ROW/addFromTemplate/')
  assert.deepEqual(added.body, ['remove'])

  const box = messageBox(page)
  await rowButtons.locator('.button-area__clear').click()
  await box.waitFor()
  assert.equal(await box.text(), '此操作将移除所有行按钮,已配置信息丢失且不可恢复，是否继续?')
  await box.cancel()
  assert.deepEqual(await tagsOf(rowButtons), ['修改', '删除'])
  assert.deepEqual(errors, [])
  await page.close()
})

test('model properties: the data type decides the fields, what a change empties, and the checks before saving', async () => {
  const { page, errors, toasts } = await openPage(
    '/entityconfig/entityModelProperty?id=em-leave',
    '.crud-list .el-table',
  )
  await waitForRows(page, (rows) => rows.length === 6)
  await page.locator('.crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  await formItem(add, '名称').locator('input').fill('金额')
  await formItem(add, '编码').locator('input').fill('amount')
  await choose(page, formItem(add, '数据类型'), '字符串')
  await choose(page, formItem(add, '控件类型'), '文本域')
  // same family: the widget type stays
  await choose(page, formItem(add, '数据类型'), '长文本')
  assert.equal((await formItem(add, '控件类型').locator('.el-select__placeholder').innerText()).trim(), '文本域')
  // another family: emptied, the number widgets offered
  await choose(page, formItem(add, '数据类型'), '小数')
  await waitUntil(
    async () => (await formItem(add, '控件类型').locator('.el-select__placeholder').innerText()).trim() !== '文本域',
  )
  await formItem(add, '控件类型').locator('.el-select__wrapper').click()
  const offered = page.locator('.el-select-dropdown:visible .el-select-dropdown__item')
  await waitUntil(async () => (await offered.allInnerTexts()).join() === '文本框', {
    message: 'the number widgets offered',
  })
  await offered.first().click()
  assert.equal(await formItem(add, '小数位数').count(), 1)
  await add.locator('.crud-form__save').click()
  await toasts.waitFor('请输入最大长度')
  await formItem(add, '最大长度').locator('input').fill('12')
  await add.locator('.crud-form__save').click()
  await toasts.waitFor('请输入小数位数')
  assert.equal(logged('POST', '/pro/entityconfig/entityModelProperty/').length, 0)
  await formItem(add, '小数位数').locator('input').fill('2')
  await add.locator('.crud-form__save').click()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('金额')))
  const [sent] = logged('POST', '/pro/entityconfig/entityModelProperty/')
  assert.deepEqual(
    [sent.body.entityModel, sent.body.dataType, sent.body.widgetType, sent.body.decimalLength],
    ['em-leave', 'DECIMAL', 'TEXT', '2'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('stored code texts are shown as text in the view dialog, never run or drawn as markup', async () => {
  h.service.reset()
  h.service.seedSystem()
  h.service.seedEntityConfig()
  const hook = '<img src=x onerror="window.__hookRan=1">'
  const view = h.service.store.get('/entityconfig/entityView/', 'ev-add')
  h.service.store.put('/entityconfig/entityView/', { ...view, beforeInit: hook, beforeSave: 'window.__hookRan = 2' })
  const { page, errors } = await h.newPage({ signedIn: true, clock: CLOCK })
  await page.goto(`${h.service.url}/index.html#/entityconfig/configEntity?id=ent-leave`)
  await page.locator('.config-entity__menu .el-menu-item', { hasText: '视图' }).click()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('新增视图')), '.config-entity')
  await tableRow(page.locator('.config-entity'), '新增视图').locator('.crud-row__modify').click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  await waitUntil(async () => (await formItem(modify, '初始化前').locator('textarea').inputValue()) === hook)
  assert.equal(await formItem(modify, '保存前').locator('textarea').inputValue(), 'window.__hookRan = 2')
  assert.equal(await modify.locator('img').count(), 0)
  assert.equal(await page.evaluate(() => window.__hookRan), undefined)
  assert.deepEqual(errors, [])
  await page.close()
})

test('the form designer: three properties make two rows; the saved layout comes back after a reload', async () => {
  const { page, errors, toasts } = await openPage(
    '/entityconfig/advanceViewConfig?id=ev-add',
    '.advance-view-config[data-loaded="true"]',
  )
  // the rows of the canvas and the labels in each
  const canvas = page.locator('._fc-designer ._fc-m-drag')
  const layout = () =>
    canvas.evaluate((root) =>
      [...root.querySelectorAll('._fd-row')].map((row) =>
        [...row.querySelectorAll('.el-form-item__label')].map((l) => l.textContent.trim()),
      ),
    )
  await waitUntil(async () => (await layout()).length === 2, { message: 'two rows' })
  assert.deepEqual(await layout(), [['名称', '天数'], ['状态']])
  // the "自定义" menu holds our eleven widgets, in order, each once
  const custom = page.locator('._fc-designer ._fc-l-group', {
    has: page.locator('._fc-l-title', { hasText: '自定义' }),
  })
  assert.deepEqual(
    (await custom.locator('._fc-l-item ._fc-l-name').allTextContents()).map((t) => t.trim()),
    [
      '字典下拉',
      '单选按钮组',
      '组织机构单选',
      '组织机构多选',
      '用户单选',
      '图标',
      '富文本',
      '附件上传',
      '附件管理',
      '附件查看',
      '附件管理上传',
    ],
  )

  await page.locator('.advance-view-config__save').click()
  await toasts.waitFor('保存成功')
  const [saved] = logged('PUT', '/pro/entityconfig/entityView/updateAdvanceConfig')
  const rule = JSON.parse(saved.body.advanceConfigRule)
  assert.equal(saved.body.id, 'ev-add')
  assert.equal(rule.length, 2)
  assert.equal(JSON.parse(saved.body.advanceConfigOption).form.labelWidth, '120px')

  // without the stored design the page would now lay out two properties in one row
  h.service.store.delete('/entityconfig/viewProperty/', 'vp-add-status')
  await page.reload()
  await page.locator('.advance-view-config[data-loaded="true"]').waitFor()
  await waitUntil(async () => (await layout()).length === 2, { message: 'the stored two rows' })
  assert.deepEqual(await layout(), [['名称', '天数'], ['状态']])
  assert.deepEqual(errors, [])
  await page.close()
})

test('data permission: an organisation property offers "当前用户部门" first; "生成SQL" writes the rule with tabs and the fragment', async () => {
  const { page, errors } = await openPage('/entityconfig/configEntity?id=ent-leave', '.config-entity .el-table')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('请假单')), '.config-entity')
  await tableRow(page.locator('.config-entity'), '请假单').locator('.crud-row__configModelDataPermission').click()
  const editor = dialog(page, '配置数据权限')
  await editor.waitFor()
  // the stored rule is loaded into the builder: a condition on 部门
  await waitUntil(async () =>
    (await editor.locator('.data-permission__rule textarea').inputValue()).includes('CurrentDepartment'),
  )
  // the value of the condition (the first cascader is the property's)
  const value = editor.locator('.el-cascader.Everright-filter-CascaderType')
  await value.waitFor()
  await value.click()
  const menu = page.locator('.el-cascader__dropdown:visible .el-cascader-menu').first()
  await menu.locator('.el-cascader-node').first().waitFor()
  const choices = (await menu.locator('.el-cascader-node__label').allInnerTexts()).map((t) => t.trim())
  assert.deepEqual(choices.slice(0, 2), ['当前用户部门', '总部'])
  // (Escape would close the dialog as well) a click beside the builder closes the choices
  await editor.locator('.el-form-item__label', { hasText: '备注' }).click()

  await editor.locator('.data-permission__rule textarea').fill('hand edit')
  await editor.locator('.data-permission__sql-button').click()
  await waitUntil(
    () => logged('POST', '/pro/entityconfig/entityModelDataPermission/em-leave/generateSqlPart').length === 1,
  )
  const rule = await editor.locator('.data-permission__rule textarea').inputValue()
  assert.match(rule, /^\{\n\t"filters": \[/)
  assert.deepEqual(JSON.parse(rule).filters[0].conditions[0].property, 'organization')
  await waitUntil(
    async () =>
      (await editor.locator('.data-permission__sql textarea').inputValue()) ===
      '(organization IN ({@CurrentDepartment@}))',
  )

  // saved as shown, with a hand edit of the fragment
  await editor.locator('.data-permission__sql textarea').fill('(organization IS NOT NULL)')
  await editor.locator('.data-permission__save').click()
  await waitUntil(() => logged('PUT', '/pro/entityconfig/entityModelDataPermission/').length === 1)
  const [saved] = logged('PUT', '/pro/entityconfig/entityModelDataPermission/')
  assert.deepEqual(
    [saved.body.id, saved.body.modelId, saved.body.rule, saved.body.sqlPart],
    ['emdp-leave', 'em-leave', rule, '(organization IS NOT NULL)'],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('every low-code page of the menu opens', async () => {
  const pages = [
    ['/entityconfig/entity', '.crud-list .el-table'],
    ['/entityconfig/viewButtonTemplate', '.crud-list .el-table'],
    ['/entityconfig/template', '.crud-list .el-table'],
    ['/entityconfig/entityModel?id=ent-leave', '.crud-list .el-table'],
    ['/entityconfig/entityView?id=ent-leave', '.crud-list .el-table'],
    ['/entityconfig/detailViewConfig?id=ev-add&viewType=ADD', '.detail-view-config .field-area__tag'],
  ]
  const { page, errors } = await openPage(pages[0][0], pages[0][1])
  for (const [hash, ready] of pages) {
    await page.goto(`${h.service.url}/index.html#${hash}`)
    await page.locator(ready).first().waitFor()
  }
  assert.deepEqual(await tagsOf(page.locator('.detail-view-config .field-area')), ['名称', '天数', '状态'])
  assert.deepEqual(errors, [])
  await page.close()
})

test('the sample entity: the modify dialog is the form laid out for its modify view; its times of day keep their precision', async () => {
  const { page, errors } = await openPage('/entityconfig/template', '.crud-list .el-table')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('示例记录')))
  const row = tableRow(page.locator('.crud-list'), '示例记录')

  await row.dblclick()
  const view = dialog(page, '查看')
  await view.waitFor()
  await waitUntil(async () => (await formItem(view, '时分秒').locator('input').inputValue()) === '09:30:15')
  assert.deepEqual(
    [
      await formItem(view, '时分').locator('input').inputValue(),
      await formItem(view, '时').locator('input').inputValue(),
    ],
    ['09:30', '09'],
  )
  await view.locator('.crud-form__close').click()

  await row.locator('.crud-row__modify').click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  await waitUntil(async () => (await formItem(modify, '名称').locator('input').inputValue()) === '示例记录')
  assert.equal((await modify.boundingBox()).width, 800)
  const labels = await modify.locator('.el-form-item__label').allInnerTexts()
  assert.deepEqual(
    labels.map((l) => l.trim()),
    ['名称', '组织机构', '描述', '年月日时分秒'],
  )
  const tops = await modify
    .locator('.el-form-item')
    .evaluateAll((items) => items.map((i) => Math.round(i.getBoundingClientRect().top)))
  assert.equal(tops[0], tops[1])
  assert.equal(tops[2], tops[3])
  assert.notEqual(tops[0], tops[2])
  await formItem(modify, '名称').locator('input').fill('改过的记录')
  await modify.locator('.crud-form__save').click()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('改过的记录')))
  const [sent] = logged('PUT', '/pro/entityconfig/template/')
  assert.deepEqual([sent.body.id, sent.body.name, sent.body.time2], ['tpl-1', '改过的记录', '09:30'])
  assert.deepEqual(errors, [])
  await page.close()
})

// Each of these once ran script from a stored design; the flag names the one that did.
const ran = (what) => `(window.__designedRan = (window.__designedRan || []).concat('${what}'))`
const HOSTILE_RULES = [
  { type: 'html', native: true, children: [`<img src="x-html" onerror="${ran('html')}">`] },
  { type: 'img', props: { src: 'x-img', onerror: ran('img') } },
  { type: 'div', props: { innerHTML: `<img src="x-div" onerror="${ran('div')}">` } },
  { type: 'iframe', props: { srcdoc: `<script>${ran('iframe').replaceAll('window', 'parent')}</script>` } },
  { type: 'script', children: [ran('script')] },
]

/** The sample entity's modify view with the hostile rules stored in its design, and a formatter on 名称. */
function storeHostileDesign() {
  const view = h.service.store.get('/entityconfig/entityView/', 'ev-template-modify')
  const rule = JSON.parse(view.advanceConfigRule)
  const name = rule[0].children[0].children[0]
  name.props = { ...name.props, formatter: `function /**/ (v){${ran('formatter')};return v}` }
  rule.push(...HOSTILE_RULES.map((hostile) => ({ ...hostile })))
  rule[1].children[1].children.push(...HOSTILE_RULES)
  const option = { ...JSON.parse(view.advanceConfigOption), onCreated: `function(){${ran('option')}}` }
  h.service.store.put('/entityconfig/entityView/', {
    ...view,
    advanceConfigRule: JSON.stringify(rule),
    advanceConfigOption: JSON.stringify(option),
  })
}

const SCRIPTED = 'img, iframe, script'

test("a stored design runs nothing: the sample entity's modify dialog draws its fields and none of the hostile rules", async () => {
  const { page, errors } = await openPage('/entityconfig/template', '.crud-list .el-table')
  storeHostileDesign()
  await page.reload()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('示例记录')))
  await tableRow(page.locator('.crud-list'), '示例记录').locator('.crud-row__modify').click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  // drawn: the fields of the design with the record's values
  await waitUntil(async () => (await formItem(modify, '名称').locator('input').inputValue()) === '示例记录')
  const labels = await modify.locator('.el-form-item__label').allInnerTexts()
  assert.deepEqual(
    labels.map((l) => l.trim()),
    ['名称', '组织机构', '描述', '年月日时分秒'],
  )
  assert.equal(await modify.locator(SCRIPTED).count(), 0)
  assert.equal(await page.evaluate(() => window.__designedRan), undefined)
  // nothing fetched for the hostile images either
  assert.deepEqual(
    h.service.calls('*', /x-/).map((e) => e.path),
    [],
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('a stored design with a reserved field name, 20,000 options or a "{{…}}" title draws its other fields at once', async () => {
  const { page, errors } = await openPage('/entityconfig/template', '.crud-list .el-table')
  const view = h.service.store.get('/entityconfig/entityView/', 'ev-template-modify')
  const rule = JSON.parse(view.advanceConfigRule)
  const options = Array.from({ length: 20000 }, (_, i) => ({ label: `选项${i}`, value: i }))
  // stored around the service's checks, as an older design would be
  rule[1].children[1].children.push(
    { type: 'input', field: 'constructor', title: '构造' },
    { type: 'input', field: '__proto__', title: '原型' },
    { type: 'select', field: 'city', title: '城市', options },
    { type: 'input', field: 'leak', title: '{{$t.constructor}}' },
  )
  rule.push({ type: 'input', field: 'constructor', title: '顶层构造' })
  h.service.store.put('/entityconfig/entityView/', { ...view, advanceConfigRule: JSON.stringify(rule) })
  await page.reload()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('示例记录')))
  await tableRow(page.locator('.crud-list'), '示例记录').locator('.crud-row__modify').click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  await waitUntil(async () => (await formItem(modify, '名称').locator('input').inputValue()) === '示例记录')
  const labels = (await modify.locator('.el-form-item__label').allInnerTexts()).map((l) => l.trim())
  assert.deepEqual(
    labels.filter((l) => l),
    ['名称', '组织机构', '描述', '年月日时分秒'],
  )
  assert.doesNotMatch(await modify.innerText(), /function|native code|构造|原型|城市/)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a stored design runs nothing in the form designer: its canvas and its preview draw the fields only, and saving keeps them only', async () => {
  const { page, errors, toasts } = await openPage('/entityconfig/template', '.crud-list .el-table')
  storeHostileDesign()
  await page.goto(`${h.service.url}/index.html#/entityconfig/advanceViewConfig?id=ev-template-modify`)
  await page.locator('.advance-view-config[data-loaded="true"]').waitFor()
  const canvas = page.locator('._fc-designer ._fc-m-drag')
  const labelsIn = (scope) =>
    scope.evaluate((root) => [...root.querySelectorAll('.el-form-item__label')].map((l) => l.textContent.trim()))
  await waitUntil(async () => (await labelsIn(canvas)).length === 4, { message: 'the four fields on the canvas' })
  assert.deepEqual(await labelsIn(canvas), ['名称', '组织机构', '描述', '年月日时分秒'])
  assert.equal(await canvas.locator(SCRIPTED).count(), 0)

  await page.locator('._fc-designer .el-button', { has: page.locator('.icon-preview') }).click()
  const preview = page.locator('._fd-preview-dialog')
  await waitUntil(async () => (await labelsIn(preview)).length === 4, { message: 'the four fields in the preview' })
  assert.deepEqual(await labelsIn(preview), ['名称', '组织机构', '描述', '年月日时分秒'])
  assert.equal(await preview.locator(SCRIPTED).count(), 0)
  assert.equal(await page.evaluate(() => window.__designedRan), undefined)
  await page.keyboard.press('Escape')
  await preview.waitFor({ state: 'hidden' })

  await page.locator('.advance-view-config__save').click()
  await toasts.waitFor('保存成功')
  const [saved] = logged('PUT', '/pro/entityconfig/entityView/updateAdvanceConfig')
  const types = []
  const walk = (rules) => rules.forEach((r) => (types.push(r.type), walk(r.children || [])))
  walk(JSON.parse(saved.body.advanceConfigRule))
  assert.deepEqual([...new Set(types)].sort(), ['OrganizationSingleSelect', 'col', 'datePicker', 'fcRow', 'input'])
  assert.doesNotMatch(saved.body.advanceConfigRule, /formatter|onerror|innerHTML|srcdoc|__designedRan/)
  assert.doesNotMatch(saved.body.advanceConfigOption, /onCreated|__designedRan/)
  assert.equal(await page.evaluate(() => window.__designedRan), undefined)
  assert.deepEqual(errors, [])
  await page.close()
})
