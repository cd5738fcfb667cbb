// Attachments: chunked uploads (one chunk makes the attachment at once, several wait for the
// merge), editor images, downloads, and the list of one record's files. The bytes are kept apart
// from the records so that lists never carry them.
//
// What a user uploaded never runs on the page's origin: every served file says `nosniff` and a
// Content-Security-Policy of `default-src 'none'`, and only raster images (recognised by their
// bytes, not by what the upload claims) are ever shown inline; SVG, HTML and everything else is
// an attachment to save.
import { Refusal } from '../records.mjs'
import { attachmentName } from '../file-name.mjs'

const ATTACHMENT = '/support/attachment/'
const FILES = '/__files/' // id -> {id, base64}
const MAX_FILE = 20 * 1024 * 1024

// The raster formats an editor image may have, by their first bytes.
const RASTER = [
  ['image/png', (b) => b.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))],
  ['image/jpeg', (b) => b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff],
  ['image/gif', (b) => /^GIF8[79]a/.test(b.subarray(0, 6).toString('latin1'))],
  [
    'image/webp',
    (b) => b.subarray(0, 4).toString('latin1') === 'RIFF' && b.subarray(8, 12).toString('latin1') === 'WEBP',
  ],
  ['image/bmp', (b) => b.subarray(0, 2).toString('latin1') === 'BM'],
]
const RASTER_TYPES = new Set(RASTER.map(([type]) => type))

/** The raster image type of some bytes, or '' when they are not one. */
function rasterTypeOf(bytes) {
  return RASTER.find(([, matches]) => bytes.length >= 12 && matches(bytes))?.[0] || ''
}

function sizeText(bytes) {
  if (bytes < 1024) return `${bytes}B`
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)}KB`
  return `${(bytes / 1024 / 1024).toFixed(1)}MB`
}

/** A stored type as a header value: one well-formed media type, else plain bytes. */
function safeType(type) {
  return /^[\w.+-]+\/[\w.+-]+$/.test(String(type || '')) ? type : 'application/octet-stream'
}

export default function register(service) {
  const { records, store } = service
  // Who may attach files to which record: `service.guardAttachments(({entityType, entityId}, user)
  // => refusal text or '')`. A record whose files others read (a published notice) takes files
  // only from those who may change it; every way an attachment names its record passes here.
  const guards = []
  service.guardAttachments = (fn) => guards.push(fn)
  const refusalFor = (target, user) => (user ? guards.map((fn) => fn(target, user)).find(Boolean) || '' : '')
  const attachments = records.define(ATTACHMENT, {
    sort: [['createTime', 1]],
    beforeSave: (record, ctx) => {
      const refusal = refusalFor(record, ctx.user)
      if (refusal) throw new Refusal(refusal, 403)
      // every way a name arrives (upload, merge, a change of the record) passes here
      return record.name === undefined ? record : { ...record, name: attachmentName(record.name) }
    },
  })
  // Attachments belong to their uploader; a record other users read (a published notice) lets
  // its readers list and download its files too: `service.shareAttachments((attachment, user) => …)`.
  const sharers = []
  service.shareAttachments = (fn) => sharers.push(fn)
  const readable = (record, user) => attachments.visible(record, user) || sharers.some((fn) => fn(record, user))
  const partial = new Map() // `${user}:${identifier}` -> {chunks: Map(number -> Buffer), meta}

  // The name comes from the form; the bytes and their type only from the file itself, never from
  // a form field of the same name.
  function create(user, { name, mimeType, data, entityId, entityType, moduleCode }) {
    if (data.length > MAX_FILE) return { status: 413, message: '文件大小超过限制' }
    const record = attachments.insert(
      {
        name: String(name ?? ''), // made a bare file name when stored
        size: sizeText(data.length),
        length: data.length,
        mimeType: mimeType || 'application/octet-stream',
        entityId: entityId || '',
        entityType: entityType || '',
        moduleCode: moduleCode || '',
      },
      user,
    )
    store.put(FILES, { id: record.id, base64: data.toString('base64') })
    return { data: record }
  }

  service.route('POST', `/pro${ATTACHMENT}uploadChunk`, ({ body, query, user }) => {
    if (!body?.multipart) return { status: 400, message: '上传请求必须是 multipart/form-data' }
    const fields = { ...query, ...body.fields }
    const file = body.files.find((f) => f.field === 'file')
    const number = Number(fields.chunkNumber)
    const total = Number(fields.totalChunks)
    if (!file || !fields.identifier || !(number >= 1) || !(total >= number))
      return { status: 400, message: '分片参数不完整' }
    const refusal = refusalFor(fields, user)
    if (refusal) return { status: 403, message: refusal }
    if (total === 1) {
      return {
        ...create(user, {
          ...fields,
          name: fields.filename || file.filename,
          mimeType: file.mimeType,
          data: file.data,
        }),
        message: '上传成功',
      }
    }
    const key = `${user?.id}:${fields.identifier}`
    const entry = partial.get(key) || { chunks: new Map(), total }
    entry.chunks.set(number, file.data)
    partial.set(key, entry)
    return { data: { chunkNumber: number, received: entry.chunks.size, totalChunks: total } }
  })

  service.route('POST', `/pro${ATTACHMENT}mergeChunks`, ({ body, user }) => {
    const key = `${user?.id}:${body?.identifier}`
    const entry = partial.get(key)
    if (!entry) return { status: 400, message: '没有待合并的分片' }
    const missing = Array.from({ length: entry.total }, (_, i) => i + 1).filter((n) => !entry.chunks.has(n))
    if (missing.length) return { status: 400, message: `分片不完整，缺少第 ${missing.join('、')} 片` }
    const data = Buffer.concat(Array.from({ length: entry.total }, (_, i) => entry.chunks.get(i + 1)))
    if (body.totalSize != null && Number(body.totalSize) !== data.length)
      return { status: 400, message: '合并后的文件大小不符' }
    partial.delete(key)
    return {
      ...create(user, { ...body, name: body.filename, mimeType: typeof body.type === 'string' ? body.type : '', data }),
      message: '上传成功',
    }
  })

  service.route('POST', `/pro${ATTACHMENT}uploadImage`, ({ body, user }) => {
    const image = body?.multipart && body.files.find((f) => f.field === 'image')
    if (!image) return { status: 400, message: '缺少图片' }
    const mimeType = rasterTypeOf(image.data)
    if (!mimeType) return { status: 400, message: '只能上传 PNG、JPEG、GIF、WebP 或 BMP 图片' }
    const out = create(user, { name: image.filename, mimeType, data: image.data, entityType: 'editor' })
    return out.data ? { data: out.data.id } : out
  })

  const fileAnswer = (record, wanted) => {
    const bytes = Buffer.from(store.get(FILES, record.id)?.base64 || '', 'base64')
    const raster = RASTER_TYPES.has(record.mimeType) && rasterTypeOf(bytes) === record.mimeType
    const disposition = wanted === 'inline' && raster ? 'inline' : 'attachment'
    return {
      raw: {
        status: 200,
        headers: {
          'Content-Type': raster ? record.mimeType : safeType(record.mimeType),
          'Content-Length': String(bytes.length),
          'Content-Disposition': `${disposition}; filename*=UTF-8''${encodeURIComponent(record.name)}`,
          'X-Content-Type-Options': 'nosniff',
          'Content-Security-Policy': "default-src 'none'",
        },
        body: bytes,
      },
    }
  }
  service.route('GET', `/pro${ATTACHMENT}:id/download`, ({ params, user }) => {
    const record = store.get(ATTACHMENT, params.id)
    return record && readable(record, user) ? fileAnswer(record, 'attachment') : { status: 400, message: '记录不存在' }
  })
  service.route('GET', `/pro${ATTACHMENT}list`, ({ query, user }) => {
    // all of them for the query, then those this user may read
    return { data: attachments.query(query).filter((r) => readable(r, user)) }
  })
  // Editor images are shown by address (an <img> sends no token): the id is the capability.
  service.open(new RegExp(`^/pro${ATTACHMENT}[^/]+/getImage$`))
  service.route('GET', `/pro${ATTACHMENT}:id/getImage`, ({ params }) => {
    const record = store.get(ATTACHMENT, params.id)
    return record && RASTER_TYPES.has(record.mimeType)
      ? fileAnswer(record, 'inline')
      : { status: 404, message: '图片不存在' }
  })
  records.define(ATTACHMENT, { afterRemove: (id) => store.delete(FILES, id) })
}
