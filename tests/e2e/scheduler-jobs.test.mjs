// The scheduler pages against the stand-in: a new scheduled job's timetable from the cron editor,
// the confirmed pause, resume, run and their "全部" forms with their reload rules, parameter lists
// opened from their owner's row, and the jobs' own "启用"/"停用".
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import { useHarness } from '../lib/suite.mjs'
import { webRequire } from '../lib/web-modules.mjs'
import { captureToasts, waitUntil } from '../lib/helpers.mjs'
import { dialog, formItem, messageBox, requestsTo, rowTexts, tableRow, waitForRows } from '../lib/admin-pages.mjs'
import { SCHEDULER_DEMO } from '../service/routes/scheduler.mjs'

/* global document, window, getComputedStyle */
const h = useHarness()

async function openScheduler(hash, options = {}) {
  h.service.reset()
  h.service.store.seed('/scheduler/job/', SCHEDULER_DEMO.JOBS)
  h.service.store.seed('/scheduler/jobParam/', SCHEDULER_DEMO.JOB_PARAMS)
  h.service.store.seed('/scheduler/schedulerJob/', [...SCHEDULER_DEMO.SCHEDULER_JOBS, ...(options.jobs ?? [])])
  h.service.store.seed('/scheduler/schedulerJobParam/', SCHEDULER_DEMO.SCHEDULER_JOB_PARAMS)
  const { page, errors } = await h.newPage({ signedIn: true, clock: '2026-12-14 09:00:00', ...options })
  const toasts = await captureToasts(page)
  await page.goto(`${h.service.url}/index.html#${hash}`)
  await page.waitForSelector('.crud-list .el-table')
  return { page, errors, toasts }
}

const list = (page) => page.locator('.crud-list')
const moreItem = async (page, rowText, label) => {
  await tableRow(list(page), rowText).locator('.crud-row__more .el-button').click()
  await page.locator('.el-dropdown-menu:visible .el-dropdown-menu__item', { hasText: label }).click()
}
const pageLoads = () => requestsTo(h, 'GET', '/pro/scheduler/schedulerJob/page').length
const loadsSince = (time) =>
  requestsTo(h, 'GET', '/pro/scheduler/schedulerJob/page').filter((e) => e.time >= time).length
const lastRequest = (method, path) => requestsTo(h, method, path).slice(-1)[0]

/**
 * Opens the modify dialog of a job `name` (id `id`) that fires on `written`, once the dialog's box
 * shows that timetable, and its cron editor.
 */
async function openJobTimetable(id, name, written) {
  const job = { ...SCHEDULER_DEMO.SCHEDULER_JOBS[1], id, name, cronExpression: written }
  const { page, errors, toasts } = await openScheduler('/scheduler/schedulerJob', { jobs: [job] })
  await waitForRows(page, (rows) => rows.some((r) => r.includes(name)))
  await tableRow(list(page), name).locator('.crud-row__modify').click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  const cron = formItem(modify, '调度触发').locator('[data-cron-expression] input')
  await waitUntil(async () => (await cron.inputValue()) === written, { message: 'the timetable in the box' })
  await modify.locator('[data-action="cron-toggle"]').click()
  return { page, errors, toasts, modify, cron, popover: page.locator('[data-cron-popover]') }
}

/** The first `count` times timetable `text` fires after Monday 2026-12-14 09:00, read by an outside library. */
function firingTimes(text, count) {
  const { Cron } = webRequire('croner')
  const from = new Date(2026, 11, 14, 9, 0, 0)
  return new Cron(text, { alternativeWeekdays: true, mode: '6-or-7-parts' })
    .nextRuns(count, from)
    .map((d) => d.getTime())
}

/** Since `since`, the list loaded only when "刷新" asked it to (any earlier reload is logged first). */
async function onlyRefreshLoadedSince(page, since) {
  const clickAt = Date.now()
  await page.locator('.crud-list__refresh').click()
  await waitUntil(() => loadsSince(clickAt) >= 1, { message: 'the refresh loads the list' })
  assert.equal(loadsSince(since), 1, 'nothing but the refresh loaded the list')
}

test('a new scheduled job: the cron editor starts at "* * * ? * *", Monday to Friday gives "* * * ? * 2-6", an empty timetable is refused', async () => {
  const { page, errors, toasts } = await openScheduler('/scheduler/schedulerJob')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('夜间清理')))
  await page.locator('.crud-list__add').click()
  const add = dialog(page, '新增')
  await add.waitFor()
  const cron = formItem(add, '调度触发').locator('[data-cron-expression] input')
  await waitUntil(async () => (await cron.inputValue()) === '* * * ? * *', { message: 'the default timetable' })

  // the graphic editor: day "不指定", week "周期" from Monday to Friday
  await add.locator('[data-action="cron-toggle"]').click()
  await page.locator('.el-tabs__item', { hasText: '日' }).click()
  await page.locator('[data-cron-field="day"] .el-radio', { hasText: '不指定' }).click()
  await page.locator('.el-tabs__item', { hasText: '周' }).click()
  const week = page.locator('[data-cron-field="week"]')
  await week.locator('.el-radio', { hasText: '周期' }).click()
  const numbers = week.locator('.cron-field__row', { hasText: '周期' }).locator('.el-input-number input')
  await numbers.nth(0).fill('1')
  await numbers.nth(0).blur()
  await numbers.nth(1).fill('5')
  await numbers.nth(1).blur()
  await page.locator('[data-action="cron-apply"]').click()
  await waitUntil(async () => (await cron.inputValue()) === '* * * ? * 2-6', { message: 'Monday to Friday' })

  // emptied, the timetable is required
  await cron.fill('')
  await add.locator('.crud-form__save').click()
  await add.locator('.el-form-item__error:text-is("【调度触发】不能为空")').waitFor()
  assert.equal(requestsTo(h, 'POST', '/pro/scheduler/schedulerJob/').length, 0)

  // filled in, it saves with the job picked from "任务选择"
  await cron.fill('0 0 8 ? * 2-6')
  await formItem(add, '名称').locator('input').fill('早间提醒')
  await formItem(add, '任务').locator('.reference-field__open').click()
  const picker = dialog(page, '任务选择')
  await picker.waitFor()
  await tableRow(picker, '每日摘要邮件').click()
  await picker.locator('.picker-confirm').click()
  await waitUntil(async () => (await formItem(add, '任务').locator('input').inputValue()) === '每日摘要邮件')
  await add.locator('.crud-form__save').click()
  await toasts.waitFor('新增成功')
  const [saved] = requestsTo(h, 'POST', '/pro/scheduler/schedulerJob/')
  assert.equal(saved.body.cronExpression, '0 0 8 ? * 2-6')
  assert.equal(saved.body.job, 'job-digest')
  await waitForRows(page, (rows) =>
    rows.some((r) => r.includes('早间提醒') && r.includes('每日摘要邮件') && r.includes('正常')),
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('a job on named weekdays, opened in the cron editor and confirmed untouched, is saved to fire as before', async () => {
  const written = '0 0 8 ? * MON-FRI'
  const { page, errors, toasts, modify, cron, popover } = await openJobTimetable('sj-weekdays', '工作日早报', written)

  // the week tab shows Monday to Friday as a range, in the editor's numbering
  await popover.locator('.el-tabs__item', { hasText: '周' }).click()
  const range = popover.locator('[data-cron-field="week"] .cron-field__row', { hasText: '周期' })
  await waitUntil(async () => (await range.locator('.el-radio').getAttribute('class')).includes('is-checked'), {
    message: 'the week on "周期"',
  })
  const numbers = await range.locator('.el-input-number input').evaluateAll((inputs) => inputs.map((i) => i.value))
  assert.deepEqual(numbers, ['1', '5'])
  await popover.locator('[data-action="cron-apply"]').click()
  await popover.waitFor({ state: 'hidden' })
  assert.equal(await cron.inputValue(), written)

  await modify.locator('.crud-form__save').click()
  await toasts.waitFor('修改成功')
  const [saved] = requestsTo(h, 'PUT', '/pro/scheduler/schedulerJob/')
  const nextTen = (text) => firingTimes(text, 10)
  const stored = h.service.store.get('/scheduler/schedulerJob/', 'sj-weekdays').cronExpression
  assert.deepEqual([saved.body.cronExpression, stored], [written, written])
  assert.deepEqual(nextTen(stored), nextTen(written))
  assert.deepEqual(new Set(nextTen(stored).map((t) => new Date(t).getDay())), new Set([1, 2, 3, 4, 5]))
  assert.deepEqual(errors, [])
  await page.close()
})

test('a timetable with steps over ranges, touched in the cron editor and set back, is saved with its steps', async () => {
  const written = '0 0 8-18/2 ? * MON-FRI/2'
  const { page, errors, toasts, modify, cron, popover } = await openJobTimetable('sj-steps', '隔时巡检', written)

  // each range shows its step beside its two numbers; another option and "周期" again keep it
  for (const [tab, field, every, shown] of [
    ['时', 'hour', '每时', ['8', '18', '2']],
    ['周', 'week', '每周', ['1', '5', '2']],
  ]) {
    await popover.locator('.el-tabs__item', { hasText: tab }).click()
    const editor = popover.locator(`[data-cron-field="${field}"]`)
    const range = editor.locator('.cron-field__row', { hasText: '周期' })
    await waitUntil(async () => (await range.locator('.el-radio').getAttribute('class')).includes('is-checked'))
    const numbers = () => range.locator('.el-input-number input').evaluateAll((inputs) => inputs.map((i) => i.value))
    assert.deepEqual(await numbers(), shown)
    await editor.locator('.el-radio', { hasText: every }).click()
    await range.locator('.el-radio').click()
    assert.deepEqual(await numbers(), shown)
  }
  const cells = popover.locator('[data-cron-preview] td')
  await waitUntil(async () => (await cells.allTextContents()).join(' ') === '0 0 8-18/2 ? * 2-6/2 ')
  await popover.locator('[data-action="cron-apply"]').click()
  await popover.waitFor({ state: 'hidden' })
  assert.equal(await cron.inputValue(), '0 0 8-18/2 ? * 2-6/2')

  await modify.locator('.crud-form__save').click()
  await toasts.waitFor('修改成功')
  const stored = h.service.store.get('/scheduler/schedulerJob/', 'sj-steps').cronExpression
  const fortnight = (text) => firingTimes(text, 6 * 7)
  assert.deepEqual(fortnight(stored), fortnight(written))
  assert.deepEqual(new Set(fortnight(stored).map((t) => new Date(t).getDay())), new Set([1, 3, 5]))
  assert.deepEqual(errors, [])
  await page.close()
})

test('the cron editor shows the words between its number boxes on every tab in a readable size', async () => {
  const { page, errors } = await openScheduler('/scheduler/schedulerJob')
  await page.setViewportSize({ width: 1200, height: 800 })
  await page.locator('.crud-list__add').click()
  const add = dialog(page, '新增')
  await add.locator('[data-action="cron-toggle"]').click()
  const popover = page.locator('[data-cron-popover]')
  await popover.waitFor()
  // per tab: the words a user reads around the boxes of its options
  const TABS = {
    秒: ['从', '至', '秒', '秒开始，每', '秒执行一次'],
    分: ['从', '至', '分', '分开始，每', '分执行一次'],
    时: ['从', '至', '时', '时开始，每', '时执行一次'],
    日: ['从', '至', '日', '日开始，每', '日执行一次', '本月', '号，最近的工作日'],
    月: ['从', '至', '月', '月开始，每', '月执行一次'],
    周: ['从星期', '至星期', '开始，每', '天执行一次', '本月第', '周，星期', '星期'],
    年: ['从', '至', '年'],
  }
  fs.mkdirSync('build/artifacts', { recursive: true })
  const found = []
  for (const [tab, words] of Object.entries(TABS)) {
    await popover.locator('.el-tabs__item', { hasText: tab }).click()
    const pane = popover.locator('.el-tab-pane:visible .cron-field')
    await pane.waitFor()
    const shown = await pane.locator('.cron-field__row > span').evaluateAll((spans) =>
      spans
        .filter((s) => s.textContent.trim())
        .map((s) => {
          const r = s.getBoundingClientRect()
          return { text: s.textContent.trim(), size: parseFloat(getComputedStyle(s).fontSize), width: r.width }
        }),
    )
    for (const word of words) {
      const span = shown.find((s) => s.text === word)
      if (!span || span.size < 12 || span.width < 8) found.push(`${tab}: "${word}" ${JSON.stringify(span)}`)
    }
    await page.screenshot({ path: `build/artifacts/cron-editor-${tab}.png` })
  }
  assert.deepEqual(found, [])
  assert.deepEqual(errors, [])
  await page.close()
})

// Runs in the page: what keeps the user from seeing or using one option row of the open cron editor,
// `scroll` after bringing it into view by scrolling only the area it scrolls in (never the page):
// the pop-over or the row reaching past the window, the row lying on the preview table or the
// buttons, or a point of it (its top and bottom edges, the middle of each of its controls and words) showing
// something else. Answers {problems, cut, scrolls, popBottom}: `cut` when that last kind is all
// there is, `scrolls` whether the row has an area of its own to scroll it into view.
function lookAtCronRow(row, scroll) {
  const pop = row.closest('[data-cron-popover]')
  const scrolling = (el) => /auto|scroll/.test(getComputedStyle(el).overflowY) && el.scrollHeight > el.clientHeight + 1
  let area = row.parentElement
  while (area && area !== pop.parentElement && !scrolling(area)) area = area.parentElement
  if (area === pop.parentElement) area = null
  if (area && scroll) {
    const a = area.getBoundingClientRect()
    const r = row.getBoundingClientRect()
    if (r.top < a.top) area.scrollTop -= a.top - r.top
    else if (r.bottom > a.bottom) area.scrollTop += r.bottom - a.bottom
  }
  const name = row.textContent.replace(/\s+/g, ' ').trim().slice(0, 12)
  const outside = (b) => b.top < 0 || b.left < 0 || b.bottom > window.innerHeight || b.right > window.innerWidth
  const problems = []
  const popBox = pop.parentElement.getBoundingClientRect()
  if (outside(popBox)) problems.push(`the pop-over reaches past the window: ${JSON.stringify(popBox)}`)
  const r = row.getBoundingClientRect()
  if (outside(r)) problems.push(`"${name}" reaches past the window: ${JSON.stringify(r)}`)
  const others = [
    ['the preview table', pop.querySelector('[data-cron-preview]')],
    ['the buttons', pop.querySelector('[data-action="cron-apply"]').parentElement],
  ]
  for (const [what, el] of others) {
    const o = el.getBoundingClientRect()
    const hit = document.elementFromPoint(o.left + o.width / 2, o.top + o.height / 2)
    if (!el.contains(hit)) problems.push(`${what} is covered while "${name}" is in view`)
  }
  const covered = []
  const at = (x, y, what) => {
    const hit = document.elementFromPoint(x, y)
    if (!row.contains(hit)) covered.push(`"${name}": ${what} shows ${hit?.className || hit?.tagName}`)
  }
  // the row's top and bottom edges, then the middle of each control and word
  at(r.left + r.width / 2, r.top + 2, 'its top edge')
  at(r.left + r.width / 2, r.bottom - 2, 'its bottom edge')
  for (const el of row.querySelectorAll(':scope > *, .el-checkbox')) {
    const b = el.getBoundingClientRect()
    if (b.width && b.height) at(b.left + b.width / 2, b.top + b.height / 2, el.textContent.trim() || el.className)
  }
  return {
    problems: [...problems, ...covered],
    cut: problems.length === 0 && covered.length > 0,
    scrolls: Boolean(area),
    popBottom: popBox.bottom,
  }
}

test('at 1200x800 every option of every cron editor tab is shown whole or comes into view within its own area, clear of the preview table and the buttons', async () => {
  const written = '0 0 8 ? * MON-FRI'
  const job = { ...SCHEDULER_DEMO.SCHEDULER_JOBS[1], id: 'sj-weekdays', name: '工作日早报', cronExpression: written }
  const { page, errors } = await openScheduler('/scheduler/schedulerJob', { jobs: [job] })
  await page.setViewportSize({ width: 1200, height: 800 })
  await waitForRows(page, (rows) => rows.some((r) => r.includes('工作日早报')))
  await tableRow(list(page), '工作日早报').locator('.crud-row__modify').click()
  const modify = dialog(page, '修改')
  await modify.waitFor()
  await modify.locator('[data-action="cron-toggle"]').click()
  const popover = page.locator('[data-cron-popover]')
  await popover.waitFor()
  const TABS = { 秒: 4, 分: 4, 时: 4, 日: 7, 月: 4, 周: 7, 年: 3 }
  const found = []
  // asked again until the pop-over has come to rest; what remains is what a user would meet
  const look = async (row, scroll, accept) => {
    let seen
    await waitUntil(
      async () => {
        seen = await row.evaluate(lookAtCronRow, scroll)
        return accept(seen)
      },
      { timeout: 3000 },
    ).catch(() => {})
    return seen
  }
  for (const [tab, count] of Object.entries(TABS)) {
    await popover.locator('.el-tabs__item', { hasText: tab }).click()
    const rows = popover.locator('.el-tab-pane:visible .cron-field__row')
    await waitUntil(async () => (await rows.count()) === count, { message: `the options of ${tab}` })
    // as the tab opens: an option is cut only by the edge of an area that scrolls, and only when
    // the window has no more room below for the pop-over to show it whole
    for (let i = 0; i < count; i++) {
      const seen = await look(rows.nth(i), false, (s) => s.problems.length === 0 || s.cut)
      if (!seen.cut) found.push(...seen.problems.map((p) => `${tab}, at rest: ${p}`))
      else if (!seen.scrolls || seen.popBottom < 800 - 16)
        found.push(`${tab}, at rest: ${seen.problems[0]}, with the pop-over ending at ${seen.popBottom}`)
    }
    // brought into view within its own area, every option is whole and uncovered
    for (let i = 0; i < count; i++) {
      const seen = await look(rows.nth(i), true, (s) => s.problems.length === 0)
      found.push(...seen.problems.map((p) => `${tab}: ${p}`))
    }
  }
  assert.deepEqual(found, [])
  assert.deepEqual(errors, [])
  await page.close()
})

test('"暂停" asks first and the reloaded list shows the new status; "执行" asks and leaves the list as it was', async () => {
  const { page, errors, toasts } = await openScheduler('/scheduler/schedulerJob')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('夜间清理') && r.includes('正常')))
  const box = messageBox(page)

  // dismissed: "已取消", nothing sent
  await moreItem(page, '夜间清理', '暂停')
  await box.waitFor()
  assert.equal(await box.text(), '是否确认暂停？')
  await box.cancel()
  await toasts.waitFor('已取消')
  assert.equal(requestsTo(h, 'PUT', '/pro/scheduler/schedulerJob/sj-cleanup/pause').length, 0)

  const before = pageLoads()
  await moreItem(page, '夜间清理', '暂停')
  await box.waitFor()
  assert.equal(await box.title(), '确认')
  await box.confirm()
  await toasts.waitFor('暂停成功')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('夜间清理') && r.includes('暂停')))
  assert.ok(pageLoads() > before, 'the list reloaded')

  // run once: the question, the request, the service's message, and no reload
  await moreItem(page, '夜间清理', '执行')
  await box.waitFor()
  assert.equal(await box.text(), '是否立即执行一次该任务?')
  await box.confirm()
  await toasts.waitFor('执行成功')
  assert.equal(requestsTo(h, 'PUT', '/pro/scheduler/schedulerJob/sj-cleanup/execute').length, 1)
  assert.equal(h.service.store.get('/scheduler/schedulerJob/', 'sj-cleanup').lastExecuteTime, '2026-12-14 09:00:00')
  await onlyRefreshLoadedSince(page, lastRequest('PUT', '/pro/scheduler/schedulerJob/sj-cleanup/execute').time)

  // "恢复" brings it back
  await moreItem(page, '夜间清理', '恢复')
  await box.waitFor()
  assert.equal(await box.text(), '是否确认恢复？')
  await box.confirm()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('夜间清理') && r.includes('正常')))
  assert.deepEqual(errors, [])
  await page.close()
})

test('"暂停全部" and "恢复全部" ask, change every scheduled job and reload; a refused request keeps the rows', async () => {
  const { page, errors, toasts } = await openScheduler('/scheduler/schedulerJob')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('夜间清理') && r.includes('正常')))
  const box = messageBox(page)
  await page.locator('.crud-list__pauseAll').click()
  await box.waitFor()
  assert.equal(await box.text(), '是否确认暂停全部')
  await box.confirm()
  await waitForRows(page, (rows) => rows.filter((r) => r.includes('暂停')).length === 2)

  await page.locator('.crud-list__resumeAll').click()
  await box.waitFor()
  assert.equal(await box.text(), '是否确认恢复全部?')
  await box.confirm()
  await waitForRows(page, (rows) => rows.filter((r) => r.includes('正常')).length === 2)

  // the service refuses: its message, and the list is not reloaded
  h.service.fault({
    method: 'PUT',
    path: '/pro/scheduler/schedulerJob/pauseAll',
    status: 500,
    body: { data: null, message: '调度器不可用' },
    times: 1,
  })
  await page.locator('.crud-list__pauseAll').click()
  await box.waitFor()
  await box.confirm()
  await toasts.waitFor('调度器不可用')
  await onlyRefreshLoadedSince(page, lastRequest('PUT', '/pro/scheduler/schedulerJob/pauseAll').time)
  await waitForRows(page, (rows) => rows.filter((r) => r.includes('正常')).length === 2)
  assert.deepEqual(errors, [])
  await page.close()
})

for (const owner of [
  {
    name: 'a job',
    hash: '/scheduler/job',
    row: '每日摘要邮件',
    id: 'job-digest',
    params: '/scheduler/jobParam',
    field: 'job',
    label: '任务',
    mine: ['发送时间', '收件范围'],
    other: '保留天数',
    next: ['清理过期会话', 'job-cleanup'],
  },
  {
    name: 'a scheduled job',
    hash: '/scheduler/schedulerJob',
    row: '夜间清理',
    id: 'sj-cleanup',
    params: '/scheduler/schedulerJobParam',
    field: 'schedulerJob',
    label: '调度任务',
    mine: ['批大小'],
    other: '重试次数',
    next: ['工作日摘要', 'sj-digest'],
  },
]) {
  test(`"参数" of ${owner.name} lists only its parameters, "查询全部" lists all, "新增" starts with the owner chosen`, async () => {
    const { page, errors } = await openScheduler(owner.hash)
    await waitUntil(async () => (await rowTexts(list(page))).some((r) => r.includes(owner.row)))
    await tableRow(list(page), owner.row).locator('.crud-row__configParam').click()
    await page.waitForURL(new RegExp(`#${owner.params}\\?id=${owner.id}$`))
    const params = list(page)
    await waitUntil(
      async () => {
        const rows = await rowTexts(params)
        return rows.length === owner.mine.length && owner.mine.every((m) => rows.some((r) => r.includes(m)))
      },
      { message: 'only the owner’s parameters' },
    )
    assert.equal(lastRequest('GET', `/pro${owner.params}/page`).query[owner.field], owner.id)

    await params.locator('.el-checkbox', { hasText: '查询全部' }).click()
    await params.locator('.query-button').click()
    await waitUntil(async () => (await rowTexts(params)).some((r) => r.includes(owner.other)), {
      message: 'every owner’s parameters',
    })
    assert.equal(lastRequest('GET', `/pro${owner.params}/page`).query.ignoreParent, 'true')

    await params.locator('.crud-list__add').click()
    const add = dialog(page, '新增')
    await add.waitFor()
    const ownerName = owner.field === 'job' ? '每日摘要邮件' : '夜间清理'
    await waitUntil(
      async () => (await formItem(add, owner.label).locator('input').first().inputValue()) === ownerName,
      { message: 'the owner already chosen' },
    )
    await add.locator('.crud-form__close').click()

    // the parameter tab stays open; "参数" of another owner shows that owner's parameters in it
    const [nextRow, nextId] = owner.next
    await page.goto(`${h.service.url}/index.html#${owner.hash}`)
    await tableRow(list(page), nextRow).locator('.crud-row__configParam').click()
    await page.waitForURL(new RegExp(`#${owner.params}\\?id=${nextId}$`))
    await waitUntil(() => lastRequest('GET', `/pro${owner.params}/page`).query[owner.field] === nextId, {
      message: 'loaded for the other owner',
    })
    await waitUntil(
      async () =>
        (await rowTexts(list(page))).some((r) => r.includes(owner.other)) &&
        !(await rowTexts(list(page))).some((r) => r.includes(owner.mine[0])),
    )
    assert.deepEqual(errors, [])
    await page.close()
  })
}

test('a job\'s "停用" and "启用" ask first and are served: the list shows the new status', async () => {
  const { page, errors, toasts } = await openScheduler('/scheduler/job')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('清理过期会话') && r.includes('正常')))
  const box = messageBox(page)
  await moreItem(page, '清理过期会话', '停用')
  await box.waitFor()
  assert.equal(await box.text(), '此操作将停用该数据, 是否继续?')
  await box.confirm()
  await toasts.waitFor('停用成功')
  await waitForRows(page, (rows) => rows.some((r) => r.includes('清理过期会话') && r.includes('停用')))
  await moreItem(page, '清理过期会话', '启用')
  await box.waitFor()
  await box.confirm()
  await waitForRows(page, (rows) => rows.some((r) => r.includes('清理过期会话') && r.includes('正常')))
  assert.equal(requestsTo(h, 'PUT', '/pro/scheduler/job/job-cleanup/enable').length, 1)
  assert.deepEqual(errors, [])
  await page.close()
})
