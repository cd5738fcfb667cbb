// A stand-in for the object storage the recordings are uploaded to: its own small HTTP server on
// loopback that takes the storage service's browser form upload (key, policy, access key id,
// success status, signature, file), checks the signed policy and keeps the objects in memory.
// It refuses a request that carries the service's session token: the page must post to it
// outside its HTTP client. Like the service, it takes uploads only from the page's own origins,
// answers every request once (a form it cannot read is a 400, a file over the limit a 413 with
// its reason) and never lets one request end the process that serves them all.
import http from 'node:http'
import { createHmac, randomBytes, timingSafeEqual } from 'node:crypto'
import { webRequire } from '../../lib/web-modules.mjs'
import { answerWhileDraining } from '../body.mjs'
import { readTarget } from '../envelope.mjs'
import { createRequestLog } from '../request-log.mjs'

const Busboy = webRequire('busboy')
const MAX_OBJECT = 64 * 1024 * 1024
const FORM_FIELDS = ['key', 'policy', 'OSSAccessKeyId', 'success_action_status', 'signature', 'file']
const SHELL_ORIGIN = 'orvela://app'

const sign = (secret, policy) => createHmac('sha1', secret).update(policy).digest('base64')

export async function startStorage({ allowedOrigins = () => [], now = () => new Date(), recording = true } = {}) {
  const accessKeyId = `standin-${randomBytes(6).toString('hex')}`
  const secret = randomBytes(24)
  const objects = new Map() // key → {fileName, size, mimeType, data}
  // what arrived, for tests (bounded; kept only when `recording`): {method, path, headers, fields (in order), status}
  const log = createRequestLog({ recording })
  const requests = log.entries
  let faults = [] // {status, times}

  /** Upload credentials for one object key, valid for 15 minutes. */
  function credentialsFor(key) {
    const policy = Buffer.from(
      JSON.stringify({
        expiration: new Date(now().getTime() + 15 * 60000).toISOString(),
        conditions: [
          ['eq', '$key', key],
          ['content-length-range', 0, MAX_OBJECT],
        ],
      }),
    ).toString('base64')
    return {
      host: `${storage.url}/upload`,
      key,
      policy,
      accessKeyId,
      signature: sign(secret, policy),
      fileUrl: `${storage.url}/object/${encodeURI(key)}`,
      bucket: 'orvela-media',
    }
  }

  function checkForm(fields, file) {
    const names = fields.map(([name]) => name)
    if (names.join(',') !== FORM_FIELDS.join(',')) return [400, '表单字段不完整或顺序不对']
    const form = Object.fromEntries(fields)
    if (form.OSSAccessKeyId !== accessKeyId) return [403, '访问密钥不正确']
    const expected = Buffer.from(sign(secret, form.policy))
    const given = Buffer.from(String(form.signature))
    if (expected.length !== given.length || !timingSafeEqual(expected, given)) return [403, '签名不正确']
    let policy
    try {
      policy = JSON.parse(Buffer.from(form.policy, 'base64').toString('utf8'))
    } catch {
      return [403, '策略无法读取']
    }
    if (Date.parse(policy.expiration) < now().getTime()) return [403, '上传凭证已过期']
    if (!policy.conditions.some((c) => c[0] === 'eq' && c[1] === '$key' && c[2] === form.key))
      return [403, '对象名与凭证不符']
    if (!file || file.truncated) return [400, '文件缺失或过大']
    return null
  }

  function corsHeaders(req) {
    const origin = req.headers.origin
    if (!origin || ![SHELL_ORIGIN, ...allowedOrigins()].includes(origin)) return {}
    return {
      'Access-Control-Allow-Origin': origin,
      'Access-Control-Allow-Methods': 'POST, GET',
      'Access-Control-Allow-Headers': 'Content-Type',
      Vary: 'Origin',
    }
  }

  /** Answers a request; a request already answered (a parser that reports twice) is left alone. */
  function answer(res, status, text, headers) {
    if (res.headersSent) return
    res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers })
    res.end(text)
  }

  /** A request a page of another origin made the browser send (a form post needs no CORS). */
  function isForeign(req) {
    const origin = req.headers.origin
    if (origin !== undefined) return ![SHELL_ORIGIN, ...allowedOrigins()].includes(origin)
    return ['cross-site', 'same-site'].includes(req.headers['sec-fetch-site'])
  }

  function receive(req, res, entry, cors) {
    const fields = []
    let file = null
    let busboy
    const tooLarge = `文件过大（上限 ${MAX_OBJECT} 字节）`
    const announced = Number(req.headers['content-length'])
    if (Number.isFinite(announced) && announced > MAX_OBJECT + 64 * 1024) {
      entry.status = 413
      return answerWhileDraining(req, res, 413, tooLarge, cors)
    }
    try {
      busboy = Busboy({ headers: req.headers, defParamCharset: 'utf8', limits: { fileSize: MAX_OBJECT, files: 1 } })
    } catch {
      entry.status = 400
      req.resume()
      return answer(res, 400, '不是表单上传', cors)
    }
    busboy.on('field', (name, value) => fields.push([name, value]))
    busboy.on('file', (name, stream, info) => {
      fields.push([name, info.filename])
      const parts = []
      stream.on('data', (c) => parts.push(c))
      // a form that breaks off inside the file fails the file too: the form's error answers it
      stream.on('error', () => {})
      stream.on('limit', () => {
        entry.status = 413
        parts.length = 0
        answerWhileDraining(req, res, 413, tooLarge, cors)
      })
      stream.on('end', () => {
        file = {
          fileName: info.filename,
          mimeType: info.mimeType,
          data: Buffer.concat(parts),
          truncated: stream.truncated,
        }
      })
    })
    busboy.on('error', () => {
      entry.status = 400
      answerWhileDraining(req, res, 400, '表单无法解析', cors)
    })
    busboy.on('close', () => {
      if (res.headersSent) return
      entry.fields = fields.map(([name, value]) => [name, name === 'file' ? value : name])
      const fault = faults.find((f) => f.times > 0)
      if (fault) {
        fault.times -= 1
        entry.status = fault.status
        return answer(res, fault.status, '', cors)
      }
      const refusal = checkForm(fields, file)
      if (refusal) {
        entry.status = refusal[0]
        return answer(res, refusal[0], refusal[1], cors)
      }
      const key = Object.fromEntries(fields).key
      objects.set(key, { fileName: file.fileName, size: file.data.length, mimeType: file.mimeType, data: file.data })
      entry.status = Number(Object.fromEntries(fields).success_action_status) || 204
      answer(res, entry.status, '', cors)
    })
    req.pipe(busboy)
  }

  const server = http.createServer((req, res) => {
    try {
      serve(req, res)
    } catch {
      // one request's fault is its own 500, never the end of the server
      if (!res.headersSent) answer(res, 500, '存储服务内部错误')
      req.resume()
    }
  })
  // A connection that breaks mid-request is that request's end, not the server's.
  server.on('clientError', (error, socket) => {
    if (error.code !== 'ECONNRESET' && socket.writable)
      socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n')
    else socket.destroy()
  })

  function serve(req, res) {
    const cors = corsHeaders(req)
    const url = readTarget(req.url)
    if (!url) {
      req.resume()
      return answer(res, 400, '无法读取的请求地址', cors)
    }
    const entry = { method: req.method, path: url.pathname, headers: { ...req.headers }, fields: [], status: 0 }
    if (
      ![`127.0.0.1:${storage.port}`, `localhost:${storage.port}`].includes(String(req.headers.host || '').toLowerCase())
    ) {
      req.resume()
      return answer(res, 421, '未知的主机名')
    }
    if (req.method === 'OPTIONS') {
      // Only what a plain form post needs: a request that would carry X-Token is not let through.
      const asked = String(req.headers['access-control-request-headers'] || '').toLowerCase()
      res.writeHead(/x-token/.test(asked) || !cors['Access-Control-Allow-Origin'] ? 403 : 204, cors).end()
      return
    }
    log.add(entry)
    if (req.method !== 'GET' && req.method !== 'HEAD' && isForeign(req)) {
      entry.status = 403
      return answerWhileDraining(req, res, 403, '拒绝来自其他网站的请求', cors)
    }
    if (req.headers['x-token'] !== undefined) {
      entry.status = 400
      req.resume()
      return answer(res, 400, '存储服务不接受会话令牌', cors)
    }
    if (req.method === 'POST' && url.pathname === '/upload') return receive(req, res, entry, cors)
    if (req.method === 'GET' && url.pathname.startsWith('/object/')) {
      let key
      try {
        key = decodeURI(url.pathname.slice('/object/'.length))
      } catch {
        entry.status = 400
        return answer(res, 400, '对象名无法解码', cors)
      }
      const object = objects.get(key)
      entry.status = object ? 200 : 404
      if (!object) return answer(res, 404, '对象不存在', cors)
      res.writeHead(200, {
        ...cors,
        'Content-Type': 'application/octet-stream',
        'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(object.fileName)}`,
        'X-Content-Type-Options': 'nosniff',
      })
      return res.end(object.data)
    }
    entry.status = 404
    req.resume()
    return answer(res, 404, '不存在', cors)
  }
  await new Promise((resolve, reject) => {
    server.once('error', reject)
    server.listen(0, '127.0.0.1', resolve)
  })

  const storage = {
    port: server.address().port,
    url: `http://127.0.0.1:${server.address().port}`,
    objects,
    requests,
    credentialsFor,
    /** The next `times` uploads answer `status` (a storage fault). */
    fail(status, times = 1) {
      faults.push({ status, times })
    },
    reset() {
      objects.clear()
      log.clear()
      faults = []
    },
    close: () =>
      new Promise((resolve) => {
        server.close(resolve)
        server.closeAllConnections?.()
      }),
  }
  return storage
}
