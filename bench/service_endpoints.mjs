// How fast the stand-in answers what the demo's pages ask, each request by itself. A Chromium walk
// through the desktop and every page of the demo menus, on the demo as `make run` seeds it (a data
// file of its own), records the GET requests the pages send; each one, path and query as sent, is
// then asked alone: once (first), then `runs` more times, one after another. Twice: on the demo as
// seeded, and after a year of use, when the usage records the analytics pages read have grown by
// one per request a signed-in user made (`--use`, default 50,000 of them); between the two, the
// time of the first figure asked, which indexes those records afresh. Prints for each the slowest
// endpoints (`--top`, default 15) with the median and worst answer the client saw, the handler's
// own median and the first answer; how many answer in 50 ms or more; and the load average. With
// `--heavy`, the same requests are asked once more between the two, on a heavy user's year
// (1,500 of each record, tests/service/data/heavy-year.mjs).
// Run (after the page build): `TZ=Asia/Shanghai node bench/service_endpoints.mjs [runs] [--use N] [--top N] [--heavy]`
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { startService } from '../tests/service/server.mjs'
import { seedHeavyYear } from '../tests/service/data/heavy-year.mjs'
import { launchBrowser } from '../tests/lib/browser.mjs'
import { sessionEntries } from '../tests/lib/session.mjs'
import { seedStorage, waitUntil } from '../tests/lib/helpers.mjs'
import { menuPages } from '../tests/lib/menu-walk.mjs'
import { loadAverage, median } from './lib/report.mjs'

process.env.TZ ||= 'Asia/Shanghai'

const args = process.argv.slice(2)
const option = (name, fallback) => {
  const at = args.indexOf(`--${name}`)
  return at >= 0 ? Number(args[at + 1]) : fallback
}
const runs = Number(args.find((a, i) => /^\d+$/.test(a) && !/^--/.test(args[i - 1] || '')) || 5)
const useRecords = option('use', 50000)
const top = option('top', 15)
const SLOW_MS = 50
const QUIET_MS = 500

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-bench-endpoints-'))
const service = await startService({ dataFile: path.join(dir, 'stand-in.sqlite'), timing: true })
const user = service.signIn('demo')

// ---- the walk: which requests the pages send -----------------------------------------------------

/** Shows each page by its address and waits until no request of the page's is pending for a while. */
async function walk() {
  const browser = await launchBrowser()
  try {
    const page = await browser.context.newPage()
    await page.setViewportSize({ width: 1200, height: 800 })
    await seedStorage(page, sessionEntries(user))
    let pending = 0
    let lastChange = Date.now()
    const counted = (request) => new URL(request.url()).pathname.startsWith('/pro/') && !/\/sse\//.test(request.url())
    const settle = (delta) => (request) => {
      if (!counted(request)) return
      pending += delta
      lastChange = Date.now()
    }
    page.on('request', settle(1))
    page.on('requestfinished', settle(-1))
    page.on('requestfailed', settle(-1))
    await page.goto(`${service.url}/index.html#/desktop/index`)
    for (const target of [{ path: '/desktop/index' }, ...menuPages()]) {
      await page.evaluate((hash) => (window.location.hash = hash), `#${target.path}`)
      lastChange = Date.now()
      await waitUntil(() => pending === 0 && Date.now() - lastChange > QUIET_MS, {
        message: `waiting for ${target.path} to settle`,
        timeout: 30000,
      }).catch((error) => console.error(`  ${error.message} (measured as far as it got)`))
    }
  } finally {
    await browser.close()
  }
}

/** The distinct GETs the walk sent and the service answered, as `path?query` without the session. */
function endpointsAsked() {
  const seen = new Set()
  for (const entry of service.requests('/pro/')) {
    if (entry.method !== 'GET' || entry.status !== 200 || entry.path.startsWith('/pro/sse/')) continue
    const { 'X-Token': _, ...query } = entry.query
    const text = new URLSearchParams(query).toString()
    seen.add(text ? `${entry.path}?${text}` : entry.path)
  }
  return [...seen].sort()
}

// ---- the measure ---------------------------------------------------------------------------------

async function ask(address) {
  const start = performance.now()
  let res
  try {
    res = await fetch(`${service.url}${address}`, { headers: { 'X-Token': user.token } })
    await res.arrayBuffer()
  } catch (error) {
    // an answer that never came (the connection dropped) is listed, not the end of the run
    return { status: error.cause?.code || 'failed', wall: performance.now() - start, handler: NaN }
  }
  const wall = performance.now() - start
  const entry = service.requests(address.split('?')[0]).at(-1)
  return { status: res.status, wall, handler: entry?.timing?.handler ?? NaN }
}

async function measure(endpoints) {
  const rows = []
  for (const address of endpoints) {
    const first = await ask(address)
    const times = []
    for (let i = 0; i < runs; i += 1) times.push(await ask(address))
    const walls = times.map((t) => t.wall)
    rows.push({
      address,
      status: first.status,
      first: first.wall,
      median: median(walls),
      max: Math.max(...walls),
      handler: median(times.map((t) => t.handler)),
    })
  }
  return rows.sort((a, b) => b.median - a.median)
}

function print(title, rows) {
  const slow = rows.filter((r) => r.median >= SLOW_MS)
  console.log(
    `\n${title}: ${rows.length} endpoints, ${runs} runs each after the first; ${slow.length} at ${SLOW_MS} ms or more`,
  )
  console.log(`  load average ${loadAverage()}`)
  console.log('  median ms   max ms  handler ms  first ms  endpoint')
  for (const r of rows.slice(0, top)) {
    const cells = [r.median, r.max, r.handler, r.first].map((v) => v.toFixed(1).padStart(9))
    console.log(`${cells.join(' ')}  ${r.status === 200 ? '' : `[${r.status}] `}${r.address}`)
  }
}

// ---- a year of use -------------------------------------------------------------------------------

const pad = (n) => String(n).padStart(2, '0')
const dayText = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`
const MODULES = ['personaltask', 'tasklog', 'habit', 'learning', 'review', 'dailynote', 'goal', 'statistic']

/** `count` usage records of the demo's accounts spread over the last year, as the service keeps them. */
function yearOfUse(count) {
  const users = service.store.all('/system/user/').map((u) => u.id)
  const today = new Date()
  const records = []
  for (let i = 0; i < count; i += 1) {
    const day = new Date(today.getFullYear(), today.getMonth(), today.getDate() - (i % 365))
    const userId = users[i % users.length]
    const minute = Math.floor(i / 365) % 600
    records.push({
      id: `bench-use-${i}`,
      userId,
      time: `${dayText(day)} ${pad(8 + Math.floor(minute / 60))}:${pad(minute % 60)}:00`,
      platform: i % 3 ? 'DESKTOP' : 'WEB',
      module: MODULES[i % MODULES.length],
      action: i % 50 ? 'QUERY' : 'LOGIN',
      params: '{"pageNum":"1"}',
      ip: '127.0.0.1',
      province: '',
      os: 'Linux',
      browser: 'WebKit',
      device: '桌面设备',
      session: `bench-${userId}-${dayText(day)}`,
    })
  }
  return records
}

try {
  console.log(`Stand-in endpoints the demo menus ask for, each alone (load average ${loadAverage()})`)
  await walk()
  const endpoints = endpointsAsked()
  print('demo as seeded', await measure(endpoints))
  if (args.includes('--heavy')) {
    seedHeavyYear(service)
    print('demo with a heavy year (1,500 of each record)', await measure(endpoints))
  }
  service.store.seed('/__usage/', yearOfUse(useRecords))
  const kept = service.store.all('/__usage/').length
  // the first figure asked after the records changed other than by recorded use reads them all
  const rebuilt = await ask('/pro/ops/dashboard/summary')
  console.log(
    `\nusage records indexed afresh from the store (${kept.toLocaleString('en')} of them): ${rebuilt.wall.toFixed(1)} ms`,
  )
  print(`demo after a year of use (${kept.toLocaleString('en')} usage records)`, await measure(endpoints))
} finally {
  await service.close()
  fs.rmSync(dir, { recursive: true, force: true })
}
