import { describe, it } from 'vitest'
import { RuleTester } from 'eslint'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import pageJobs from './eslintPageJobs.mjs'

RuleTester.describe = describe
RuleTester.it = it
const tester = new RuleTester({ languageOptions: { ecmaVersion: 'latest', sourceType: 'module' } })

tester.run('no-chart-library', pageJobs.rules['no-chart-library'], {
  valid: ["import Echart from '@/core/helpers/Echart.js'", "import { echartsLike } from './echartsLike.js'"],
  invalid: [
    "import * as echarts from 'echarts'",
    "import { use } from 'echarts/core'",
    "import VChart from 'vue-echarts'",
    "export { echarts } from '@/core/helpers/echarts.js'",
    "const load = () => import('@/core/helpers/echarts.js')",
  ].map((code) => ({ code, errors: [{ messageId: 'chart' }] })),
})

tester.run('no-hand-polling', pageJobs.rules['no-hand-polling'], {
  valid: [
    // a wait computed each time: one event, not a poll
    'function midnight() { setTimeout(() => { reload(); midnight() }, untilMidnight()) }',
    'function midnight() { const wait = untilMidnight(); setTimeout(midnight, wait) }',
    'let wait = 1000; function retry() { wait *= 2; setTimeout(retry, wait) }',
    'function again(delayMs) { setTimeout(() => again(delayMs * 2), delayMs) }',
    'const hide = () => setTimeout(() => close(), 2000)',
    'setInterval(() => tick(), 1000)',
    // a clock of its own that shows the time with another module's formatter
    "import { formatClock } from './clock.js'; setInterval(() => { shown.value = formatClock(Date.now()) }, 1000)",
    'const tasks = apiOf("personaltask", "task"); setInterval(() => { seconds.value += 1 }, 1000)',
    'async function f(items) { for (const item of items) await save(item) }',
    "import { useTimeoutFn, until } from '@vueuse/core'",
    // a countdown that ends in one call of its own
    'const close = async () => {}; setInterval(() => { left -= 1; if (!left) close() }, 1000)',
    // a wrapper the page is told to use (a window function never stored off the window)
    'const later = (fn, ms) => setTimeout(fn, ms); later(() => close(), 2000)',
    // a single delay, and one started again from outside its callback
    "import { useTimeoutFn } from '@vueuse/core'; const { start } = useTimeoutFn(() => hide(), 3000)",
    "import { useTimeoutFn } from '@vueuse/core'; const { start } = useTimeoutFn(() => hide(), 3000); watch(x, start)",
  ],
  invalid: [
    ['function poll() { load(); setTimeout(poll, 2000) }', 'rearm'],
    ['const attempt = () => (form.value ? form.value.init() : setTimeout(attempt, 50))', 'rearm'],
    ['const tick = async () => { await load(); window.setTimeout(() => tick(), POLL_MS) }', 'rearm'],
    // a fixed beat whatever the constant is called, here or in another module
    ['const pollMs = 2000; function poll() { load(); setTimeout(poll, pollMs) }', 'rearm'],
    ['const beatMs = 2 * 1000; const poll = () => { load(); setTimeout(poll, beatMs) }', 'rearm'],
    ["import { pollMs } from './timing.js'; function poll() { load(); setTimeout(poll, pollMs) }", 'rearm'],
    ['async function wait() { while (!ready()) await new Promise((r) => setTimeout(r, 50)) }', 'loop'],
    ['setInterval(async () => { await load() }, 2000)', 'interval'],
    ['const load = async () => {}; setInterval(load, 2000)', 'interval'],
    // a plain interval that asks the service
    ['const tasks = apiOf("personaltask", "task"); setInterval(() => { tasks.list() }, 5000)', 'intervalApi'],
    ['setInterval(() => apiOf("monitor", "systemMonitor").info(), 5000)', 'intervalApi'],
    ['function refresh() { taskApi().list().then(show) }; setInterval(refresh, 5000)', 'intervalApi'],
    ["import { api } from '@/core/api'; setInterval(() => api.monitor.systemMonitor.info(), 5000)", 'intervalApi'],
    // an interval of another module's function: its requests are not seen here
    ["import { load } from './useRows.js'; setInterval(load, 3000)", 'intervalImported'],
    ["import { load as refresh } from './useRows.js'; setInterval(() => refresh(), 3000)", 'intervalImported'],
    ["import rows from './rows.js'; window.setInterval(async () => { await rows() }, 3000)", 'interval'],
    // the repeating helpers of @vueuse/core belong to the poller
    ["import { useIntervalFn } from '@vueuse/core'", 'helper'],
    ["import { useTimeoutPoll as poll } from '@vueuse/core'", 'helper'],
    ["import * as vueuse from '@vueuse/core'; vueuse.useIntervalFn(load, 5000)", 'helper'],
    // the timer through a local function or a local name for it
    ['const every = (fn, ms) => setInterval(fn, ms); every(async () => { await load() }, 2000)', 'interval'],
    [
      'function every(fn, ms) { return window.setInterval(fn, ms) }; every(() => taskApi().list(), 5000)',
      'intervalApi',
    ],
    ['const every = setInterval; every(async () => { await load() }, 2000)', 'interval'],
    ["const later = window['setTimeout']; function poll() { load(); later(poll, 2000) }", 'rearm'],
    ['const later = (fn, ms) => setTimeout(fn, ms); function poll() { load(); later(poll, 2000) }', 'rearm'],
    // an interval whose callback asks the service through a function of its own
    [
      'const api = apiOf("monitor", "systemMonitor"); const load = () => api.info(); setInterval(() => load(), 5000)',
      'intervalApi',
    ],
    // a method of a component that re-arms itself
    ['export default { methods: { poll() { this.load(); setTimeout(this.poll, 2000) } } }', 'rearm'],
    [
      'export default { methods: { poll() { this.load(); this.timer = setTimeout(() => this.poll(), 2000) } } }',
      'rearm',
    ],
    ['class Watcher { poll() { this.load(); setTimeout(() => this.poll(), 2000) } }', 'rearm'],
    // a useTimeoutFn that starts itself again
    [
      "import { useTimeoutFn } from '@vueuse/core'; const { start } = useTimeoutFn(() => { load(); start() }, 2000)",
      'restart',
    ],
    [
      "import { useTimeoutFn as later } from '@vueuse/core'; const { start: again } = later(async () => { await load(); again() }, 2000)",
      'restart',
    ],
    ["import { useTimeoutFn } from '@vueuse/core'; const t = useTimeoutFn(() => { load(); t.start() })", 'restart'],
    [
      "import * as vueuse from '@vueuse/core'; const { start } = vueuse.useTimeoutFn(() => { load(); start() }, 2000)",
      'restart',
    ],
  ].map(([code, messageId]) => ({ code, errors: [{ messageId }] })),
})

// Owners as web/eslint.config.js names them; the files are paths from web/.
const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..')
const REQUEST_OWNERS = {
  facade: ['core/api/', 'core/request/'],
  library: ['core/request/client.js', 'core/request/testing/'],
  fetch: ['core/request/download.js'],
  xhr: ['modules/contentextraction/rules/upload.js'],
  push: ['core/push/'],
}
const at = (file) => path.join(WEB_ROOT, file)

tester.run('no-hand-requests', pageJobs.rules['no-hand-requests'], {
  valid: [
    ["import { apiOf } from '@/core/api'; apiOf('goal', 'goal').list()", 'modules/goal/view/goal/index.vue'],
    ["import { saveTextFile } from '@/core/request'", 'modules/review/view/review/list.vue'],
    ["import { request } from '@/core/request'; request.get({ url: '/x' })", 'core/api/define.js'],
    ["import axios from 'axios'", 'core/request/client.js'],
    ["import axios from 'axios'", 'core/request/testing/fake-transport.js'],
    ['const fetchFn = (...a) => fetch(...a)', 'core/request/download.js'],
    // a function of its own that happens to be called fetch
    ['function load(fetch) { return fetch() }', 'modules/a/b.js'],
    ['const task = { fetch: 1 }; task.fetch', 'modules/a/b.js'],
    ['const createRequest = () => new XMLHttpRequest()', 'modules/contentextraction/rules/upload.js'],
    // the push module's own channels and beacon
    ["const source = new EventSource('/pro/sse')", 'core/push/sse.js'],
    ["const socket = new window.WebSocket('ws://127.0.0.1/ws')", 'core/push/websocket.js'],
    ["navigator.sendBeacon('/pro/leave', body)", 'core/push/index.js'],
    // names of the page's own
    ['const { fetch: get } = api; get()', 'modules/a/b.js'],
    ['const { language } = navigator', 'modules/a/b.js'],
  ].map(([code, file]) => ({ code, filename: at(file), options: [REQUEST_OWNERS] })),
  invalid: [
    ["import { request } from '@/core/request'; request.get({ url: '/pro/x' })", 'facade'],
    ["import http from '@/core/request'", 'facade'],
    ["import * as http from '@/core/request'", 'facade'],
    ["import { service } from '../../../../core/request/index.js'", 'facade'],
    ["import { createRequest } from '@/core/request/facade.js'", 'facade'],
    ["const { request } = await import('@/core/request')", 'facade'],
    ["import axios from 'axios'", 'library'],
    ["const http = await import('axios')", 'library'],
    ["fetch('/pro/goal/goal/list')", 'fetch'],
    ["window.fetch('/pro/goal/goal/list')", 'fetch'],
    ["window['fetch']('/pro/goal/goal/list')", 'fetch'],
    ["globalThis['fetch']('/pro/goal/goal/list')", 'fetch'],
    ["const get = fetch; get('/pro/goal/goal/list')", 'fetch'],
    ['const xhr = new XMLHttpRequest()', 'xhr'],
    ["const xhr = new window['XMLHttpRequest']()", 'xhr'],
    ['const Request = self.XMLHttpRequest', 'xhr'],
    // the window's things by destructuring
    ["const { fetch: get } = window; get('/pro/goal/goal/list')", 'fetch'],
    ["const { ['fetch']: get } = globalThis", 'fetch'],
    ['const { XMLHttpRequest: Request } = window', 'xhr'],
    // push channels and the beacon outside the push module
    ["const source = new EventSource('/pro/sse')", 'push'],
    ["const socket = new window.WebSocket('ws://127.0.0.1/ws')", 'push'],
    ["const Socket = globalThis['WebSocket']", 'push'],
    ['const { EventSource: Source } = window', 'push'],
    ["navigator.sendBeacon('/pro/leave', body)", 'push'],
    ["window.navigator.sendBeacon('/pro/leave', body)", 'push'],
    ["const { sendBeacon } = navigator; sendBeacon('/pro/leave')", 'push'],
  ].map(([code, messageId]) => ({
    code,
    filename: at('modules/goal/view/goal/index.vue'),
    options: [REQUEST_OWNERS],
    errors: [{ messageId }],
  })),
})
