// The system monitor against the stand-in on a paused clock: its five cards with the host's
// figures, a failing service that keeps the last values, no request after the page is left, and
// a slow service that never has two requests in flight.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import os from 'node:os'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
beforeEach(() => h.service.reset())

const NOW = '2025-06-15 10:00:00'
const INFO = '/pro/monitor/systemMonitor/info'
const GB = 1024 ** 3
const DAY = 86400000

const FIXED = {
  osInfo: { name: 'Linux 6.1', hostName: 'ops-host', runningTime: DAY + 3600000 + 60000 + 1000 },
  cpuInfo: {
    name: 'Test CPU',
    physicalProcessorCount: 4,
    logicalProcessorCount: 8,
    usage: 37.25,
    coreUsages: [10, 64.5],
  },
  memoryInfo: { total: 16 * GB, used: 6 * GB, available: 10 * GB, usage: 37.5 },
  diskInfo: {
    total: 1536,
    usage: 42.456,
    partitions: [
      { name: '/dev/sda1', path: '/', type: 'ext4', total: 100 * GB, used: 42 * GB, available: 58 * GB, usage: 42 },
    ],
  },
  jvmInfo: {
    version: 'Node.js v20',
    maxHeapMemory: 4 * GB,
    usedHeapMemory: GB,
    totalNonHeapMemory: 0,
    usedNonHeapMemory: 1536,
    threadCount: 11,
  },
}

async function openMonitor({ beforeOpen } = {}) {
  const { page, errors, toasts } = await h.openPage('/monitor/systemMonitor', {
    signedIn: true,
    clock: NOW,
    clockRunning: true,
    ready: '[data-page="system-monitor"]',
    beforeOpen,
  })
  // Time stands still from here; the test moves it.
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000)
  return { page, errors, toasts }
}

const text = (page, field) => page.locator(`[data-field="${field}"]`).first().textContent()
const infoRequests = () => h.service.requests(INFO).length

test('the five cards show the host in bytes, running time and percents', async () => {
  h.routeForTest('GET', INFO, () => ({ data: FIXED }))
  const { page, errors } = await openMonitor()
  await waitUntil(async () => (await text(page, 'memoryTotal')) === '16.00 GB', { message: 'memory never shown' })
  const cards = await page.locator('[data-page="system-monitor"] > .el-card .el-card__header').allTextContents()
  assert.deepEqual(
    cards.map((t) => t.trim()),
    ['系统监控', 'CPU监控', '内存监控', '磁盘监控', 'JVM监控'],
  )
  const shown = {}
  for (const field of [
    'osName',
    'hostName',
    'runningTime',
    'runtimeVersion',
    'cpuName',
    'cpuCount',
    'memoryUsed',
    'memoryAvailable',
    'memoryUsage',
    'diskUsage',
    'diskTotal',
    'heapMax',
    'heapUsed',
    'nonHeapTotal',
    'nonHeapUsed',
    'threadCount',
    'loadedClassCount',
  ]) {
    shown[field] = (await text(page, field)).trim()
  }
  assert.deepEqual(shown, {
    osName: 'Linux 6.1',
    hostName: 'ops-host',
    runningTime: '1d 1h 1m',
    runtimeVersion: 'Node.js v20',
    cpuName: 'Test CPU',
    cpuCount: '4/8',
    memoryUsed: '6.00 GB',
    memoryAvailable: '10.00 GB',
    memoryUsage: '37.5%',
    diskUsage: '42.5%',
    diskTotal: '1.50 KB',
    heapMax: '4.00 GB',
    heapUsed: '1.00 GB',
    nonHeapTotal: '-',
    nonHeapUsed: '1.50 KB',
    threadCount: '11',
    loadedClassCount: '0',
  })
  assert.equal(await page.locator('[data-role="cores"] .el-progress').count(), 2)
  const partition = (
    await page.locator('[data-role="partitions"] .el-table__body tr').first().locator('td').allTextContents()
  ).map((t) => t.trim())
  assert.deepEqual(partition.slice(0, 6), ['/dev/sda1', '/', 'ext4', '100.00 GB', '42.00 GB', '58.00 GB'])
  assert.equal((await page.locator('[data-card="memory"] canvas').count()) > 0, true)
  assert.deepEqual(errors, [])
  await page.close()
})

test('the stand-in reports this machine', async () => {
  const { page, errors } = await openMonitor()
  await waitUntil(async () => (await text(page, 'hostName')) === os.hostname(), { message: 'host name never shown' })
  assert.match(await text(page, 'memoryTotal'), /^\d+\.\d\d (GB|MB|TB)$/)
  assert.equal(await text(page, 'cpuCount'), `${(await text(page, 'cpuCount')).split('/')[0]}/${os.cpus().length}`)
  assert.match(await text(page, 'runningTime'), /^\d+d \d+h \d+m$/)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a failing service shows the error and keeps the values; polling goes on; leaving the page ends it', async () => {
  h.routeForTest('GET', INFO, () => ({ data: FIXED }))
  const { page, errors, toasts } = await openMonitor()
  await waitUntil(async () => (await text(page, 'memoryTotal')) === '16.00 GB')
  assert.equal(infoRequests(), 1)

  h.service.fault({ method: 'GET', path: INFO, status: 500, body: { data: null, message: '服务器开小差' }, times: 1 })
  await page.clock.runFor(5000)
  await toasts.waitFor('获取系统监控信息失败', { type: 'error' })
  assert.equal(infoRequests(), 2)
  assert.equal(await text(page, 'memoryTotal'), '16.00 GB')
  assert.equal(await text(page, 'runningTime'), '1d 1h 1m')

  await page.clock.runFor(5000)
  await waitUntil(() => h.service.calls('*', `${INFO}*`).filter((r) => r.status === 200).length === 2, {
    message: 'polling stopped after a failure',
  })

  // another page: the monitor asks no more, however long the clock runs
  await page.evaluate(() => (window.location.hash = '#/review/review'))
  await page.waitForSelector('[data-page="review"]')
  const before = infoRequests()
  await page.clock.runFor(30000)
  await page.locator('[data-page="review"]').waitFor()
  assert.equal(infoRequests(), before)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a slow service never has two requests in flight', async () => {
  // the first answer is held until the page's clock has run three ticks
  let release
  const held = new Promise((resolve) => (release = resolve))
  let answered = 0
  h.routeForTest('GET', INFO, async () => {
    answered += 1
    if (answered > 1) return { data: FIXED }
    await held
    return { data: { ...FIXED, osInfo: { ...FIXED.osInfo, hostName: 'slow-host' } } }
  })
  const { page, errors } = await openMonitor()
  // before any answer: loading, and no figure drawn from the empty state
  await page.locator('.system-monitor [data-empty-state="loading"]').waitFor()
  assert.equal(await page.locator('[data-field]').count(), 0)
  assert.equal(await page.locator('[data-role="cores"]').count(), 0)
  assert.equal(await page.locator('[data-role="partitions"]').count(), 0)
  for (let i = 0; i < 3; i += 1) await page.clock.runFor(5000)
  assert.equal(infoRequests(), 1)
  release()
  await waitUntil(async () => (await text(page, 'hostName')) === 'slow-host', {
    message: 'the slow answer never arrived',
  })
  assert.equal(await page.locator('[data-role="cores"] .el-progress').count(), 2)
  await page.clock.runFor(5000)
  await waitUntil(() => answered === 2, { message: 'no request after the slow one ended' })
  assert.equal(infoRequests(), 2)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a hidden window asks nothing until it shows again, then asks at once', async () => {
  h.routeForTest('GET', INFO, () => ({ data: FIXED }))
  const pending = new Set()
  const { page, errors } = await openMonitor({
    beforeOpen: (p) => {
      p.on('request', (r) => r.url().includes(INFO) && pending.add(r))
      for (const ended of ['requestfinished', 'requestfailed']) p.on(ended, (r) => pending.delete(r))
    },
  })
  await waitUntil(async () => (await text(page, 'memoryTotal')) === '16.00 GB')
  const setHidden = (hidden) =>
    page.evaluate((value) => {
      Object.defineProperty(document, 'visibilityState', {
        configurable: true,
        get: () => (value ? 'hidden' : 'visible'),
      })
      document.dispatchEvent(new Event('visibilitychange'))
    }, hidden)
  await setHidden(true)
  // a request sent before the window hid (a tick while a busy machine booted the page) may still
  // be on its way: count from when the page has none open
  await waitUntil(() => pending.size === 0, { message: 'a monitor request never ended' })
  const before = infoRequests()
  await page.clock.runFor(30000)
  await page.locator('[data-page="system-monitor"]').waitFor()
  assert.equal(infoRequests(), before)
  await setHidden(false)
  await waitUntil(() => infoRequests() === before + 1, { message: 'no request when the window showed again' })
  assert.deepEqual(errors, [])
  await page.close()
})
