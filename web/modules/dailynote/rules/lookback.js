// The look-back view over the notes of a span: its presets, the check of a chosen span, the
// coverage line, search, monthly groups, the days still unwritten and the Markdown export.
import dayjs from 'dayjs'
import { addDays, isValidDate, todayText } from './noteDates.js'
import { markdownText } from '@/core/utils/markdownText.js'

export const LOOKBACK_MAX_DAYS = 366
export const LOOKBACK_PAGE_SIZE = 100

/** The span of a preset: "week" (Monday to today), "month" (the 1st to today); null otherwise. */
export function presetRange(preset, today = todayText()) {
  const day = dayjs(today)
  if (preset === 'week') return { start: addDays(today, -((day.day() + 6) % 7)), end: today }
  if (preset === 'month') return { start: day.startOf('month').format('YYYY-MM-DD'), end: today }
  return null
}

/** Days from start to end, both counted. */
export function spanDays(start, end) {
  return dayjs(end).diff(dayjs(start), 'day') + 1
}

/** The message of a span that cannot be looked back on, else "". */
export function validateLookbackRange(start, end, today = todayText()) {
  if (!isValidDate(start) || !isValidDate(end) || start > end) return '请选择有效的起止日期'
  if (end > today) return '结束日期不能晚于今天'
  if (spanDays(start, end) > LOOKBACK_MAX_DAYS) return `区间最长 ${LOOKBACK_MAX_DAYS} 天，请缩小范围`
  return ''
}

const written = (note) => /\S/.test(String(note?.content ?? ''))

/** "本周 <total> 天写了 <written> 天". */
export function coverageText(notes, start, end) {
  const days = new Set(
    (notes || []).filter((n) => n.noteDate >= start && n.noteDate <= end && written(n)).map((n) => n.noteDate),
  )
  return `本周 ${spanDays(start, end)} 天写了 ${days.size} 天`
}

/** Notes whose text holds the trimmed search text, case ignored. */
export function searchNotes(notes, search) {
  const needle = String(search ?? '')
    .trim()
    .toLowerCase()
  const list = Array.isArray(notes) ? notes : []
  return needle
    ? list.filter((n) =>
        String(n.content ?? '')
          .toLowerCase()
          .includes(needle),
      )
    : list
}

/** Notes grouped by month in the order received, each with its heading and summary. */
export function groupByMonth(notes) {
  const groups = []
  const byKey = new Map()
  for (const note of notes || []) {
    const key = String(note.noteDate ?? '').slice(0, 7)
    let group = byKey.get(key)
    if (!group) {
      const [year, month] = key.split('-')
      group = { key, title: `${year} 年 ${Number(month)} 月`, notes: [], chars: 0 }
      byKey.set(key, group)
      groups.push(group)
    }
    group.notes.push(note)
    group.chars += [...String(note.content ?? '').replace(/\s/g, '')].length
  }
  return groups.map((g) => ({ ...g, summary: `${g.notes.length} 天有记录 · 共 ${g.chars} 字` }))
}

/** The days of a span without a note. */
export function missingDays(notes, start, end) {
  const have = new Set((notes || []).map((n) => n.noteDate))
  const out = []
  for (let day = start; day <= end; day = addDays(day, 1)) if (!have.has(day)) out.push(day)
  return out
}

/** "日悟-2025-05.md" within one month, else "日悟-<start>_<end>.md". */
export function exportFileName(start, end) {
  return start.slice(0, 7) === end.slice(0, 7) ? `日悟-${start.slice(0, 7)}.md` : `日悟-${start}_${end}.md`
}

/** The Markdown document of the notes of a span; each note keeps its own Markdown and stays under its day. */
export function exportDocument(notes, start, end) {
  const day = (value) => markdownText(value, { singleLine: true, startsLine: false })
  const blocks = [
    `# 日悟 ${start} ~ ${end}`,
    ...(notes || []).map((n) => `## ${day(n.noteDate)}\n\n${markdownText(n.content)}`),
  ]
  return `${blocks.join('\n\n')}\n`
}

export const EXPORT_CONTENT_TYPE = 'text/markdown;charset=utf-8'
