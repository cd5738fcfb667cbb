// Learning series, their items and the notes on them, with the counts the service computes, the
// item actions that start, end and restart the review schedule, paging, moves and the Excel import.
import { SheetRefusal, excelAnswer, readSheet } from '../excel.mjs'
import { numberField, textField, timeField } from '../records.mjs'
import { groupedPerUser } from '../kept.mjs'
import {
  FAVORITE,
  ITEM,
  NOTE,
  REVIEW_LOG,
  SERIES,
  STATUS_NAMES,
  byPosition,
  dayOf,
  dueText,
  isWebAddress,
  seriesCounts,
} from './learning-days.mjs'
import { demoLearning } from './learning-demo.mjs'

const CATEGORIES = ['COURSE', 'BOOK', 'PODCAST', 'ARTICLE', 'OTHER']
const text = (max) => ({ anyOf: [{ type: 'null' }, { type: 'string', maxLength: max }] })
const count = numberField

// Fields of an item that only the schedule changes.
const SCHEDULE_FIELDS = [
  'status',
  'reviewCount',
  'nextReviewAt',
  'currentInterval',
  'lastQuality',
  'lastReviewedAt',
  'consecutiveGoodCount',
  'consecutivePerfectCount',
  'masteredAt',
]

export default function register(service) {
  const { records } = service
  const { Refusal } = records
  const items = records.define(ITEM, {})
  // a series' items, grouped once per answer: a list of series shows each one's counts
  const itemsBySeries = groupedPerUser(
    service,
    ITEM,
    (user) => items.all(user),
    (i) => i.seriesId,
  )
  const itemsOf = (seriesId, user) => [...itemsBySeries(user, seriesId)].sort(byPosition)

  const series = records.define(SERIES, {
    schema: {
      properties: {
        id: { type: 'string' },
        title: { type: 'string', minLength: 1, maxLength: 100 },
        category: { anyOf: [{ type: 'null' }, { enum: [...CATEGORIES, ''] }] },
        description: text(500),
        orderNo: text(32),
        totalCount: count,
        masteredCount: count,
        learningCount: count,
        pendingCount: count,
        progressPercent: count,
      },
      required: ['title'],
      additionalProperties: false,
    },
    defaults: () => ({ category: 'OTHER', description: '', orderNo: '' }),
    sort: [
      ['orderNo', 1],
      ['createTime', 1],
    ],
    shown: (record, { user }) => seriesCounts(itemsOf(record.id, user)),
    beforeSave: (record) => {
      const { totalCount, masteredCount, learningCount, pendingCount, progressPercent, ...stored } = record
      if (!String(stored.title).trim()) throw new Refusal('请输入系列名称')
      return stored
    },
    afterRemove: (id, { user }) => {
      for (const item of itemsOf(id, user)) items.remove(item.id, user)
    },
  })

  const seriesTitleOf = (id, user) => series.get(id, user)?.title ?? ''

  records.define(ITEM, {
    schema: {
      properties: {
        id: { type: 'string' },
        seriesId: { type: 'string', minLength: 1 },
        seriesTitle: textField,
        title: { type: 'string', minLength: 1, maxLength: 200 },
        contentMode: { enum: ['URL', 'CONTENT'] },
        sourceUrl: text(500),
        content: textField,
        seqNo: text(20),
        status: { enum: ['PENDING', 'REVIEWING', 'MASTERED'] },
        statusName: textField,
        reviewCount: count,
        nextReviewAt: timeField,
        currentInterval: count,
        lastQuality: count,
        lastReviewedAt: timeField,
        consecutiveGoodCount: count,
        consecutivePerfectCount: count,
        masteredAt: timeField,
      },
      required: ['seriesId', 'title'],
      additionalProperties: false,
    },
    defaults: () => ({ contentMode: 'URL', sourceUrl: '', content: '', seqNo: '', status: 'PENDING', reviewCount: 0 }),
    shown: (record, { user }) => ({
      seriesTitle: seriesTitleOf(record.seriesId, user),
      statusName: STATUS_NAMES[record.status] ?? '',
    }),
    beforeSave: (record, { user }, previous) => {
      const { seriesTitle, statusName, ...stored } = record
      if (!series.get(stored.seriesId, user)) throw new Refusal('所属系列不存在')
      if (stored.contentMode === 'URL' && !String(stored.sourceUrl ?? '').trim())
        throw new Refusal('外部链接模式下请输入来源URL')
      if (String(stored.sourceUrl ?? '').trim() && !isWebAddress(stored.sourceUrl))
        throw new Refusal('来源URL只能是 http 或 https 地址')
      // The schedule is the service's: edits never move it.
      const schedule = previous ?? { status: 'PENDING', reviewCount: 0 }
      for (const field of SCHEDULE_FIELDS) stored[field] = schedule[field]
      return stored
    },
    afterRemove: (id, { user }) => {
      for (const note of notes.all(user).filter((n) => n.itemId === id)) notes.remove(note.id, user)
      for (const log of service.store.all(REVIEW_LOG).filter((l) => l.itemId === id))
        service.store.delete(REVIEW_LOG, log.id)
    },
  })

  const notes = records.define(NOTE, {
    schema: {
      properties: {
        id: { type: 'string' },
        itemId: { type: 'string', minLength: 1 },
        content: { type: 'string', minLength: 1 },
        reviewCount: count,
        reviewLabel: textField,
      },
      required: ['itemId', 'content'],
      additionalProperties: false,
    },
    sort: [['createTime', -1]],
    shown: (record) => ({
      reviewLabel: Number(record.reviewCount) > 0 ? `第 ${record.reviewCount} 次复习后` : '初次学习',
    }),
    beforeSave: (record, { user }) => {
      const { reviewLabel, ...stored } = record
      if (!items.get(stored.itemId, user)) throw new Refusal('学习项目不存在')
      return stored
    },
  })

  const showItem = (item, user) => items.show(item, user)
  const mine = (id, user) => {
    const item = items.get(id, user)
    if (!item) throw new Refusal('学习项目不存在')
    return item
  }
  const today = () => dayOf(service.clock.today())
  const setSchedule = (item, changes, user) =>
    service.store.put(ITEM, { ...items.get(item.id, user), ...changes, updateTime: service.clock.text() })

  service.route('GET', `/pro${SERIES}statistics`, ({ user }) => {
    const all = series.all(user).map((s) => seriesCounts(itemsOf(s.id, user)))
    const state = (c) =>
      c.totalCount === 0 || (c.learningCount === 0 && c.masteredCount === 0)
        ? 'pending'
        : c.masteredCount >= c.totalCount
          ? 'completed'
          : 'progress'
    const every = items.all(user)
    return {
      data: {
        seriesPending: all.filter((c) => state(c) === 'pending').length,
        seriesInProgress: all.filter((c) => state(c) === 'progress').length,
        seriesCompleted: all.filter((c) => state(c) === 'completed').length,
        itemPending: every.filter((i) => i.status === 'PENDING').length,
        itemReviewing: every.filter((i) => i.status === 'REVIEWING').length,
        itemMastered: every.filter((i) => i.status === 'MASTERED').length,
      },
    }
  })

  service.route('GET', `/pro${ITEM}listBySeries`, ({ query, user }) => ({
    data: itemsOf(String(query.seriesId ?? ''), user).map((i) => showItem(i, user)),
  }))

  service.route('GET', `/pro${ITEM}listBySeriesPaged`, ({ query, user }) => {
    const excluded = new Set(
      String(query.excludeStatuses ?? '')
        .split(',')
        .filter(Boolean),
    )
    const rows = itemsOf(String(query.seriesId ?? ''), user).filter((i) => !excluded.has(i.status))
    const size = Math.max(1, Math.min(500, Number(query.pageSize) || 30))
    const pageNum = Math.max(1, Number(query.pageNum) || 1)
    return {
      data: {
        records: rows.slice((pageNum - 1) * size, pageNum * size).map((i) => showItem(i, user)),
        total: rows.length,
      },
    }
  })

  service.route('GET', `/pro${ITEM}:id/navInfo`, ({ params, query, user }) => {
    const item = mine(params.id, user)
    const skip = query.skipMastered !== 'false'
    const list = itemsOf(item.seriesId, user).filter((i) => i.id === item.id || !skip || i.status !== 'MASTERED')
    const at = list.findIndex((i) => i.id === item.id)
    return {
      data: {
        hasPrev: at > 0,
        prevId: at > 0 ? list[at - 1].id : null,
        hasNext: at < list.length - 1,
        nextId: at < list.length - 1 ? list[at + 1].id : null,
        currentIndex: at + 1,
        totalCount: list.length,
      },
    }
  })

  service.route('PUT', `/pro${ITEM}:id/startLearning`, ({ params, user }) => {
    const item = mine(params.id, user)
    if (item.status !== 'PENDING') throw new Refusal('该项目已开始学习')
    const saved = setSchedule(
      item,
      {
        status: 'REVIEWING',
        reviewCount: 0,
        currentInterval: 1,
        nextReviewAt: dueText(today() + 1),
        consecutiveGoodCount: 0,
        consecutivePerfectCount: 0,
      },
      user,
    )
    return { data: showItem(saved, user), message: '' }
  })

  service.route('PUT', `/pro${ITEM}:id/restartLearning`, ({ params, user }) => {
    const item = mine(params.id, user)
    const saved = setSchedule(
      item,
      {
        status: 'REVIEWING',
        currentInterval: 1,
        nextReviewAt: dueText(today() + 1),
        consecutiveGoodCount: 0,
        consecutivePerfectCount: 0,
        masteredAt: null,
      },
      user,
    )
    return { data: showItem(saved, user) }
  })

  service.route('PUT', `/pro${ITEM}:id/markAsMastered`, ({ params, user }) => {
    const item = mine(params.id, user)
    const saved = setSchedule(item, { status: 'MASTERED', nextReviewAt: null, masteredAt: service.clock.text() }, user)
    return { data: showItem(saved, user) }
  })

  service.route('PUT', `/pro${ITEM}batchMove`, ({ body, user }) => {
    const ids = Array.isArray(body?.ids)
      ? body.ids.map(String)
      : String(body?.ids ?? '')
          .split(',')
          .filter(Boolean)
    const target = series.get(String(body?.targetSeriesId ?? ''), user)
    if (!target) throw new Refusal('目标系列不存在')
    let moved = 0
    for (const id of ids) {
      const item = items.get(id, user)
      if (!item) continue
      service.store.put(ITEM, { ...item, seriesId: target.id, updateTime: service.clock.text() })
      moved += 1
    }
    return { data: moved, message: '' }
  })

  const TEMPLATE_COLUMNS = [
    ['序号', 'seqNo', 10],
    ['内容模式', 'mode', 14],
    ['标题', 'title', 30],
    ['内容', 'content', 60],
  ]
  service.route('GET', `/pro${ITEM}downloadImportTemplate`, () =>
    excelAnswer('学习项目导入模板', service.clock.now(), TEMPLATE_COLUMNS, []),
  )

  const uploadedFile = (body) => (body?.multipart ? body.files.find((f) => f.field === 'file') : undefined)
  // The workbook is read before the request waits its turn to write: {rows} or {unreadable}.
  const readUpload = async ({ body }) => {
    if (!uploadedFile(body)) return {}
    try {
      return { rows: await readSheet(uploadedFile(body).data) }
    } catch (error) {
      return { unreadable: error instanceof SheetRefusal ? error.message : '无法读取Excel文件' }
    }
  }
  service.route(
    'POST',
    `/pro${ITEM}importExcel`,
    ({ body, prepared, user }) => {
      const seriesId = String(body?.fields?.seriesId ?? '')
      if (!series.get(seriesId, user)) throw new Refusal('所属系列不存在')
      if (!uploadedFile(body)) throw new Refusal('请先选择Excel文件')
      if (prepared.unreadable) throw new Refusal(prepared.unreadable)
      const { rows } = prepared
      const [header = [], ...lines] = rows
      const col = (name) => header.findIndex((h) => String(h).trim() === name)
      const at = { seqNo: col('序号'), mode: col('内容模式'), title: col('标题'), content: col('内容') }
      if (at.title < 0) throw new Refusal('模板缺少「标题」列')
      const records = []
      lines.forEach((cells, index) => {
        const cell = (key) => (at[key] >= 0 ? String(cells[at[key]] ?? '').trim() : '')
        if (!cell('title')) return
        const local = cell('mode') === '本地内容'
        const row = index + 2
        if (!local && !isWebAddress(cell('content')))
          throw new Refusal(`第 ${row} 行：来源URL只能是 http 或 https 地址`)
        records.push({
          seriesId,
          title: cell('title'),
          seqNo: cell('seqNo'),
          contentMode: local ? 'CONTENT' : 'URL',
          sourceUrl: local ? '' : cell('content'),
          content: local ? cell('content') : '',
        })
      })
      // Every row is checked before any is stored.
      for (const record of records) {
        const problem = items.check(record)
        if (problem) throw new Refusal(problem)
      }
      for (const record of records) items.insert(record, user)
      return { data: records.length, message: `导入成功 ${records.length} 条` }
    },
    { prepare: readUpload },
  )

  service.onDemo(() => {
    const data = demoLearning(service.clock.today())
    service.store.seed(SERIES, data.series)
    service.store.seed(ITEM, data.items)
    service.store.seed(NOTE, data.notes)
    service.store.seed(REVIEW_LOG, data.logs)
    service.store.seed(FAVORITE, data.favorites)
    service.store.seed('/learning/learningFavoriteGroup/', data.groups)
  })
}
