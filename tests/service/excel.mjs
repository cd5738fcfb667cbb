// Spreadsheet answers (exceljs): a workbook of one sheet with a header row, sent as a download.
import { webRequire } from '../lib/web-modules.mjs'

const ExcelJS = webRequire('exceljs')

const pad = (n) => String(n).padStart(2, '0')
const stamp = (d) => `${d.getFullYear()}${pad(d.getMonth() + 1)}${pad(d.getDate())}${pad(d.getHours())}${pad(d.getMinutes())}${pad(d.getSeconds())}`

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

/** Reads the first sheet of an uploaded workbook as `[{number, cells}]` (header row first). */
export async function readSheetRows(buffer) {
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
  } catch {
    return { refusal: { status: 400, message: unreadable } }
  }
}

/** Reads the first sheet of a workbook as rows of cell texts (header row first). */
export async function readSheet(buffer) {
  return (await readSheetRows(buffer)).map(({ cells }) => cells.map((cell) => String(cell)))
}
