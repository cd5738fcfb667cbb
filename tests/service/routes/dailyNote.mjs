// Daily notes: one text per user and day. A note saved empty is removed (the day has no note);
// future days cannot be written; ranges are limited to 366 days.
//
// Every stored text has a revision, new with each save. An editor sends back the revision it read
// ('' when the day had no note): when the note changed since (saved from another window or
// device), the save is refused with 409 and the stored note, so no text is replaced unseen. A save
// without a revision (an older caller) writes as before.
import { randomUUID } from 'node:crypto'

const NOTE = '/dailyNote/note/'
const DAY = /^\d{4}-\d{2}-\d{2}$/
const MAX_CHARS = 3000
const MAX_RANGE_DAYS = 366
const DAY_MS = 86400000

const NOTE_SCHEMA = {
  properties: {
    noteDate: { type: 'string', pattern: DAY.source },
    content: { type: 'string', maxLength: MAX_CHARS },
    revision: { anyOf: [{ type: 'null' }, { type: 'string' }] },
  },
  required: ['noteDate', 'content'],
}

const isDay = (text) => {
  if (!DAY.test(String(text ?? ''))) return false
  const [y, m, d] = text.split('-').map(Number)
  const date = new Date(Date.UTC(y, m - 1, d))
  return date.getUTCFullYear() === y && date.getUTCMonth() === m - 1 && date.getUTCDate() === d
}
export const CHANGED_ELSEWHERE = '这一天的日悟已在别处修改，请选择保留哪一份'
// Notes stored before revisions existed: their update (or creation) time stands for one.
const revisionOf = (note) => (note ? String(note.revision ?? note.updateTime ?? note.createTime ?? '') : '')

const daysOf = (start, end) =>
  Math.round((Date.parse(`${end}T00:00:00Z`) - Date.parse(`${start}T00:00:00Z`)) / DAY_MS) + 1

export default function register(service) {
  const { Refusal } = service.records
  // Only the operations below exist: no generic record routes.
  const notes = service.records.define(NOTE, { schema: NOTE_SCHEMA, operations: [], sort: [['noteDate', 1]] })
  const noteOf = (date, user) => notes.all(user).find((n) => n.noteDate === date) || null
  const shown = (n) => ({
    id: n.id,
    noteDate: n.noteDate,
    content: n.content,
    createTime: n.createTime,
    updateTime: n.updateTime ?? n.createTime,
    revision: revisionOf(n),
  })

  const range = (query) => {
    const { start, end } = query
    if (!isDay(start) || !isDay(end) || start > end) throw new Refusal('请选择有效的起止日期')
    if (daysOf(start, end) > MAX_RANGE_DAYS) throw new Refusal(`区间最长 ${MAX_RANGE_DAYS} 天，请缩小范围`)
    return { start, end }
  }
  const within = ({ start, end }, user) =>
    notes
      .all(user)
      .filter((n) => n.noteDate >= start && n.noteDate <= end && /\S/.test(n.content))
      .sort((a, b) => a.noteDate.localeCompare(b.noteDate))

  service.route('GET', `/pro${NOTE}getByDate`, ({ query, user }) => {
    if (!isDay(query.date)) throw new Refusal('【date】不是有效的日期')
    const note = noteOf(query.date, user)
    return { data: note ? shown(note) : null }
  })

  service.route('POST', `/pro${NOTE}save`, ({ body, user }) => {
    const problem = notes.check(body)
    if (problem) throw new Refusal(problem)
    if (!isDay(body.noteDate)) throw new Refusal('【noteDate】不是有效的日期')
    if (body.noteDate > service.clock.today()) throw new Refusal('还没到的日子不能提前写')
    const current = noteOf(body.noteDate, user)
    const read = body.revision
    if (read !== undefined && read !== null && read !== revisionOf(current))
      return { status: 409, data: current ? shown(current) : null, message: CHANGED_ELSEWHERE }
    if (!/\S/.test(body.content)) {
      if (current) notes.remove(current.id, user)
      return { data: null, message: '保存成功' }
    }
    const saved = current
      ? notes.update(current.id, { content: body.content, revision: randomUUID() }, user)
      : notes.insert({ noteDate: body.noteDate, content: body.content, revision: randomUUID() }, user)
    return { data: shown(saved), message: '保存成功' }
  })

  // `source` says who asks ("review", "lookback"); the answer is the same.
  service.route('GET', `/pro${NOTE}listByRange`, ({ query, user }) => ({ data: within(range(query), user).map(shown) }))

  service.route('GET', `/pro${NOTE}listMarked`, ({ query, user }) => {
    const span = { start: String(query.start ?? ''), end: String(query.end ?? '') }
    if (!isDay(span.start) || !isDay(span.end) || span.start > span.end) throw new Refusal('请选择有效的起止日期')
    return { data: within(span, user).map((n) => n.noteDate) }
  })

  service.onDemo(() => {
    const day = (offset) => {
      const d = new Date(service.clock.now())
      d.setDate(d.getDate() + offset)
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
    }
    const texts = [
      '晨跑 5 公里，配速比上周快了 10 秒。坚持比速度重要。',
      '读完《时间简史》第三章。**黑洞不是洞**，是引力大到光也逃不掉的区域。',
      '和团队复盘了上线问题：\n- 发布前缺一次回归\n- 监控告警阈值太松',
      '今天什么都没做成，但早睡了。休息也是进度。',
      '把相册按年份整理好了，翻到十年前的照片，很感慨。',
      '下午专注了 3 个番茄钟，效率最高的时段还是 14:00–16:00。',
      '周末去爬山，山顶风很大。记下：下次带外套。',
    ]
    service.store.seed(
      NOTE,
      texts.map((content, i) => ({
        id: `demo-note-${i + 1}`,
        noteDate: day(i - 7),
        content,
        createTime: `${day(i - 7)} 22:00:00`,
      })),
    )
  })
}
