// A stand-in for the back-end service, on loopback only: serves the built page and answers /pro/...
// with the service envelope {data, message}. Tests start one per run and read its request log.
import http from 'node:http'
import fs from 'node:fs'
import path from 'node:path'
import { repoRoot } from '../lib/web-modules.mjs'

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
  '.wav': 'audio/wav',
  '.mp3': 'audio/mpeg',
}

function sendJson(res, status, body) {
  const text = JSON.stringify(body)
  res.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8' })
  res.end(text)
}

function serveStatic(distDir, urlPath, res) {
  const rel = decodeURIComponent(urlPath.split('?')[0]).replace(/^\/+/, '') || 'index.html'
  const file = path.resolve(distDir, rel)
  if (!file.startsWith(distDir + path.sep) && file !== distDir) {
    res.writeHead(403).end()
    return
  }
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404).end()
      return
    }
    res.writeHead(200, { 'Content-Type': MIME[path.extname(file)] || 'application/octet-stream' })
    res.end(data)
  })
}

export async function startService({ port = 0, distDir = path.join(repoRoot, 'web', 'dist') } = {}) {
  const log = []
  const routes = new Map() // "METHOD /pro/path" -> handler(req, body) => {status, data, message}

  const server = http.createServer((req, res) => {
    const origin = req.headers.origin
    if (origin === 'orvela://app') {
      res.setHeader('Access-Control-Allow-Origin', origin)
      res.setHeader('Access-Control-Allow-Headers', 'Content-Type, X-Token, X-Platform')
      res.setHeader('Access-Control-Allow-Methods', 'GET, POST, PUT, DELETE, OPTIONS')
      res.setHeader('Vary', 'Origin')
    }
    if (req.method === 'OPTIONS') {
      res.writeHead(204).end()
      return
    }
    const url = new URL(req.url, 'http://127.0.0.1')
    if (!url.pathname.startsWith('/pro/')) {
      serveStatic(distDir, url.pathname, res)
      return
    }
    const chunks = []
    req.on('data', (c) => chunks.push(c))
    req.on('end', () => {
      const raw = Buffer.concat(chunks).toString('utf8')
      let body = raw
      try {
        body = raw ? JSON.parse(raw) : undefined
      } catch {
        /* keep the raw text */
      }
      const entry = { method: req.method, path: url.pathname, query: Object.fromEntries(url.searchParams), headers: req.headers, body }
      log.push(entry)
      const handler = routes.get(`${req.method} ${url.pathname}`)
      if (!handler) {
        sendJson(res, 404, { data: null, message: 'not found' })
        return
      }
      const out = handler(entry) || {}
      sendJson(res, out.status || 200, { data: out.data ?? null, message: out.message ?? '' })
    })
  })

  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve))
  const address = server.address()
  return {
    url: `http://127.0.0.1:${address.port}`,
    log,
    route(method, p, handler) {
      routes.set(`${method} ${p}`, handler)
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const port = Number(process.env.PORT || 8787)
  startService({ port }).then((s) => console.log(`service listening on ${s.url}`))
}
