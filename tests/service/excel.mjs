// Spreadsheet answers (exceljs): a workbook of one sheet with a header row, sent as a download.
// Uploaded workbooks are bounded before the spreadsheet reader sees them: a few hundred kilobytes
// of zip can hold hundreds of megabytes of XML, or hundreds of thousands of rows, and reading
// them would hold up every other request.
import { inflateRawSync } from 'node:zlib'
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

// A cell's value as the sheet holds it: text, number, boolean as text, or a Date; a formula gives
// its result, rich text and links their text, an error cell nothing.
function cellValue(value) {
  if (value == null) return ''
  if (value instanceof Date || typeof value === 'number' || typeof value === 'string') return value
  if (typeof value === 'boolean') return String(value)
  if (typeof value === 'object') {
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
}

/** A workbook the service will not read, with the reason shown to the user. */
export class SheetRefusal extends Error {}

const TOO_LARGE = `表格解压后超过 ${SHEET_LIMITS.bytes / 1024 / 1024} MB，请拆分后再导入`
const TOO_MANY_ROWS = `表格超过 ${SHEET_LIMITS.rows} 行，请拆分后再导入`

/**
 * Unpacks a workbook's parts within the size bound (whatever the zip claims: inflating stops at
 * the bound) and counts its sheets' rows; throws a SheetRefusal over either bound. Answers
 * quietly for what is no zip at all: the reader then says it cannot read it.
 */
export function checkWorkbookBounds(buffer) {
  const end = buffer.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]))
  if (end < 0 || end + 22 > buffer.length) return
  const entries = buffer.readUInt16LE(end + 10)
  let at = buffer.readUInt32LE(end + 16)
  let budget = SHEET_LIMITS.bytes
  let rows = 0
  for (let i = 0; i < entries; i += 1) {
    if (at + 46 > buffer.length || buffer.readUInt32LE(at) !== 0x02014b50) return
    const method = buffer.readUInt16LE(at + 10)
    const compressed = buffer.readUInt32LE(at + 20)
    const declared = buffer.readUInt32LE(at + 24)
    const nameLength = buffer.readUInt16LE(at + 28)
    const local = buffer.readUInt32LE(at + 42)
    const name = buffer.toString('utf8', at + 46, at + 46 + nameLength)
    at += 46 + nameLength + buffer.readUInt16LE(at + 30) + buffer.readUInt16LE(at + 32)
    if (declared > budget) throw new SheetRefusal(TOO_LARGE)
    if (local + 30 > buffer.length || buffer.readUInt32LE(local) !== 0x04034b50) return
    const start = local + 30 + buffer.readUInt16LE(local + 26) + buffer.readUInt16LE(local + 28)
    const data = buffer.subarray(start, start + compressed)
    let unpacked
    if (method === 0) unpacked = data
    else if (method === 8) {
      try {
        unpacked = inflateRawSync(data, { maxOutputLength: budget })
      } catch (error) {
        if (error.code === 'ERR_BUFFER_TOO_LARGE' || error instanceof RangeError) throw new SheetRefusal(TOO_LARGE)
        return
      }
    } else return
    budget -= unpacked.length
    if (budget < 0) throw new SheetRefusal(TOO_LARGE)
    if (/^xl\/worksheets\/[^/]+\.xml$/i.test(name)) {
      rows += unpacked.toString('latin1').match(/<(?:\w+:)?row[\s>/]/g)?.length ?? 0
      if (rows > SHEET_LIMITS.rows) throw new SheetRefusal(TOO_MANY_ROWS)
    }
  }
}

/** Reads the first sheet of an uploaded workbook as `[{number, cells}]` (header row first). */
export async function readSheetRows(buffer) {
  checkWorkbookBounds(buffer)
  const workbook = new ExcelJS.Workbook()
  await workbook.xlsx.load(buffer)
  const sheet = workbook.worksheets[0]
  const rows = []
  sheet?.eachRow((row, number) => rows.push({ number, cells: row.values.slice(1).map(cellValue) }))
  return rows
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
