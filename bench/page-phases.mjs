// What the sign-in page costs each engine, by phase: the program (build/bench/orvela-phase-marks,
// the program carrying the phase-marks build of the page) against Chromium in app mode on the same
// build, alternating run by run, both pinned to the same CPUs. Run through bench/page-phases.sh,
// which builds both first:
//   bench/page-phases.sh [runs]          (default 7)
// The page's marks (bench/phase-marks.page.js, a chunk's first and last statement) give, by the
// page's own clock from navigation: the document's fetch; the wait for the entry's module graph;
// each file's fetch (Resource Timing; the answer's wait and its transfer); each chunk's evaluation;
// the route's first render (the last chunk's end to the form in the document); style and layout of
// the form as it stands; the next frame and its drawing; full restyles with every sheet and
// without the component library's sheet. Then, once the engine went quiet, the private dirty
// memory of the process that runs the page (WebKitWebProcess; Chromium's renderer) and of the tree.
// WebKit reports no Resource Timing for the program's own scheme (no entries at all), and its
// navigation entry's responseEnd falls after the document's first script ran: for the program, the
// files' times are when each request reached the program (its request log), on the page's clock.
// Environment: ORVELA_BENCH_CPUS (taskset list; default the CPUs the benchmark was started on when
// pinned, else 4-7 where there are 8 CPUs), ORVELA_BENCH_ENV
// ("NAME=value ..." for the program), ORVELA_BENCH_LEVER ("NAME=value ...": a third contender, the
// program with these too, alternating with the others: one lever's figure before and after, e.g.
// ORVELA_WEBVIEW_DEFAULTS=<lever> against a build that has it; ORVELA_BENCH_LEVER_BIN: that
// contender runs this program instead, e.g. a twin built with a page lever while a copy of the twin
// from before it is ORVELA_BENCH_BIN), ORVELA_BENCH_BIN (default the twin),
// ORVELA_BENCH_SETTLE_MS (default 3000), ORVELA_BENCH_VERBOSE=1 (each run's phases and files),
// ORVELA_BENCH_ONLY (program or chromium).
import { execFileSync } from 'node:child_process'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { startService } from '../tests/service/server.mjs'
import { repoRoot } from '../tests/lib/web-modules.mjs'
import { loadAverage } from './lib/report.mjs'
import { cmdlineOf, commOf, rollupOf, stop, tree } from './lib/processes.mjs'
import { benchCpuSet, envFromText, startChromium, startProgram } from './lib/engines.mjs'

const runs = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) || 7)
const distDir = path.join(repoRoot, 'build', 'bench', 'dist-phase-marks')
const programBin = process.env.ORVELA_BENCH_BIN || path.join(repoRoot, 'build', 'bench', 'orvela-phase-marks')
const cpus = benchCpuSet(os.cpus().length >= 8 ? '4-7' : '0-3')
const SETTLE_MS = Number(process.env.ORVELA_BENCH_SETTLE_MS || 3000)
const QUIET_CPU_MS_PER_S = 30
const verbose = process.env.ORVELA_BENCH_VERBOSE === '1'
const only = process.env.ORVELA_BENCH_ONLY // program or chromium: one contender, to try the script
const programEnv = envFromText(process.env.ORVELA_BENCH_ENV)
// a third contender: the program with these added, alternating with the other two
const leverBin = process.env.ORVELA_BENCH_LEVER_BIN
const leverEnv =
  process.env.ORVELA_BENCH_LEVER || leverBin ? { ...programEnv, ...envFromText(process.env.ORVELA_BENCH_LEVER) } : null
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))
const TICK_MS = 1000 / Number(execFileSync('getconf', ['CLK_TCK']).toString().trim())
const median = (values) => {
  const s = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b)
  if (!s.length) return NaN
  const mid = Math.floor(s.length / 2)
  return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2
}

// --- contenders ----------------------------------------------------------------------------------
/** One run of a contender: the program (with the lever's environment or not) or Chromium. */
function startContender(name, serviceUrl) {
  if (name === 'chromium') return startChromium({ cpus, address: `${serviceUrl}/index.html`, prefix: 'bench-phases' })
  const env = name === 'lever' ? leverEnv : programEnv
  const bin = name === 'lever' && leverBin ? leverBin : programBin
  // each request of the program's scheme on stderr as it reaches the program: the engine reports
  // no Resource Timing for that scheme
  return startProgram({ bin, cpus, serviceUrl, prefix: 'bench-phases', env: { ORVELA_LOG_REQUESTS: '1', ...env } })
}

/**
 * The page's phases line, decoded, with `requests`: each request line of the program ([path, the
 * wall clock when it was read]); rejects after `timeout` ms.
 */
function phasesLine(child, timeout = 90000) {
  return new Promise((resolve, reject) => {
    let buffered = ''
    const requests = []
    const timer = setTimeout(() => reject(new Error(`no phases line in ${timeout} ms`)), timeout)
    const onData = (chunk) => {
      const text = String(chunk)
      for (const m of text.matchAll(/ORVELA-REQUEST (\S+)/g)) requests.push([m[1], Date.now()])
      buffered += text
      const m = /ORVELA-PHASES ([A-Za-z0-9+/=]+)/.exec(buffered)
      if (!m) return
      clearTimeout(timer)
      child.stdout.off('data', onData)
      child.stderr.off('data', onData)
      resolve({ ...JSON.parse(Buffer.from(m[1], 'base64').toString('utf8')), requests })
    }
    child.stdout.on('data', onData)
    child.stderr.on('data', onData)
  })
}

const cpuTotal = (pid) =>
  tree(pid).reduce((sum, p) => {
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8')
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
      return sum + (Number(fields[11]) + Number(fields[12])) * TICK_MS
    } catch {
      return sum
    }
  }, 0)

/** SETTLE_MS, then until the tree spent a whole second nearly without CPU (at most 20 s more). */
async function settle(pid) {
  await sleep(SETTLE_MS)
  for (let i = 0, before = cpuTotal(pid); i < 20; i += 1) {
    await sleep(1000)
    const now = cpuTotal(pid)
    if (now - before <= QUIET_CPU_MS_PER_S) return
    before = now
  }
}

/** Private dirty (MB) of the process running the page, and of the whole tree. */
function pageMemory(name, pid) {
  let whole = 0
  let page = 0
  for (const p of tree(pid)) {
    const dirty = (rollupOf(p)?.Private_Dirty || 0) / 1024
    whole += dirty
    const runsPage =
      name !== 'chromium'
        ? commOf(p) === 'WebKitWebProces' // comm is cut at 15 characters
        : / --type=renderer\b/.test(` ${cmdlineOf(p).join(' ')}`) &&
          !cmdlineOf(p).join(' ').includes('--extension-process')
    if (runsPage) page = Math.max(page, dirty)
  }
  return { page, whole }
}

async function measure(name, serviceUrl) {
  const running = startContender(name, serviceUrl)
  try {
    const data = await phasesLine(running.child)
    await settle(running.child.pid)
    return { ...phasesOf(data), memory: pageMemory(name, running.child.pid), data }
  } finally {
    await stop(running)
  }
}

const firstChunkStart = (marks) => marks.find(([mark]) => mark.startsWith('orvela-chunk-start:'))?.[1]

// --- phases from the page's record -----------------------------------------------------------------
const fileOf = (url) => decodeURIComponent(new URL(url).pathname).replace(/^.*\//, '')

function phasesOf({ at, timeOrigin, navigation, resources, marks, paint, sheets, requests }) {
  const starts = new Map()
  const chunks = []
  const boot = Object.fromEntries(marks.filter(([mark]) => mark.startsWith('orvela-boot-')))
  for (const [mark, time] of marks) {
    if (mark.startsWith('orvela-boot-')) continue
    const [, kind, file] = /^orvela-chunk-(start|end):(.*)$/.exec(mark)
    if (kind === 'start') starts.set(file, time)
    else if (starts.has(file)) chunks.push({ file: fileOf(`x:/${file}`), start: starts.get(file), end: time })
  }
  const beforeForm = chunks.filter((c) => c.end <= at.form).sort((a, b) => a.start - b.start)
  // Resource Timing where the engine has it (Chromium); the program's own request lines else, on
  // the page's clock (both clocks are the machine's wall clock): when each request reached the
  // program, not when its answer arrived
  const files = resources.length
    ? resources
        .filter((r) => /\.(js|css)$/.test(fileOf(r.name)) && r.responseEnd <= at.form)
        .map((r) => ({
          file: fileOf(r.name),
          requested: r.startTime,
          wait: r.responseStart > 0 ? r.responseStart - r.startTime : NaN,
          fetch: r.responseEnd - r.startTime,
          bytes: r.decodedBodySize,
        }))
    : requests
        .map(([file, wall]) => ({ file: fileOf(`x:${file}`), requested: wall - timeOrigin, wait: NaN, fetch: NaN }))
        .filter((f) => /\.(js|css)$/.test(f.file) && f.requested <= at.form)
  const entryRequested = Math.min(
    ...files.filter((f) => f.requested < (firstChunkStart(marks) ?? Infinity)).map((f) => f.requested),
  )
  const byChunk = {}
  const firstChunk = beforeForm[0]
  // both engines run the same build: a chunk's file name is the same in both
  for (const c of beforeForm) byChunk[c === firstChunk ? `${c.file} (entry)` : c.file] = c.end - c.start
  const lastChunkEnd = Math.max(...beforeForm.map((c) => c.end))
  const fcp = paint.find(([n]) => n === 'first-contentful-paint')?.[1]
  return {
    phases: {
      'navigation → document fetched': navigation ? navigation.responseEnd : NaN,
      "document fetched → the page's first script runs": at.firstScript - (navigation ? navigation.responseEnd : 0),
      'document fetched → entry chunk runs (its module graph fetched)': firstChunk
        ? firstChunk.start - (navigation ? navigation.responseEnd : 0)
        : NaN,
      'files fetched before the form (count)': files.length,
      'navigation → the entry files requested (first)': entryRequested,
      'entry files requested → entry chunk runs (fetch, decode, parse)': (firstChunk?.start ?? NaN) - entryRequested,
      'navigation → last file before the form requested': Math.max(...files.map((f) => f.requested)),
      'fetch, summed over those files (overlapping)': files.reduce((s, f) => s + f.fetch, 0),
      'fetch: wait for the answer, median per file': median(files.map((f) => f.wait)),
      'script evaluation, all chunks before the form': beforeForm.reduce((s, c) => s + c.end - c.start, 0),
      'of which the entry chunk to the boot (modules evaluated)': boot['orvela-boot-start'] - firstChunk?.start,
      'of which the boot to the mount (synchronous)': boot['orvela-boot-mounted'] - boot['orvela-boot-start'],
      'mount → last chunk ends (the route loads)': lastChunkEnd - boot['orvela-boot-mounted'],
      'entry chunk runs → last chunk ends (evaluation and waits)': lastChunkEnd - (firstChunk?.start ?? NaN),
      'last chunk ends → form in the document (first render)': at.form - lastChunkEnd,
      'style and layout of the form (forced)': at.formLaidOut - at.form,
      'form laid out → next frame': at.frame - at.formLaidOut,
      'frame → drawn (the task after it)': at.drawn - at.frame,
      'full restyle, every sheet': sheets.restyleAll,
      "full restyle without the component library's sheet": sheets.restyleWithoutLibrary ?? NaN,
      'first contentful paint (the loading screen)': fcp ?? NaN,
      'navigation → form in the document': at.form,
      'navigation → form drawn': at.drawn,
      "the page's first script → form drawn (page cost)": at.drawn - at.firstScript,
    },
    byChunk,
    files,
    sheets,
  }
}

// --- table ---------------------------------------------------------------------------------------
function table(results) {
  const withLever = results.lever.length > 0
  const rows = Object.keys(results.program[0]?.phases || results.chromium[0]?.phases || {})
  const line = (label, pick, digits = 0) => {
    const [p, c, l] = [results.program, results.chromium, results.lever].map((list) => median(list.map(pick)))
    const ratio = (x) => (c > 0 ? (x / c).toFixed(2) : '')
    console.log(
      `| ${label} | ${p.toFixed(digits)} | ${c.toFixed(digits)} | ${ratio(p)} |` +
        (withLever ? ` ${l.toFixed(digits)} | ${ratio(l)} |` : ''),
    )
  }
  console.log(
    `| phase (ms, medians) | WebKit (program) | Chromium | ratio |${withLever ? ' WebKit with the lever | ratio |' : ''}`,
  )
  console.log(`|---|---|---|---|${withLever ? '---|---|' : ''}`)
  for (const row of rows)
    line(row, (r) => r.phases[row], row.startsWith('full restyle') || row.startsWith('style') ? 1 : 0)
  const chunkNames = [...new Set(Object.values(results).flatMap((list) => list.flatMap((r) => Object.keys(r.byChunk))))]
  for (const chunk of chunkNames.sort()) line(`evaluation of ${chunk}`, (r) => r.byChunk[chunk] ?? 0, 1)
  line('private dirty, process running the page (MB)', (r) => r.memory.page, 1)
  line('private dirty, whole tree (MB)', (r) => r.memory.whole, 1)
  const sheet = results.program[0]?.sheets || results.chromium[0]?.sheets
  if (sheet) {
    console.log(
      `sheets at the form: ${sheet.sheets.map((s) => `${fileOf(s.href.includes(':') ? s.href : `x:/${s.href}`)} ${s.rules} rules`).join(', ')}; ` +
        `library's: ${sheet.librarySheet ? fileOf(sheet.librarySheet) : 'none'}; ${sheet.elements} elements`,
    )
  }
}

async function main() {
  for (const needed of [only === 'chromium' ? null : programBin, path.join(distDir, 'index.html')].filter(Boolean))
    if (!fs.existsSync(needed)) throw new Error(`${needed} is not built: run bench/page-phases.sh`)
  process.env.TZ = 'Asia/Shanghai'
  const loadAtStart = loadAverage()
  console.error(`pinned to CPUs ${cpus}; load average ${loadAtStart}`)
  const service = await startService({ quiet: true, distDir })
  const results = { program: [], chromium: [], lever: [] }
  try {
    for (let i = 0; i < runs; i += 1) {
      const contenders = leverEnv ? ['program', 'lever', 'chromium'] : ['program', 'chromium']
      // each run starts with another contender, so the machine's drift hits all of them
      const order = [...contenders.slice(i % contenders.length), ...contenders.slice(0, i % contenders.length)]
      for (const name of order.filter((n) => !only || n === only)) {
        let r
        for (let attempt = 1; !r; attempt += 1) {
          try {
            r = await measure(name, service.url)
          } catch (error) {
            if (attempt === 2) throw error
            console.error(`run ${i + 1} ${name}: ${error.message}; once more`)
          }
        }
        results[name].push(r)
        const p = r.phases
        console.error(
          `run ${i + 1} ${name} (load ${loadAverage()}): form ${p['navigation → form in the document'].toFixed(0)} ms, drawn ` +
            `${p['navigation → form drawn'].toFixed(0)} ms (page cost ${p["the page's first script → form drawn (page cost)"].toFixed(0)}), scripts ${p['script evaluation, all chunks before the form'].toFixed(0)} ms, ` +
            `form's style and layout ${p['style and layout of the form (forced)'].toFixed(0)} ms, its draw ${p['frame → drawn (the task after it)'].toFixed(0)} ms, ` +
            `private dirty ${r.memory.page.toFixed(1)} MB (tree ${r.memory.whole.toFixed(1)})`,
        )
        if (verbose) {
          for (const [phase, ms] of Object.entries(p)) console.error(`    ${phase}: ${ms.toFixed(1)}`)
          for (const f of r.files)
            console.error(
              `    file ${f.file}: wait ${f.wait.toFixed(1)}, fetch ${f.fetch.toFixed(1)} ms, ${f.bytes} bytes`,
            )
        }
      }
    }
  } finally {
    await service.close()
  }
  console.log(
    `medians over ${runs} alternating runs each, pinned to CPUs ${cpus}; load average ${loadAtStart} at start, ${loadAverage()} at end` +
      `${process.env.ORVELA_BENCH_ENV ? `; program with ${process.env.ORVELA_BENCH_ENV}` : ''}` +
      `${leverEnv ? `; the lever: ${[process.env.ORVELA_BENCH_LEVER, leverBin].filter(Boolean).join(' ')}` : ''}`,
  )
  table(results)
}

main().catch((error) => {
  console.error(error.stack || error.message)
  process.exit(1)
})
