// Every spreadsheet a user can download in the real program, exports and import templates alike:
// each is asked for by its own button, saved through the native save dialog into the downloads
// folder, and read back with the spreadsheet library. The program fetches a file with the session
// in its address, so an export holds the rows the stand-in lists for the filters the page sent,
// every row the page shows among them; a template holds the header row the service serves.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { acceptSaveDialog, signInOnDesktop, visibleWindowIds, waitUntil, withProgramAtHome } from '../lib/desktop.mjs'
import { webRequire } from '../lib/web-modules.mjs'
import { useService } from '../lib/suite.mjs'

process.env.TZ = 'Asia/Shanghai'

const ExcelJS = webRequire('exceljs')
const service = useService()

const pad = (n) => String(n).padStart(2, '0')
const dayText = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`

// Tasks and time logs on each day of a fortnight around today, so the week the page shows has some
// whatever the day.
function seedRecords() {
  service.seedSystem()
  const days = Array.from({ length: 15 }, (_, i) => {
    const d = new Date()
    d.setDate(d.getDate() + i - 7)
    return dayText(d)
  })
  service.store.seed(
    '/personaltask/task/',
    days.map((day, i) => ({
      id: `t${i}`,
      name: `任务${day}`,
      status: 'TO_DO',
      startTime: `${day} 10:00:00`,
      endTime: `${day} 11:00:00`,
    })),
  )
  service.store.seed(
    '/tasklog/taskLog/',
    days.map((day, i) => ({
      id: `l${i}`,
      taskId: `t${i}`,
      startTime: `${day} 10:00:00`,
      endTime: `${day} 10:30:00`,
      duration: 0.5,
    })),
  )
  service.store.seed('/learning/learningSeries/', [{ id: 's1', title: '导入系列', category: 'OTHER', orderNo: 1 }])
}

// The page shown in the content view (kept pages are detached while another is shown). A click is
// one or more steps, each a script answering whether it found what it clicks (a menu's item is
// there once the menu opened; menus are drawn at the end of <body>).
const PAGE = `document.querySelector('[data-app-view] > *:not([data-external-frame])')`
const clickIn = (selector) => `const el = ${PAGE}.querySelector(${JSON.stringify(selector)}); el?.click(); return !!el`
const clickButton = (text) =>
  `const el = [...${PAGE}.querySelectorAll('button')].find((b) => b.textContent.trim() === ${JSON.stringify(text)})
   el?.click()
   return !!el`
const clickVisible = (selector, text) =>
  `const el = [...document.querySelectorAll(${JSON.stringify(selector)})]
     .find((e) => e.offsetParent && e.textContent.trim() === ${JSON.stringify(text)})
   el?.click()
   return !!el`
const weekCommand = (text) => [
  clickVisible('.task-list-page__weekbar button', '周操作'),
  clickVisible('.el-dropdown-menu__item', text),
]
const tableDrawn = `!!${PAGE}?.querySelector('.el-table__body-wrapper tr.el-table__row')`

// Each download: where it is, what shows the page ready, the click, the path it fetches, the file's
// name; an export names its list and the sheet column checked against the list's field (and the
// table column showing it, where the page shows a table).
const DOWNLOADS = [
  {
    name: '用户: 下载模板',
    hash: '#/system/user',
    ready: tableDrawn,
    click: clickIn('.crud-list__downloadImportTemplate'),
    path: '/system/user/downloadImportTemplate',
    file: /^用户导入模板\d{14}\.xlsx$/,
  },
  {
    name: '用户: 批量导出',
    hash: '#/system/user',
    ready: tableDrawn,
    click: clickIn('.crud-list__export'),
    path: '/system/user/exportExcel',
    file: /^用户\d{14}\.xlsx$/,
    list: '/system/user/list',
    column: ['姓名', 'name'],
    shown: true,
  },
  {
    name: '组织机构: 下载模板',
    hash: '#/system/organization',
    ready: tableDrawn,
    click: clickIn('.crud-list__downloadImportTemplate'),
    path: '/system/organization/downloadImportTemplate',
    file: /^组织机构导入模板\d{14}\.xlsx$/,
  },
  {
    name: '组织机构: 批量导出',
    hash: '#/system/organization',
    ready: tableDrawn,
    click: clickIn('.crud-list__export'),
    path: '/system/organization/exportExcel',
    file: /^组织机构\d{14}\.xlsx$/,
    list: '/system/organization/list',
    column: ['名称', 'name'],
    shown: true,
  },
  {
    name: '任务列表: 下载模板',
    hash: '#/assistive/task',
    ready: tableDrawn,
    click: clickButton('下载模板'),
    path: '/personaltask/task/downloadImportTemplate',
    file: /^任务导入模板\d{14}\.xlsx$/,
  },
  {
    name: '任务列表: 批量导出',
    hash: '#/assistive/task',
    ready: tableDrawn,
    click: clickButton('批量导出'),
    path: '/personaltask/task/exportExcel',
    file: /^任务\d{14}\.xlsx$/,
    list: '/personaltask/task/list',
    column: ['任务名称', 'name'],
    shown: ['名称', '任务名称'],
  },
  {
    name: '时间日志: 批量导出',
    hash: '#/assistive/taskLog',
    ready: `!!${PAGE}?.querySelector('.task-log-list__export')`,
    click: clickIn('.task-log-list__export'),
    path: '/tasklog/taskLog/exportExcel',
    file: /^时间日志\d{14}\.xlsx$/,
    list: '/tasklog/taskLog/list',
    column: ['开始时间', 'startTime'],
  },
  {
    name: '任务清单: 周操作 → 下载模板',
    hash: '#/taskList',
    ready: `!!${PAGE}?.querySelector('.task-list-page__weekbar')`,
    click: weekCommand('下载模板'),
    path: '/personaltask/task/downloadImportTemplate',
    file: /^任务导入模板\d{14}\.xlsx$/,
  },
  {
    name: '任务清单: 周操作 → 批量导出',
    hash: '#/taskList',
    ready: `!!${PAGE}?.querySelector('.task-list-page__weekbar')`,
    click: weekCommand('批量导出'),
    path: '/personaltask/task/exportExcel',
    file: /^任务\d{14}\.xlsx$/,
    list: '/personaltask/task/list',
    column: ['任务名称', 'name'],
  },
  {
    name: '学习系列: Excel导入 → 下载模板',
    hash: '#/learning/learningSeriesDetail?id=s1',
    ready: `!!${PAGE}?.querySelector('.learning-items__import')`,
    click: [clickIn('.learning-items__import'), clickVisible('.learning-import__template', '下载导入模板')],
    path: '/learning/learningItem/downloadImportTemplate',
    file: /^学习项目导入模板\d{14}\.xlsx$/,
  },
]

/** The first sheet of a workbook: its header row and its rows as {header: text}. */
async function readWorkbook(bytes) {
  const book = new ExcelJS.Workbook()
  await book.xlsx.load(bytes)
  const rows = []
  book.worksheets[0].eachRow((row) => {
    const cells = []
    row.eachCell({ includeEmpty: true }, (cell, column) => (cells[column - 1] = cell.text))
    rows.push(cells)
  })
  const [header = [], ...body] = rows
  return { header, rows: body.map((cells) => Object.fromEntries(header.map((h, i) => [h, cells[i] ?? '']))) }
}

/** What the stand-in answers the test for `p` with `query`, the session in the header. */
const standIn = (p, query, token) =>
  fetch(`${service.url}/pro${p}?${new URLSearchParams(query)}`, { headers: { 'X-Token': token } })

/** The texts of the shown table's column headed `label`. */
const shownColumn = (session, label) =>
  session.execute(
    `const table = ${PAGE}.querySelector('.el-table')
     const heads = [...table.querySelectorAll('.el-table__header-wrapper th')].map((th) => th.textContent.trim())
     const at = heads.indexOf(arguments[0])
     return [...table.querySelectorAll('.el-table__body-wrapper tr.el-table__row')].map((tr) => tr.children[at]?.textContent.trim())`,
    [label],
  )

/**
 * Asks for one download on its page, accepts the save dialog's proposal, and reads the file
 * written back against what the stand-in serves. `at` keeps the address the program shows.
 */
async function saveAndRead({ session, downloads, user, at }, download, shot) {
  if (download.hash !== at.hash) {
    await session.execute('location.hash = arguments[0]', [download.hash])
    at.hash = download.hash
  }
  await waitUntil(() => session.execute(`return ${download.ready}`), {
    message: `waiting for ${download.hash}`,
    timeout: 60000,
  })
  const asked = service.requests(`/pro${download.path}`).length
  for (const step of [download.click].flat())
    await waitUntil(() => session.execute(step), { message: `clicking by ${step}`, timeout: 20000 })
  await acceptSaveDialog(session, shot)
  const saved = await waitUntil(
    () => {
      const name = fs.readdirSync(downloads).find((f) => download.file.test(f))
      return name ? path.join(downloads, name) : null
    },
    { message: `waiting for ${download.file} in the downloads folder`, timeout: 20000 },
  )
  // the write is done once the page says so
  await waitUntil(
    () =>
      session.execute(
        'return [...document.querySelectorAll(".el-message")].some((n) => n.textContent.trim() === arguments[0])',
        [`下载完成：${saved}`],
      ),
    { message: `waiting for 下载完成：${saved}`, timeout: 20000 },
  )
  const sheet = await readWorkbook(fs.readFileSync(saved))
  fs.rmSync(saved)
  await waitUntil(async () => (await visibleWindowIds('Orvela')).length === 0, {
    message: 'waiting for the save dialog to close',
  })

  // the program fetched the file once, with the session in its address
  const [sent, ...more] = service.requests(`/pro${download.path}`).slice(asked)
  assert.equal(more.length, 0)
  const { 'X-Token': sentToken, ...filters } = sent.query
  assert.equal(sentToken, user.token)

  if (!download.list) {
    const served = await readWorkbook(Buffer.from(await (await standIn(download.path, {}, user.token)).arrayBuffer()))
    assert.ok(served.header.length > 0)
    assert.deepEqual(sheet.header, served.header)
    assert.deepEqual(sheet.rows, [])
    return
  }
  const [header, field] = download.column
  const answer = await (await standIn(download.list, filters, user.token)).json()
  const listed = answer.data.map((r) => String(r[field] ?? ''))
  assert.ok(listed.length > 0, `the stand-in lists records for ${JSON.stringify(filters)}`)
  assert.deepEqual(sheet.rows.map((r) => r[header]).sort(), listed.sort())
  if (download.shown) {
    const [label, column] = Array.isArray(download.shown) ? download.shown : [header, header]
    const shown = await shownColumn(session, label)
    assert.ok(shown.length > 0, 'the page shows rows')
    for (const text of shown)
      assert.ok(
        sheet.rows.some((r) => r[column] === text),
        `${text} is shown and in the file`,
      )
  }
}

test('every export and template download is saved through the save dialog and holds its rows', async () => {
  seedRecords()
  const user = service.signIn('demo')
  await withProgramAtHome(service, {}, async ({ session, home }) => {
    await signInOnDesktop(session, user)
    const context = { session, user, downloads: path.join(home, 'Downloads'), at: {} }
    // one download after another in the one program; a failure is kept with the download's name
    const failures = []
    for (const [i, download] of DOWNLOADS.entries()) {
      await saveAndRead(context, download, `spreadsheet-download-${i + 1}`).catch((error) =>
        failures.push(`${download.name}: ${error.message}`),
      )
    }
    assert.deepEqual(failures, [])
  })
})
