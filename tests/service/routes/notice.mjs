// Notices as their readers see them: the published ones, newest first, with a reading counter.
import { pageOf } from '../query.mjs'

const NOTICE = '/support/notice/'

export default function register(service) {
  const notices = service.records.define(NOTICE, {
    defaults: () => ({ status: 'NORMAL', readCount: 0, importantFlag: 'NO', topFlag: 'NO' }),
  })

  // Publish dates: the begin bound from its day's start, the end bound through its whole day.
  // Times are "YYYY-MM-DD HH:mm:ss" texts, so they compare as text.
  function withinDates(notice, query) {
    const at = String(notice.publishTime || '')
    const begin = String(query.publishTimeBeginForQuery || '').slice(0, 10)
    const end = String(query.publishTimeEndForQuery || '').slice(0, 10)
    if ((begin || end) && !at) return false
    return (!begin || at.slice(0, 10) >= begin) && (!end || at.slice(0, 10) <= end)
  }

  service.route('GET', `/pro${NOTICE}viewList`, ({ query, user }) => {
    const { publishTimeBeginForQuery, publishTimeEndForQuery, ...rest } = query
    const rows = notices.query({ ...rest, status: 'NORMAL' }, user).filter((n) => withinDates(n, query))
    return { data: pageOf(rows, query) }
  }, { access: 'everyone' })
  service.route('GET', `/pro${NOTICE}:id/view`, ({ params, user }) => {
    const notice = notices.get(params.id, user)
    return notice && notice.status === 'NORMAL' ? { data: notice } : { status: 400, message: '通告不存在' }
  }, { access: 'everyone' })
  service.route('PUT', `/pro${NOTICE}:id/updateReadCount`, ({ params, user }) => {
    const notice = notices.get(params.id, user)
    if (!notice || notice.status !== 'NORMAL') return { status: 400, message: '通告不存在' }
    // The reader's count only: the one field a reader may change.
    return { data: notices.update(params.id, { readCount: Number(notice.readCount || 0) + 1 }, user) }
  }, { access: 'everyone' })

  service.onDemo(() => {
    service.store.seed(NOTICE, [
      {
        id: 'demo-notice-1',
        title: '新版本上线说明',
        content: '## 新功能\n\n- 一句话添加任务\n- 语音建任务\n\n## 改进\n\n列表页切换标签后保留筛选条件。',
        publisher: '管理员',
        publishTime: service.clock.text(),
        readCount: 3,
        status: 'NORMAL',
      },
    ])
  })
}
