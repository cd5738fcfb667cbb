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

/** Reads the first sheet of an uploaded workbook as rows of cell texts (header row first). */
export async function readSheet(buffer) {
  const workbook = new ExcelJS.Workbook()
  await workbook.xlsx.load(buffer)
  const sheet = workbook.worksheets[0]
  const rows = []
  sheet?.eachRow((row) => rows.push(row.values.slice(1).map((v) => (v == null ? '' : typeof v === 'object' && 'text' in v ? v.text : String(v)))))
  return rows
}
