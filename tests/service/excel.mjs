// Spreadsheet answers (exceljs): a workbook of one sheet with a header row, sent as a download.
// Uploaded workbooks are bounded before the spreadsheet reader sees them: a few hundred kilobytes
// of zip can hold hundreds of megabytes of XML, or hundreds of thousands of rows, and reading
// them would hold up every other request.
import { inflateRawSync } from 'node:zlib'
import { Worker } from 'node:worker_threads'
import { webRequire } from '../lib/web-modules.mjs'

const ExcelJS = webRequire('exceljs')

const pad = (n) => String(n).padStart(2, '0')
const stamp = (d) =>
  `${d.getFullYear()}${pad(d.getMonth() + 1)}${pad(d.getDate())}${pad(d.getHours())}${pad(d.getMinutes())}${pad(d.getSeconds())}`

/** columns: [[header, field, width]]; answers the service's raw download answer. */
export async function excelAnswer(label, now, columns, rows) {
  const workbook = new ExcelJS.Workbook()
  const sheet = workbook.addWorksheet(label)
  sheet.columns = columns.map(([header, key, width]) => ({ header, key, width }))
  for (const row of rows) sheet.addRow(Object.fromEntries(columns.map(([, key]) => [key, row[key] ?? ''])))
  sheet.getRow(1).font = { bold: true }
  const body = Buffer.from(await workbook.xlsx.writeBuffer())
  const fileName = `${label}${stamp(now)}.xlsx`
  return {
    raw: {
      status: 200,
      headers: {
        'Content-Type': 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
        'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(fileName)}`,
        'Content-Length': String(body.length),
      },
      body,
    },
  }
}

// A formula saved without its result (some writers never compute one): the value it would have
// is unknown, so the workbook is refused rather than read as something else. The mark is a plain
// object, so that it crosses from the reader's worker.
const UNVALUED = { formulaWithoutResult: true }
const isUnvalued = (cell) => cell?.formulaWithoutResult === true

// A cell's value as the sheet holds it: text, number, boolean as text, or a Date; a formula gives
// its result (UNVALUED when it has none), rich text and links their text, an error cell nothing.
function cellValue(value) {
  if (value == null) return ''
  if (value instanceof Date || typeof value === 'number' || typeof value === 'string') return value
  if (typeof value === 'boolean') return String(value)
  if (typeof value === 'object') {
    if ('formula' in value || 'sharedFormula' in value)
      return value.result === undefined ? UNVALUED : cellValue(value.result)
    if ('result' in value) return cellValue(value.result)
    if (Array.isArray(value.richText)) return value.richText.map((part) => part.text ?? '').join('')
    if ('text' in value) return cellValue(value.text)
    if ('error' in value) return ''
  }
  return String(value)
}

export const SHEET_LIMITS = {
  bytes: 8 * 1024 * 1024, // all of a workbook's parts, unpacked
  rows: 5000, // rows of its sheets, header included
  heapMb: 512, // what reading one workbook may take of the reader's memory
  readMs: 60_000, // how long reading one workbook may take
}

/** A workbook the service will not read, with the reason shown to the user. */
export class SheetRefusal extends Error {}

const TOO_LARGE = `表格解压后超过 ${SHEET_LIMITS.bytes / 1024 / 1024} MB，请拆分后再导入`
const TOO_MANY_ROWS = `表格超过 ${SHEET_LIMITS.rows} 行，请拆分后再导入`
const UNCHECKABLE = '表格文件的结构无法核对，请用表格软件重新保存后再导入'
const TOO_HEAVY = '表格内容过多，读取时超出了限度，请拆分后再导入'

const END_RECORD = 0x06054b50
const DIRECTORY_ENTRY = 0x02014b50
const LOCAL_ENTRY = 0x04034b50

// A row element of a sheet, with or without a namespace prefix (<row …>, <x:row>, <row/>).
const ROW_TAG = /<(?:\w+:)?row[\s>/]/g

function countRows(part, limit) {
  const text = part.toString('latin1')
  ROW_TAG.lastIndex = 0
  let rows = 0
  while (ROW_TAG.exec(text) && rows <= limit) rows += 1
  return rows
}

/**
 * Unpacks every part of a workbook within the size bound (inflating stops at the bound, whatever
 * sizes the zip claims) and counts the rows of all its parts, whatever their names; throws a
 * SheetRefusal over either bound. Only a zip laid out as the spreadsheet reader will read it is
 * let through: the directory right before its end record, exactly as many entries as the end
 * record counts, every entry's data inside the file. Readers forgive a directory put elsewhere or
 * an entry count that is short, and then read entries this check never saw, so such a file is
 * refused. Answers quietly for what is no zip at all: the reader then says it cannot read it.
 */
export function checkWorkbookBounds(buffer) {
  const end = buffer.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]))
  if (end < 0) return
  const refuse = (why) => {
    throw new SheetRefusal(why)
  }
  if (end + 22 > buffer.length || buffer.readUInt32LE(end) !== END_RECORD) refuse(UNCHECKABLE)
  if (end + 22 + buffer.readUInt16LE(end + 20) !== buffer.length) refuse(UNCHECKABLE)
  const [disk, directoryDisk, entriesHere, entries] = [4, 6, 8, 10].map((at) => buffer.readUInt16LE(end + at))
  const directorySize = buffer.readUInt32LE(end + 12)
  const directory = buffer.readUInt32LE(end + 16)
  // One disk, and no 64-bit records (a workbook within the bounds never needs them).
  if (disk !== 0 || directoryDisk !== 0 || entriesHere !== entries || entries === 0xffff) refuse(UNCHECKABLE)
  if (directory + directorySize !== end) refuse(UNCHECKABLE)
  let budget = SHEET_LIMITS.bytes
  let rows = 0
  let at = directory
  for (let i = 0; i < entries; i += 1) {
    if (at + 46 > end || buffer.readUInt32LE(at) !== DIRECTORY_ENTRY) refuse(UNCHECKABLE)
    const method = buffer.readUInt16LE(at + 10)
    const compressed = buffer.readUInt32LE(at + 20)
    const local = buffer.readUInt32LE(at + 42)
    at += 46 + buffer.readUInt16LE(at + 28) + buffer.readUInt16LE(at + 30) + buffer.readUInt16LE(at + 32)
    if (at > end) refuse(UNCHECKABLE)
    if (local + 30 > directory || buffer.readUInt32LE(local) !== LOCAL_ENTRY) refuse(UNCHECKABLE)
    const start = local + 30 + buffer.readUInt16LE(local + 26) + buffer.readUInt16LE(local + 28)
    if (start + compressed > directory) refuse(UNCHECKABLE)
    const data = buffer.subarray(start, start + compressed)
    let unpacked
    if (method === 0) unpacked = data
    else if (method === 8) {
      try {
        unpacked = inflateRawSync(data, { maxOutputLength: Math.max(budget, 1) })
      } catch (error) {
        refuse(error.code === 'ERR_BUFFER_TOO_LARGE' || error instanceof RangeError ? TOO_LARGE : UNCHECKABLE)
      }
    } else refuse(UNCHECKABLE)
    budget -= unpacked.length
    if (budget < 0) refuse(TOO_LARGE)
    rows += countRows(unpacked, SHEET_LIMITS.rows - rows)
    if (rows > SHEET_LIMITS.rows) refuse(TOO_MANY_ROWS)
  }
  // More directory entries than the end record counts: the reader would find them all.
  if (at !== end) refuse(UNCHECKABLE)
}

/**
 * The first sheet of a workbook as `[{number, cells}]` (header row first), read in this thread.
 * Only for a workbook that passed checkWorkbookBounds (the reader's worker calls it).
 */
export async function sheetRowsOf(buffer) {
  const workbook = new ExcelJS.Workbook()
  await workbook.xlsx.load(buffer)
  const sheet = workbook.worksheets[0]
  const rows = []
  sheet?.eachRow((row, number) => rows.push({ number, cells: row.values.slice(1).map(cellValue) }))
  return rows
}

// One worker reads every workbook, started on the first upload (loading the spreadsheet library
// takes seconds) and kept; it holds the process open only while it has reads to answer. A worker that ran out of memory or
// time is ended, with every read it held, and the next upload starts a new one.
let reader = null
let nextRead = 0

function startReader() {
  const worker = new Worker(new URL('./excel-worker.mjs', import.meta.url), {
    resourceLimits: { maxOldGenerationSizeMb: SHEET_LIMITS.heapMb },
  })
  const pending = new Map() // read id -> {resolve, reject, timer}
  const own = { worker, pending }
  const finish = (id, settle) => {
    const read = pending.get(id)
    if (!read) return
    pending.delete(id)
    clearTimeout(read.timer)
    if (pending.size === 0) worker.unref()
    settle(read)
  }
  const endAll = (why) => {
    if (reader === own) reader = null
    for (const id of [...pending.keys()]) finish(id, (read) => read.reject(why))
    void worker.terminate()
  }
  worker.on('message', ({ id, rows, error }) =>
    finish(id, (read) => (rows ? read.resolve(rows) : read.reject(new Error(error)))),
  )
  worker.on('error', (error) => endAll(error.code === 'ERR_WORKER_OUT_OF_MEMORY' ? new SheetRefusal(TOO_HEAVY) : error))
  worker.on('exit', () => endAll(new SheetRefusal(TOO_HEAVY)))
  worker.unref() // after its listeners, which take a hold of their own
  own.read = (buffer) =>
    new Promise((resolve, reject) => {
      const id = (nextRead += 1)
      const timer = setTimeout(() => endAll(new SheetRefusal(TOO_HEAVY)), SHEET_LIMITS.readMs)
      pending.set(id, { resolve, reject, timer })
      worker.ref()
      worker.postMessage({ id, buffer })
    })
  return own
}

/**
 * Reads the first sheet of an uploaded workbook as `[{number, cells}]` (header row first). The
 * bounds are checked here (a refusal comes at once); the reading itself runs in the reader's
 * worker, bounded in memory and time, so the service goes on answering every other request.
 */
export async function readSheetRows(buffer) {
  checkWorkbookBounds(buffer)
  reader ??= startReader()
  const rows = await reader.read(buffer)
  refuseUnvalued(rows)
  return rows
}

/** Throws a SheetRefusal naming the first cell that holds a formula without its result. */
function refuseUnvalued(rows) {
  for (const { number, cells } of rows) {
    const column = cells.findIndex(isUnvalued)
    if (column < 0) continue
    const title = rows[0].cells[column]
    const name = typeof title === 'string' && title.trim() ? title.trim() : `第 ${column + 1} 列`
    throw new SheetRefusal(`第 ${number} 行「${name}」是没有计算结果的公式`)
  }
}

/**
 * The first sheet of the workbook a multipart `body` uploads, as readSheetRows gives it: answers
 * {rows}, or {refusal} when no file came or the file is no workbook (`unreadable` is that text).
 */
export async function uploadedSheetRows(body, unreadable) {
  const file = body?.multipart && body.files[0]
  if (!file) return { refusal: { status: 400, message: '请选择要导入的文件' } }
  try {
    return { rows: await readSheetRows(file.data) }
  } catch (error) {
    return { refusal: { status: 400, message: error instanceof SheetRefusal ? error.message : unreadable } }
  }
}

/** Reads the first sheet of a workbook as rows of cell texts (header row first). */
export async function readSheet(buffer) {
  return (await readSheetRows(buffer)).map(({ cells }) => cells.map((cell) => String(cell)))
}
