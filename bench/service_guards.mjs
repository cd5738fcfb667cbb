// The stand-in's guards against what an outside probe sends, measured on the command line's own
// process (`tests/service/server.mjs --memory`), the probe in this one:
// - workbook imports that the spreadsheet reader would open although their directory says
//   otherwise (64 bytes put in front, an end record counting fewer entries), holding 400 MB of
//   XML or 300,000 rows, and the largest workbook within the bounds: time to the answer, and
//   another account's request latency meanwhile (a read and a write every 25 ms);
// - the routes of the family without an entity part (/pro/ops/) as a self-registered account;
// - a body field no text can be made of ({"toString": "EQ"}) on every add and modify route.
// Run:   node bench/service_guards.mjs
import { spawn } from 'node:child_process'
import { crc32, deflateRawSync } from 'node:zlib'
import path from 'node:path'
import { repoRoot, webRequire } from '../tests/lib/web-modules.mjs'
import { DEMO_PASSWORD } from '../tests/service/data/demo-user.mjs'
import { RECORD_FAMILIES } from '../tests/service/endpoints.mjs'

const ExcelJS = webRequire('exceljs')
const JSZip = webRequire('jszip')

const child = spawn(process.execPath, [path.join(repoRoot, 'tests/service/server.mjs'), '--port', '0', '--memory'], {
  env: { ...process.env, TZ: 'Asia/Shanghai' },
  stdio: ['ignore', 'pipe', 'inherit'],
})
process.on('exit', () => child.kill())
const url = await new Promise((resolve, reject) => {
  let out = ''
  child.stdout.on('data', (d) => {
    out += d
    const m = /listening on (\S+)/.exec(out)
    if (m) resolve(m[1])
  })
  child.once('exit', () => reject(new Error('the service did not start')))
})

// A connection the service closed while idle (its keep-alive ends after 5 s, and building a
// workbook takes longer) fails on the first write: such a request is sent once more.
async function call(method, p, options = {}) {
  const res = await callOnce(method, p, options)
  return res.status === 0 && /EPIPE|ECONNRESET/.test(res.message) ? callOnce(method, p, options) : res
}

async function callOnce(method, p, { token, body, form } = {}) {
  const headers = token ? { 'X-Token': token } : {}
  if (body !== undefined) headers['Content-Type'] = 'application/json'
  let res
  try {
    res = await fetch(`${url}${p}`, {
      method,
      headers,
      body: form ?? (body === undefined ? undefined : JSON.stringify(body)),
    })
  } catch (error) {
    return { status: 0, message: `${error.message} (${error.cause?.code ?? error.cause?.message ?? ''})` }
  }
  const text = await res.text()
  let json = null
  try {
    json = JSON.parse(text)
  } catch {
    // not an envelope
  }
  return { status: res.status, message: json?.message ?? text.slice(0, 80), data: json?.data }
}

async function signIn(account, password) {
  const q = new URLSearchParams({ username: account, password })
  return (await call('POST', `/pro/system/user/login?${q}`)).data.token
}
async function register(account) {
  await call('POST', '/pro/system/user/register', {
    body: { account, password: 'Pw#12345', checkPassword: 'Pw#12345' },
  })
  return signIn(account, 'Pw#12345')
}

const admin = await signIn('demo', DEMO_PASSWORD)
const importer = await register('importer')
const bystander = await register('bystander')

// ---- workbooks --------------------------------------------------------------------------------

const rowsXml = (rows) =>
  '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>' +
  '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' +
  '<row r="1"><c r="A1" t="inlineStr"><is><t>任务名称</t></is></c></row>' +
  Array.from(
    { length: rows },
    (_, i) => `<row r="${i + 2}"><c r="A${i + 2}" t="inlineStr"><is><t>任务 ${i + 1}</t></is></c></row>`,
  ).join('') +
  '</sheetData></worksheet>'

// A zip of the given parts, deflated by zlib (a 400 MB part takes seconds, not minutes).
function zipOf(parts) {
  const locals = []
  const directory = []
  let offset = 0
  for (const [name, data] of parts) {
    const packed = deflateRawSync(data)
    const nameBytes = Buffer.from(name)
    const head = Buffer.alloc(30)
    head.writeUInt32LE(0x04034b50, 0)
    head.writeUInt16LE(20, 4)
    head.writeUInt16LE(8, 8)
    head.writeUInt32LE(crc32(data), 14)
    head.writeUInt32LE(packed.length, 18)
    head.writeUInt32LE(data.length, 22)
    head.writeUInt16LE(nameBytes.length, 26)
    const entry = Buffer.alloc(46)
    entry.writeUInt32LE(0x02014b50, 0)
    entry.writeUInt16LE(20, 4)
    entry.writeUInt16LE(20, 6)
    entry.writeUInt16LE(8, 10)
    entry.writeUInt32LE(crc32(data), 16)
    entry.writeUInt32LE(packed.length, 20)
    entry.writeUInt32LE(data.length, 24)
    entry.writeUInt16LE(nameBytes.length, 28)
    entry.writeUInt32LE(offset, 42)
    locals.push(head, nameBytes, packed)
    directory.push(entry, nameBytes)
    offset += head.length + nameBytes.length + packed.length
  }
  const dir = Buffer.concat(directory)
  const end = Buffer.alloc(22)
  end.writeUInt32LE(0x06054b50, 0)
  end.writeUInt16LE(parts.length, 8)
  end.writeUInt16LE(parts.length, 10)
  end.writeUInt32LE(dir.length, 12)
  end.writeUInt32LE(offset, 16)
  return Buffer.concat([...locals, dir, end])
}

// The parts of a one-sheet workbook as the spreadsheet library writes it, the sheet part last.
const book = new ExcelJS.Workbook()
book.addWorksheet('任务').addRow(['任务名称'])
const template = await JSZip.loadAsync(await book.xlsx.writeBuffer())
const SHEET = 'xl/worksheets/sheet1.xml'
const otherParts = await Promise.all(
  Object.values(template.files)
    .filter((f) => !f.dir && f.name !== SHEET)
    .map(async (f) => [f.name, await f.async('nodebuffer')]),
)
const workbook = (sheet) => zipOf([...otherParts, [SHEET, Buffer.isBuffer(sheet) ? sheet : Buffer.from(sheet)]])
const bytesInFront = (zip) => Buffer.concat([Buffer.alloc(64), zip])
function shortCount(zip) {
  const out = Buffer.from(zip)
  const end = out.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]))
  for (const at of [end + 8, end + 10]) out.writeUInt16LE(out.readUInt16LE(at) - 1, at)
  return out
}

/** Imports `bytes` while the bystander reads and writes every 25 ms; answers the figures. */
async function importWhileOthersWork(bytes) {
  const latencies = []
  let importing = true
  const others = (async () => {
    for (let n = 0; importing; n += 1) {
      const started = performance.now()
      const res =
        n % 2 === 0
          ? await call('GET', '/pro/personaltask/task/list', { token: bystander })
          : await call('POST', '/pro/personaltask/task/', { token: bystander, body: { name: `旁观 ${n}` } })
      latencies.push([performance.now() - started, res.status])
      await new Promise((resolve) => setTimeout(resolve, 25))
    }
  })()
  const form = new FormData()
  form.set('file', new Blob([bytes]), 'tasks.xlsx')
  const started = performance.now()
  const res = await call('POST', '/pro/personaltask/task/importExcel', { token: importer, form })
  const answeredMs = performance.now() - started
  importing = false
  await others
  const ms = latencies.map(([t]) => t).sort((a, b) => a - b)
  return {
    answer: `${res.status} ${res.message}`,
    answeredMs: Math.round(answeredMs),
    othersAnswered: `${latencies.filter(([, s]) => s === 200).length}/${latencies.length}`,
    othersMaxMs: Math.round(ms.at(-1) ?? 0),
    othersMedianMs: Math.round(ms[Math.floor(ms.length / 2)] ?? 0),
  }
}

const spaces400Mb = workbook(Buffer.alloc(400 * 1024 * 1024, 0x20))
const rows300k = workbook(rowsXml(300_000))
const cases = [
  ['400 MB of XML behind 64 bytes put in front', bytesInFront(spaces400Mb)],
  ['300,000 rows behind 64 bytes put in front', bytesInFront(rows300k)],
  ['300,000 rows, end record one entry short', shortCount(rows300k)],
  ['4,999 rows (the largest within the bounds)', workbook(rowsXml(4998))],
]
console.log('workbook imports (another account reads and writes every 25 ms meanwhile)')
for (const [what, bytes] of cases) {
  const figures = await importWhileOthersWork(bytes)
  console.log(`  ${what} (${Math.round(bytes.length / 1024)} kB):`, JSON.stringify(figures))
}

// ---- the family without an entity part ----------------------------------------------------------

const added = await call('POST', '/pro/ops/', { token: admin, body: { name: '管理员的记录' } })
const id = added.data?.id
const newcomer = await register('newcomer')
console.log('\n/pro/ops/ as a self-registered account (administrator added', added.status, ')')
for (const [method, p, body] of [
  ['POST', '/pro/ops/', { name: 'x'.repeat(500 * 1024) }],
  ['PUT', '/pro/ops/', { id, name: '改名' }],
  ['DELETE', `/pro/ops/${id}`],
  ['GET', `/pro/ops/${id}`],
  ['GET', '/pro/ops/page'],
]) {
  const res = await call(method, p, { token: newcomer, body })
  console.log(`  ${method} ${p.replace(id, ':id')}: ${res.status} ${res.message}`)
}

// ---- malformed bodies ---------------------------------------------------------------------------

const answers = new Map()
let calls = 0
for (const [family, { operations }] of RECORD_FAMILIES) {
  for (const [operation, method] of [
    ['add', 'POST'],
    ['modify', 'PUT'],
  ]) {
    if (!operations.has(operation)) continue
    for (const body of [{ toString: 'EQ' }, { id: { toString: 'EQ' } }, { id: 'r1', name: { toString: 'EQ' } }]) {
      const res = await call(method, `/pro${family}`, { token: admin, body })
      calls += 1
      answers.set(res.status, (answers.get(res.status) ?? 0) + 1)
    }
  }
}
const path500 = await call('GET', '/pro/personaltask/task/%E0%A4%A', { token: admin })
console.log(
  `\n{"toString": "EQ"} bodies on add and modify: ${calls} requests, answers by status`,
  Object.fromEntries(answers),
)
console.log(`GET /pro/personaltask/task/%E0%A4%A: ${path500.status} ${path500.message}`)

child.kill()
