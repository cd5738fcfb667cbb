import { describe, it } from 'vitest'
import { RuleTester } from 'eslint'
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
    'const hide = () => setTimeout(() => close(), 2000)',
    'setInterval(() => tick(), 1000)',
    'async function f(items) { for (const item of items) await save(item) }',
  ],
  invalid: [
    ['function poll() { load(); setTimeout(poll, 2000) }', 'rearm'],
    ['const attempt = () => (form.value ? form.value.init() : setTimeout(attempt, 50))', 'rearm'],
    ['const tick = async () => { await load(); window.setTimeout(() => tick(), POLL_MS) }', 'rearm'],
    ['async function wait() { while (!ready()) await new Promise((r) => setTimeout(r, 50)) }', 'loop'],
    ['setInterval(async () => { await load() }, 2000)', 'interval'],
  ].map(([code, messageId]) => ({ code, errors: [{ messageId }] })),
})
