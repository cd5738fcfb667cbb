// Profile of the task calendar's week of 1,000 events: where the page's main thread spends the
// time of one redraw (pressing "›" back to the seeded week), from a Chromium performance trace.
// Splits the redraw into script (our page and the calendar library together), style recalculation,
// layout and paint, and names the share of style and layout that script forced while it ran
// (the calendar measuring its own grid), then the functions with the most own time in a CPU profile
// of one more redraw (property names survive minification, so the library's methods show by name).
// Run after `cd web && npx vite build`:
//   TZ=Asia/Shanghai node bench/taskcal_week_profile.mjs
import { loadavg } from 'node:os'
import { startHarness } from '../tests/lib/harness.mjs'

const COUNT = 1000
const DRAWS = 3
const pad2 = (n) => String(n).padStart(2, '0')
const text = (d) =>
  `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())} ${pad2(d.getHours())}:${pad2(d.getMinutes())}:00`

const SCRIPT = new Set([
  'FunctionCall',
  'EvaluateScript',
  'TimerFire',
  'FireAnimationFrame',
  'EventDispatch',
  'v8.callFunction',
  'RunMicrotasks',
])
const STYLE = new Set(['UpdateLayoutTree', 'RecalculateStyles'])
const LAYOUT = new Set(['Layout'])
const PAINT = new Set(['Paint', 'PrePaint', 'Layerize', 'Commit', 'UpdateLayer', 'CompositeLayers'])

/** Sums a trace's main-thread time by kind; style and layout inside script count as "forced". */
function summarise(events) {
  const main = events.find((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain')
  const slices = events.filter((e) => e.ph === 'X' && e.pid === main?.pid && e.tid === main?.tid && e.dur > 0)
  const scripts = slices.filter((e) => SCRIPT.has(e.name))
  // top-level script slices only (a FunctionCall inside an EventDispatch is counted once)
  const outer = scripts.filter(
    (e) => !scripts.some((o) => o !== e && o.ts <= e.ts && o.ts + o.dur >= e.ts + e.dur && o.dur > e.dur),
  )
  const inside = (e) => outer.some((o) => o.ts <= e.ts && o.ts + o.dur >= e.ts + e.dur)
  const sum = (list) => list.reduce((s, e) => s + e.dur, 0) / 1000
  const style = slices.filter((e) => STYLE.has(e.name))
  const layout = slices.filter((e) => LAYOUT.has(e.name))
  const forced = sum([...style, ...layout].filter(inside))
  return {
    script: sum(outer) - forced,
    forcedStyleAndLayout: forced,
    style: sum(style.filter((e) => !inside(e))),
    layout: sum(layout.filter((e) => !inside(e))),
    paint: sum(slices.filter((e) => PAINT.has(e.name))),
  }
}

const loadBefore = loadavg()[0]
const h = await startHarness()
try {
  const now = new Date()
  const monday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7))
  const tasks = []
  for (let i = 0; i < COUNT; i++) {
    const start = new Date(
      monday.getFullYear(),
      monday.getMonth(),
      monday.getDate() + (i % 7),
      8 + (i % 14),
      (i % 2) * 30,
    )
    tasks.push({
      id: `b${i}`,
      name: `任务 ${i}`,
      status: 'TO_DO',
      startTime: text(start),
      endTime: text(new Date(start.getTime() + 3600000)),
      ownerId: 'u-demo',
    })
  }
  h.service.store.seed('/personaltask/task/', tasks)
  const { page } = await h.newPage({ signedIn: true })
  await page.setViewportSize({ width: 1440, height: 900 })
  await page.goto(`${h.service.url}/index.html#/personaltask/listByCalendar`)
  await page.waitForFunction((n) => document.querySelectorAll('.fc-timegrid-event').length >= n, COUNT, {
    timeout: 60000,
  })
  const cdp = await page.context().newCDPSession(page)
  const totals = []
  for (let draw = 0; draw < DRAWS; draw++) {
    await page.click('.fc-prev-button')
    await page.waitForFunction(() => document.querySelectorAll('.fc-timegrid-event').length === 0)
    await page.waitForLoadState('networkidle')
    const events = []
    cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value))
    const finished = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve))
    await cdp.send('Tracing.start', {
      categories: 'devtools.timeline,disabled-by-default-devtools.timeline,v8.execute,__metadata',
      transferMode: 'ReportEvents',
    })
    await page.click('.fc-next-button')
    await page.waitForFunction((n) => document.querySelectorAll('.fc-timegrid-event').length >= n, COUNT, {
      timeout: 60000,
    })
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))))
    await cdp.send('Tracing.end')
    await finished
    cdp.removeAllListeners('Tracing.dataCollected')
    totals.push(summarise(events))
  }
  // one more redraw under the CPU profiler: own time per function (name and chunk)
  await page.click('.fc-prev-button')
  await page.waitForFunction(() => document.querySelectorAll('.fc-timegrid-event').length === 0)
  await page.waitForLoadState('networkidle')
  await cdp.send('Profiler.enable')
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 })
  await cdp.send('Profiler.start')
  await page.click('.fc-next-button')
  await page.waitForFunction((n) => document.querySelectorAll('.fc-timegrid-event').length >= n, COUNT, {
    timeout: 60000,
  })
  const { profile } = await cdp.send('Profiler.stop')
  const own = new Map()
  const byId = new Map(profile.nodes.map((n) => [n.id, n]))
  const gaps = profile.timeDeltas
  profile.samples.forEach((id, i) => {
    const frame = byId.get(id).callFrame
    const key = `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop()}:${frame.lineNumber}`
    own.set(key, (own.get(key) ?? 0) + (gaps[i] ?? 0) / 1000)
  })
  const top = [...own]
    .filter(([k]) => !k.startsWith('(idle)') && !k.startsWith('(program)'))
    .sort((a, b) => b[1] - a[1])
    .slice(0, 12)
  for (const [name, ms] of top) console.log(`  ${ms.toFixed(1).padStart(7)} ms  ${name}`)
  // who asks for the element boxes (each call may force style and layout of the whole grid)
  const parent = new Map()
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id)
  const askers = new Map()
  profile.samples.forEach((id, i) => {
    if (byId.get(id).callFrame.functionName !== 'getBoundingClientRect') return
    const path = []
    for (let p = parent.get(id); p && path.length < 3; p = parent.get(p))
      path.push(byId.get(p).callFrame.functionName || '(anonymous)')
    const key = path.join(' < ')
    askers.set(key, (askers.get(key) ?? 0) + (gaps[i] ?? 0) / 1000)
  })
  for (const [path, ms] of [...askers].sort((a, b) => b[1] - a[1]).slice(0, 5))
    console.log(`  getBoundingClientRect ${ms.toFixed(1)} ms from ${path}`)

  const median = (key) => [...totals.map((t) => t[key])].sort((a, b) => a - b)[Math.floor(totals.length / 2)]
  const line = ['script', 'forcedStyleAndLayout', 'style', 'layout', 'paint']
    .map((k) => `${k} ${median(k).toFixed(0)} ms`)
    .join(', ')
  console.log(
    `task calendar week of ${COUNT} events, one redraw (median of ${DRAWS}): ${line}; load average ${loadBefore.toFixed(2)} before, ${loadavg()[0].toFixed(2)} after`,
  )
} finally {
  await h.close()
}
