// Notices: what administrators publish and what their readers see — one family of records.
// Administrators add, change, pin, enable and disable notices (the generic operations plus the
// routes below); readers list the published ones within their scope, newest first with pinned
// ones ahead, open one and count a reading. Publishing a notice (saved or enabled as "NORMAL")
// leaves a system message for every reader in its scope and pushes it to their open pages, so
// their bell counts it.
import { pageOf, sortRecords } from '../query.mjs'
import { textField } from '../records.mjs'
import { NO_PERMISSION } from '../permissions.mjs'

const NOTICE = '/support/notice/'
const MESSAGE = '/notification/systemMessage/'
const USERS = '/system/user/'
const BASE = `/pro${NOTICE}`

const yesNo = { enum: ['YES', 'NO'] }

export default function register(service) {
  const { store } = service

  // Ids grow with the time of the first save, so "id descending" is "newest first".
  let lastId = ''
  function nextNoticeId() {
    let id = `n${String(service.clock.now().getTime()).padStart(15, '0')}000`
    const newest =
      [lastId, ...store.all(NOTICE).map((n) => String(n.id))]
        .filter((x) => x.startsWith('n'))
        .sort()
        .pop() || ''
    if (id <= newest) id = `n${(BigInt(newest.slice(1)) + 1n).toString().padStart(18, '0')}`
    lastId = id
    return id
  }

  const publisherOf = (user) => user?.name || user?.account || '管理员'
  const scopeOf = (notice) =>
    String(notice.publishScope ?? '')
      .split(',')
      .filter(Boolean)
  const userOf = (user) => (user ? store.get(USERS, user.id) || user : null)

  /** Whether a reader sees a notice: published, and within its scope (empty: everyone). */
  function noticeVisibleTo(notice, user) {
    if (!notice || notice.status !== 'NORMAL') return false
    const scope = scopeOf(notice)
    if (scope.length === 0 || service.permissions.isAdministrator(user)) return true
    return scope.includes(String(userOf(user)?.organization ?? ''))
  }
  service.noticeVisibleTo = noticeVisibleTo

  // A system message for each reader, pushed to the pages they have open.
  function announce(notice) {
    const readers = store.all(USERS).filter((u) => u.status !== 'DISABLED' && noticeVisibleTo(notice, u))
    const messages = service.records.type(MESSAGE)
    for (const reader of readers) {
      const message = {
        title: `新通告：${notice.title}`,
        content: `${notice.publisher || '管理员'} 发布了通告《${notice.title}》，请到“通告公告”查看。`,
        readFlag: 'NO',
      }
      messages.insert(message, reader)
      service.push({ title: message.title, content: message.content }, { userId: reader.id })
    }
  }

  // Publish dates: the begin bound from its day's start, the end bound through its whole day.
  // Times are "YYYY-MM-DD HH:mm:ss" texts, so they compare as text.
  const day = (value) => String(value || '').slice(0, 10)
  const publishedFrom = (notice, value) => Boolean(notice.publishTime) && day(notice.publishTime) >= day(value)
  const publishedUntil = (notice, value) => Boolean(notice.publishTime) && day(notice.publishTime) <= day(value)

  const notices = service.records.define(NOTICE, {
    schema: {
      properties: {
        // a title is pushed to every reader's pages and shown in a pop-up: a line, not a document
        title: { type: 'string', minLength: 1, maxLength: 200 },
        content: { type: 'string', minLength: 1 },
        publishScope: textField,
        // readers see "NORMAL" notices; any other status keeps a notice from them
        status: { type: 'string', minLength: 1 },
        importantFlag: yesNo,
        topFlag: yesNo,
        commentFlag: yesNo,
      },
      required: ['title', 'content', 'status', 'importantFlag', 'topFlag', 'commentFlag'],
    },
    defaults: () => ({
      status: 'NORMAL',
      readCount: 0,
      importantFlag: 'NO',
      topFlag: 'NO',
      commentFlag: 'NO',
      content: '',
      publishScope: '',
    }),
    // set by the service only: a page that sends them back cannot change them
    fields: ['publisher', 'publishTime'],
    filters: { publishTimeBeginForQuery: publishedFrom, publishTimeEndForQuery: publishedUntil },
    // A notice a user saves gets its publisher, time and counter from the service; the service's
    // own records (seeded) keep theirs. Only what a user publishes is announced.
    beforeSave: (notice, ctx, previous) => {
      const byUser = Boolean(ctx.user)
      const saved = previous
        ? {
            ...notice,
            readCount: previous.readCount ?? 0,
            publisher: previous.publisher,
            publishTime: previous.publishTime,
          }
        : {
            ...notice,
            id: notice.id || nextNoticeId(),
            readCount: byUser ? 0 : (notice.readCount ?? 0),
            publisher: byUser ? publisherOf(ctx.user) : notice.publisher || '管理员',
            publishTime: byUser || !notice.publishTime ? service.clock.text() : notice.publishTime,
          }
      if (byUser && saved.status === 'NORMAL' && previous?.status !== 'NORMAL') announce(saved)
      return saved
    },
  })

  /** Newest first unless the query sorts, pinned notices ahead either way. */
  const ordered = (rows, query) => {
    const sorted = sortRecords(
      rows,
      query.sort_field || query.orderBy ? query : { sort_field: 'id', sort_sortType: 'descending' },
    )
    return [...sorted.filter((n) => n.topFlag === 'YES'), ...sorted.filter((n) => n.topFlag !== 'YES')]
  }

  // The add form uploads attachments before the first save: the id comes with `init`.
  service.route('GET', `${BASE}init`, ({ user }) => ({
    data: { ...notices.show({ ...notices.options.defaults() }, user), id: nextNoticeId() },
  }))
  service.route('GET', `${BASE}page`, ({ query, user }) => {
    const { sort_field: _f, sort_sortType: _s, orderBy: _o, order: _d, ...filters } = query
    return { data: pageOf(ordered(notices.query(filters, user), query), query) }
  })
  for (const [action, topFlag, message] of [
    ['setTop', 'YES', '置顶成功'],
    ['cancelTop', 'NO', '取消置顶成功'],
  ]) {
    service.route('PUT', `${BASE}:id/${action}`, ({ params, user }) => {
      const saved = notices.update(params.id, { topFlag }, user)
      return saved ? { data: saved, message } : { status: 400, message: '记录不存在' }
    })
  }

  // Readers: the published notices of their scope, one notice, one more reading.
  service.route(
    'GET',
    `${BASE}viewList`,
    ({ query, user }) => {
      const { publishTimeBeginForQuery, publishTimeEndForQuery, sort_field: _f, sort_sortType: _s, ...rest } = query
      const rows = notices
        .query({ ...rest, status: 'NORMAL' }, user)
        .filter((n) => noticeVisibleTo(n, user))
        .filter(
          (n) =>
            (!publishTimeBeginForQuery || publishedFrom(n, publishTimeBeginForQuery)) &&
            (!publishTimeEndForQuery || publishedUntil(n, publishTimeEndForQuery)),
        )
      return { data: pageOf(ordered(rows, query), query) }
    },
    { access: 'everyone' },
  )
  service.route(
    'GET',
    `${BASE}:id/view`,
    ({ params, user }) => {
      const notice = notices.get(params.id, user)
      return noticeVisibleTo(notice, user) ? { data: notice } : { status: 400, message: '通告不存在' }
    },
    { access: 'everyone' },
  )
  service.route(
    'PUT',
    `${BASE}:id/updateReadCount`,
    ({ params, user }) => {
      const notice = notices.get(params.id, user)
      if (!noticeVisibleTo(notice, user)) return { status: 400, message: '通告不存在' }
      // The reader's count only: the one field a reader may change.
      store.put(NOTICE, { ...notice, readCount: Number(notice.readCount || 0) + 1 })
      return { data: store.get(NOTICE, notice.id) }
    },
    { access: 'everyone' },
  )

  // Files go under a notice only from those who may change it (or add it, for a notice whose id
  // the add form was handed but which is not saved yet): every reader sees them.
  const mayAdminister = (user, notice) =>
    Boolean(user) && service.permissions.codesOf(user).includes(notice ? 'support:notice:modify' : 'support:notice:add')
  service.guardAttachments?.((attachment, user) => {
    if (attachment.entityType !== 'notice') return ''
    return mayAdminister(user, store.get(NOTICE, String(attachment.entityId ?? ''))) ? '' : NO_PERMISSION
  })

  // The files of a notice are its readers' to list and download, as long as one of the notice's
  // administrators attached them.
  service.shareAttachments?.((attachment, user) => {
    const notice = attachment.entityType === 'notice' ? store.get(NOTICE, attachment.entityId) : null
    const uploader = service.records.type('/support/attachment/')?.ownerOf(attachment) ?? attachment.ownerId
    if (!notice || !mayAdminister(userOf({ id: uploader }), notice)) return false
    return noticeVisibleTo(notice, user) || service.permissions.isAdministrator(user)
  })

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
        importantFlag: 'YES',
        topFlag: 'NO',
        commentFlag: 'NO',
        publishScope: '',
      },
      {
        id: 'demo-notice-2',
        title: '系统维护通知（已停用）',
        content: '本周六 22:00 至 24:00 进行系统维护。',
        publisher: '管理员',
        publishTime: service.clock.text(),
        readCount: 0,
        status: 'DISABLED',
        importantFlag: 'NO',
        topFlag: 'NO',
        commentFlag: 'NO',
        publishScope: '',
      },
    ])
  })
}
