// Rows of an uploaded task sheet turned into task drafts. A user's file may hold anything: real
// date cells, date texts in several spellings, spreadsheet day numbers, formulas, blank lines and
// stray spaces; every line is read or refused with its sheet line number, never stored half-read.
import { Refusal } from './records.mjs'

const pad = (n) => String(n).padStart(2, '0')
const stampOf = (y, mo, d, h, mi, s) => `${y}-${pad(mo)}-${pad(d)} ${pad(h)}:${pad(mi)}:${pad(s)}`

// A spreadsheet's day number counts days from 1899-12-30; the fraction is the time of day.
const SERIAL_EPOCH_MS = Date.UTC(1899, 11, 30)
const DATE_TEXT = /^(\d{4})[-/.年](\d{1,2})[-/.月](\d{1,2})日?(?:[ T]+(\d{1,2})[:：](\d{1,2})(?:[:：](\d{1,2}))?)?$/

/**
 * A cell of a date column as "YYYY-MM-DD HH:mm:ss", '' for an empty cell, or null when it cannot be
 * read. `cell` is what the sheet reader gives: a Date (its UTC fields are the wall-clock time, as
 * spreadsheets store no zone), a number (a day number), or a text. A date without a time takes
 * `dayTime`.
 */
export function readDateCell(cell, dayTime = '00:00:00') {
  if (cell == null || cell === '') return ''
  if (cell instanceof Date) {
    if (Number.isNaN(cell.getTime())) return null
    return stampOf(
      cell.getUTCFullYear(),
      cell.getUTCMonth() + 1,
      cell.getUTCDate(),
      cell.getUTCHours(),
      cell.getUTCMinutes(),
      cell.getUTCSeconds(),
    )
  }
  if (typeof cell === 'number') {
    if (!Number.isFinite(cell) || cell < 1 || cell > 2958465) return null
    return readDateCell(new Date(SERIAL_EPOCH_MS + Math.round(cell * 86400) * 1000), dayTime)
  }
  const text = String(cell).trim()
  if (!text) return ''
  if (/^\d+(\.\d+)?$/.test(text)) return readDateCell(Number(text), dayTime)
  const m = DATE_TEXT.exec(text)
  if (!m) return null
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])]
  const [h, mi, s] =
    m[4] === undefined ? dayTime.split(':').map(Number) : [Number(m[4]), Number(m[5]), Number(m[6] ?? 0)]
  const check = new Date(Date.UTC(y, mo - 1, d, h, mi, s))
  if (check.getUTCMonth() !== mo - 1 || check.getUTCDate() !== d || h > 23 || mi > 59 || s > 59) return null
  return stampOf(y, mo, d, h, mi, s)
}

const textOf = (cell) => (cell == null ? '' : cell instanceof Date ? readDateCell(cell) : String(cell)).trim()

/**
 * Drafts from the sheet's rows (`[{number, cells}]`, the header row first). `labels` maps column
 * headers to fields; `lookups` turns names into codes: `category(name)`, `status(label)`,
 * `priority(label)` (each undefined when unknown); `statusByTime(start, end)` fills a missing or
 * unknown status. Throws a Refusal naming the first bad line.
 */
export function taskDraftsFromRows(rows, { lookups, statusByTime }) {
  const [header, ...lines] = rows
  const columns = (header?.cells ?? []).map(textOf)
  if (!columns.includes('任务名称')) throw new Refusal('导入文件缺少「任务名称」列，请使用下载的模板')
  const drafts = []
  for (const { number, cells } of lines) {
    if (!cells.some((cell) => textOf(cell) !== '')) continue
    const raw = (label) => (columns.indexOf(label) >= 0 ? cells[columns.indexOf(label)] : '')
    const cell = (label) => textOf(raw(label))
    const refuse = (why) => {
      throw new Refusal(`第 ${number} 行：${why}`)
    }
    const name = cell('任务名称')
    if (!name) refuse('任务名称不能为空')
    const startTime = readDateCell(raw('开始时间'), '00:00:00')
    if (startTime === null) refuse(`开始时间「${cell('开始时间')}」无法识别`)
    const endTime = readDateCell(raw('结束时间'), '23:59:59')
    if (endTime === null) refuse(`结束时间「${cell('结束时间')}」无法识别`)
    if (startTime && endTime && endTime < startTime) refuse('结束时间不能早于开始时间')
    const hoursText = cell('计划时长')
    const hours = hoursText === '' ? 0 : Number(hoursText)
    if (!Number.isFinite(hours) || hours < 0) refuse(`计划时长「${hoursText}」不是有效的小时数`)
    // Names the account does not know are left out, as the template's lists are only a guide.
    const category = lookups.category(cell('任务类别')) ?? ''
    const status = lookups.status(cell('任务状态')) || statusByTime(startTime, endTime)
    const priority = lookups.priority(cell('优先级')) ?? ''
    drafts.push({ name, category, status, priority, startTime, endTime, plannedDuration: hours, remark: cell('备注') })
  }
  return drafts
}
