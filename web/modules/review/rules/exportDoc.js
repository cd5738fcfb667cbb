// The Markdown document of reviews and the names of the exported files.
import { getActionTypeText, getCloseStatusText, resolveReviewReflectionFields } from './actionItems.js'
import { getPeriodLabel, isoWeekLabel, periodExportName } from './period.js'
import { hasSnapshot } from './figures.js'
import { markdownListItem, markdownText } from '@/core/utils/markdownText.js'
import { dayKeyOfText } from '@/core/utils/date.js'

export const EXPORT_LIMIT = 200
export const MARKDOWN_CONTENT_TYPE = 'text/markdown;charset=utf-8'

const text = (value) => (value === null || value === undefined ? '' : String(value))
const blank = (value) => !text(value).trim()

function periodName(review) {
  if (!blank(review.periodTypeName)) return text(review.periodTypeName).trim()
  return getPeriodLabel(review.periodType) || '复盘'
}

const figure = (review, key) =>
  hasSnapshot(review) && review[key] !== null && review[key] !== undefined ? text(review[key]) : '—'

// A label that fell back to its bare code (or to nothing) is no label.
function itemLabel(resolve, code, serviceName, fallback) {
  const label = resolve(code, serviceName)
  return !label || (label === code && blank(serviceName)) ? fallback : label
}

// A text without its blank lines around it; its first line keeps its indent and its last line its
// trailing blanks, which may be code.
const trimLines = (value) =>
  text(value)
    .replace(/^(?:[ \t]*(?:\r\n|\r|\n))+/, '')
    .replace(/(?:(?:\r\n|\r|\n)[ \t]*)+$/, '')

// Text from the user or the service inside a line we write: a heading, a list line, a value.
const inline = (value) => markdownText(value, { singleLine: true, startsLine: false })

/** The line of one action item; a text of several lines, and code, stay inside its numbered item. */
function actionItemLine(item, number) {
  const type = itemLabel(getActionTypeText, item.actionType, item.actionTypeName, '行动')
  const status = itemLabel(getCloseStatusText, item.closeStatus, item.closeStatusName, '未验证')
  const parts = [`[${inline(type)}·${inline(status)}] `, { text: text(item.content) }]
  if (item.linkType) parts.push('（关联：', { text: text(item.linkName) }, '）')
  if (!blank(item.closeRemark)) parts.push(' — ', { text: text(item.closeRemark) })
  return markdownListItem(`${number}. `, parts)
}

/**
 * One review as a Markdown block. What the user typed keeps its own Markdown and stays in its own
 * section or item: headings, rules, raw HTML and script links in it are escaped.
 */
export function buildReviewMarkdown(review) {
  const r = review || {}
  const lines = [`## ${blank(r.title) ? '未命名复盘' : inline(r.title)}`, '']
  lines.push(`- 周期类型：${inline(periodName(r))}`)
  lines.push(`- 时间范围：${inline(text(r.startTime))} ~ ${inline(text(r.endTime))}`)
  lines.push(`- 任务：${inline(figure(r, 'completedTaskCount'))}/${inline(figure(r, 'totalTaskCount'))}`)
  const rate = figure(r, 'completionRate')
  lines.push(rate === '—' ? '- 完成率：—' : `- 完成率：${inline(rate)}%`)
  lines.push(`- 实际时长：${inline(figure(r, 'actualDuration'))} 小时`)
  if (!blank(r.summaryCalculatedAt)) lines.push(`- 汇总计算于：${inline(text(r.summaryCalculatedAt))}`)
  lines.push('')
  for (const field of resolveReviewReflectionFields(r.periodType, r.reflectionTemplate)) {
    lines.push(`### ${field.label}`, blank(r[field.key]) ? '（未填写）' : markdownText(trimLines(r[field.key])), '')
  }
  const items = Array.isArray(r.actionItemList) ? r.actionItemList : []
  if (items.length) {
    lines.push('### 行动项')
    items.forEach((item, i) => lines.push(actionItemLine(item, i + 1)))
    lines.push('')
  }
  return lines.join('\n')
}

/** The export document of a list of reviews, ending with a line feed. */
export function buildReviewExportDocument(reviews) {
  const list = Array.isArray(reviews) ? reviews : []
  const lines = ['# 复盘导出', '', `> 共 ${list.length} 条复盘`, '']
  if (!list.length) lines.push('（无匹配复盘）')
  list.forEach((review, i) => {
    if (i > 0) lines.push('---')
    lines.push(buildReviewMarkdown(review))
  })
  return `${lines.join('\n')}\n`
}

// Names Windows keeps for devices, whatever the extension.
const RESERVED = /^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\..*)?$/i

/** A file name part safe on every desktop: no path or reserved characters, no device name, no trailing dot or space. */
export function sanitizeExportFileName(value) {
  let name = text(value)
    .replace(/[\\/:*?"<>|\r\n]/g, '')
    .replace(/\s+/g, ' ')
    .trim()
    .slice(0, 80)
    .replace(/[. ]+$/, '')
  if (RESERVED.test(name)) name = `${name}_`
  return name || '复盘导出'
}

const compactDay = (value) => dayKeyOfText(text(value)).replaceAll('-', '')

/** File name of the filtered export (with ".md"). */
export function buildReviewExportFileName(filter, count, rows) {
  const f = filter || {}
  const b = compactDay(f.startTimeBeginForQuery)
  const e = compactDay(f.startTimeEndForQuery)
  let middle
  if (f.periodType === 'WEEKLY' && b) middle = isoWeekLabel(f.startTimeBeginForQuery) || b
  else if (b || e) middle = `${b || '起'}-${e || '止'}`
  else if (f.periodType) middle = periodExportName(f.periodType)
  else {
    const days = (rows || [])
      .map((r) => compactDay(r?.startTime))
      .filter(Boolean)
      .sort()
    if (!days.length) middle = `${count}条`
    else middle = days[0] === days[days.length - 1] ? days[0] : `${days[0]}-${days[days.length - 1]}`
  }
  const keyword = blank(f.keyword) ? '' : `-搜索-${sanitizeExportFileName(f.keyword)}`
  return `${sanitizeExportFileName(`复盘-${middle}${keyword}`)}.md`
}

/** File name of one review exported from the editor. */
export const buildSingleExportFileName = (review) =>
  `${blank(review?.title) ? '复盘' : sanitizeExportFileName(review.title)}.md`
