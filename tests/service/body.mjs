// Reading request bodies with limits: JSON (a malformed or too deeply nested one is refused, not
// passed on as text), forms, and multipart (busboy) with its files kept in memory. A body is JSON only
// when it says so (Content-Type application/json): a plain-text POST, which any web page may send
// without asking, never turns into a record or a command. A body over the limit ends in 413.
import { webRequire } from '../lib/web-modules.mjs'

const Busboy = webRequire('busboy')

export const LIMITS = {
  json: 1024 * 1024, // 1 MiB of JSON is far beyond any record the pages send
  multipart: 24 * 1024 * 1024, // a 20 MB attachment (or one 10,240,000-byte chunk) plus its fields
  depth: 32, // records nest a list of reminders or items at most a few levels deep
}

export class BodyError extends Error {
  constructor(status, message) {
    super(message)
    this.status = status
  }
}

/**
 * Answers a request whose body is refused before it was all sent: the whole answer goes out at
 * once (its length announced, so the client has it complete), the rest of the body is read and
 * dropped, and only then does the connection close. Closing at once would reset the connection
 * under a client still sending, and it would never see the answer. A request already answered
 * (a parser that reports twice) is left alone.
 */
export function answerWhileDraining(req, res, status, text, headers = {}) {
  if (res.headersSent) return
  req.unpipe?.()
  res.writeHead(status, {
    'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': String(Buffer.byteLength(text)),
    Connection: 'close',
    ...headers,
  })
  res.write(text)
  const finish = () => res.end()
  if (req.complete) return finish()
  req.once('end', finish)
  req.once('close', finish)
  req.resume()
}

// The uploads this reader parsed: a JSON body saying `multipart: true` is not one of them.
const uploads = new WeakSet()
/** Whether a body is an upload this reader parsed (its files are bytes, its fields texts). */
export const isUpload = (body) => uploads.has(body)

function isMultipart(contentType) {
  return /multipart\/form-data/i.test(contentType || '')
}

/** Reads the raw body; rejects with 413 once it passes `limit` (announced or counted). */
export function readRaw(req, limit) {
  return new Promise((resolve, reject) => {
    const announced = Number(req.headers['content-length'])
    if (Number.isFinite(announced) && announced > limit) {
      req.resume()
      reject(new BodyError(413, `请求体过大（上限 ${limit} 字节）`))
      return
    }
    const chunks = []
    let size = 0
    let failed = false
    req.on('data', (c) => {
      if (failed) return
      size += c.length
      if (size > limit) {
        failed = true
        chunks.length = 0
        reject(new BodyError(413, `请求体过大（上限 ${limit} 字节）`))
        return
      }
      chunks.push(c)
    })
    req.on('end', () => failed || resolve(Buffer.concat(chunks)))
    req.on('error', (e) => failed || reject(e))
  })
}

/** Parses multipart: {fields: {name: value}, files: [{field, filename, mimeType, data}]}. */
function parseMultipart(buffer, headers) {
  return new Promise((resolve, reject) => {
    const fields = {}
    const files = []
    let busboy
    try {
      // File names are UTF-8 as the page sends them ("季度报告.txt"), not Latin-1.
      busboy = Busboy({ headers, defParamCharset: 'utf8', limits: { fileSize: LIMITS.multipart } })
    } catch (error) {
      reject(new BodyError(400, `无法解析的上传请求：${error.message}`))
      return
    }
    busboy.on('field', (name, value) => {
      fields[name] = value
    })
    busboy.on('file', (field, stream, info) => {
      const parts = []
      stream.on('data', (c) => parts.push(c))
      // a form that breaks off inside a file fails the file too: the form's error answers it
      stream.on('error', () => {})
      stream.on('end', () =>
        files.push({ field, filename: info.filename, mimeType: info.mimeType, data: Buffer.concat(parts) }),
      )
    })
    busboy.on('error', (error) => reject(new BodyError(400, `无法解析的上传请求：${error.message}`)))
    busboy.on('close', () => resolve({ fields, files }))
    busboy.end(buffer)
  })
}

/**
 * Reads and parses a request's body: undefined when empty, an object for JSON and forms, a
 * `{multipart: true, fields, files, size}` for uploads, text for other types. Malformed JSON → 400.
 * `counted(bytes)` is told how many bytes the body had.
 */
export async function readRequestBody(req, { counted = () => {} } = {}) {
  const contentType = req.headers['content-type'] || ''
  const multipart = isMultipart(contentType)
  const buffer = await readRaw(req, multipart ? LIMITS.multipart : LIMITS.json)
  counted(buffer.length)
  if (!buffer.length) return undefined
  if (multipart) {
    const { fields, files } = await parseMultipart(buffer, req.headers)
    const upload = { multipart: true, fields, files, size: buffer.length }
    uploads.add(upload)
    return upload
  }
  const text = buffer.toString('utf8')
  if (/application\/x-www-form-urlencoded/i.test(contentType)) return Object.fromEntries(new URLSearchParams(text))
  if (!isJson(contentType)) return text
  if (nestingDepth(text) > LIMITS.depth) throw new BodyError(400, `请求体嵌套过深（上限 ${LIMITS.depth} 层）`)
  try {
    return JSON.parse(text)
  } catch (error) {
    throw new BodyError(400, `请求体不是合法的 JSON：${error.message}`)
  }
}

function isJson(contentType) {
  return /^\s*application\/(?:[\w.+-]+\+)?json\s*(?:;|$)/i.test(contentType)
}

/** The deepest nesting of objects and lists in a JSON text, counted before anything is parsed. */
function nestingDepth(text) {
  let depth = 0
  let deepest = 0
  let inString = false
  for (let i = 0; i < text.length; i += 1) {
    const c = text.charCodeAt(i)
    if (inString) {
      if (c === 0x5c)
        i += 1 // backslash: the next character is escaped
      else if (c === 0x22) inString = false
    } else if (c === 0x22) inString = true
    else if (c === 0x7b || c === 0x5b) {
      depth += 1
      if (depth > deepest) deepest = depth
    } else if (c === 0x7d || c === 0x5d) depth -= 1
  }
  return deepest
}
