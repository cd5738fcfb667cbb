// Lists and downloads with the session in the address: the program fetches a file with `X-Token=`
// in its query, beside the list's own paging, sorting and stamps. Those keys steer the request and
// never filter its rows, so an export holds what its list shows. Workbooks are read back with the
// spreadsheet library.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useService } from '../lib/suite.mjs'
import { webRequire } from '../lib/web-modules.mjs'

const ExcelJS = webRequire('exceljs')

const service = useService()
let token

beforeEach(() => {
  service.clock.set('2026-12-16 15:00:00')
  service.seedSystem()
  service.store.seed('/personaltask/task/', [
    { id: 't1', name: '季度总结', status: 'TO_DO', startTime: '2026-12-16 09:00:00', endTime: '2026-12-16 10:00:00' },
    { id: 't2', name: '读书', status: 'COMPLETED', startTime: '2026-12-15 20:00:00', endTime: '2026-12-15 21:00:00' },
  ])
  service.store.seed('/tasklog/taskLog/', [
    { id: 'l1', taskId: 't1', startTime: '2026-12-16 09:00:00', endTime: '2026-12-16 09:30:00', duration: 0.5 },
    { id: 'l2', taskId: 't2', startTime: '2026-12-15 20:00:00', endTime: '2026-12-15 21:00:00', duration: 1 },
  ])
  token = service.signIn().token
})

// What the page sends beside a list's filters: the session of a file download, paging, sorting, its
// toast switch, the "all levels" box and cache-busting stamps.
const CONTROLS = {
  pageNum: '1',
  pageSize: '50',
  sort_field: 'id',
  sort_sortType: 'ascending',
  showInfo: 'false',
  ignoreParent: 'false',
  _t: '1765868400000',
  _: '1765868400000',
}

// Each family's list and the download of it: the field its sheet's first column holds.
const FAMILIES = [
  { base: '/system/user/', key: 'name' },
  { base: '/system/organization/', key: 'name' },
  { base: '/personaltask/task/', key: 'name' },
  { base: '/tasklog/taskLog/', key: 'startTime' },
]

async function get(path, query, { header = false } = {}) {
  const res = await fetch(`${service.url}/pro${path}?${new URLSearchParams(query)}`, {
    headers: header ? { 'X-Token': token } : {},
  })
  const type = res.headers.get('content-type') || ''
  return { status: res.status, body: type.includes('json') ? await res.json() : Buffer.from(await res.arrayBuffer()) }
}

/** The first column of the workbook's first sheet below its header row. */
async function firstColumn(bytes) {
  const book = new ExcelJS.Workbook()
  await book.xlsx.load(bytes)
  const column = []
  book.worksheets[0].eachRow((row, n) => {
    if (n > 1) column.push(String(row.getCell(1).text))
  })
  return column
}

test('a list with its controls in the query, the session among them, answers every row', async (t) => {
  for (const { base, key } of FAMILIES) {
    const all = (await get(`${base}list`, {}, { header: true })).body.data.map((r) => r[key]).sort()
    assert.ok(all.length >= 2, `${base} has records to list`)
    for (const [name, value] of Object.entries({ 'X-Token': token, ...CONTROLS })) {
      await t.test(`${base}list?${name}=…`, async () => {
        const res = await get(`${base}list`, { [name]: value }, { header: true })
        assert.equal(res.status, 200)
        assert.deepEqual(res.body.data.map((r) => r[key]).sort(), all)
      })
    }
  }
})

test('an export fetched with the session in its address holds every row its list shows', async (t) => {
  for (const { base, key } of FAMILIES) {
    await t.test(`${base}exportExcel`, async () => {
      const listed = (await get(`${base}list`, {}, { header: true })).body.data.map((r) => String(r[key])).sort()
      const res = await get(`${base}exportExcel`, { ...CONTROLS, 'X-Token': token })
      assert.equal(res.status, 200)
      assert.deepEqual((await firstColumn(res.body)).sort(), listed)
    })
  }
  await t.test('the session in the address still filters nothing when a filter is sent too', async () => {
    const res = await get('/system/user/exportExcel', { status: 'NORMAL', 'X-Token': token })
    const normal = (await get('/system/user/list', { status: 'NORMAL' }, { header: true })).body.data
    assert.deepEqual((await firstColumn(res.body)).sort(), normal.map((u) => u.name).sort())
  })
  await t.test('a wrong session in the address is refused', async () => {
    assert.equal((await get('/system/user/exportExcel', { 'X-Token': 'not-a-session' })).status, 401)
  })
})
