// Where the page's main thread goes inside a window of a round trip, from Chromium's performance
// trace: each traced event's own time (less the events nested in it) put in a kind (script, style,
// layout, paint, garbage collection), and the rest of the window, where the thread waited for an
// answer or a frame, as idle. Script is also split by the answer whose handling it ran in.

const KINDS = [
  ['style recalculation', /^(UpdateLayoutTree|RecalculateStyles|ScheduleStyleRecalculation)$/],
  ['layout', /^(Layout|UpdateLayout)$/],
  [
    'pre-paint, paint, layers and commit',
    /^(PrePaint|Paint|PaintImage|Layerize|UpdateLayer|UpdateLayerTree|CompositeLayers|Commit|BeginMainThreadFrame)$/,
  ],
  ['garbage collection', /GC|Sweep|Scavenge|MarkCompact/i],
  [
    'script',
    /^(FunctionCall|EvaluateScript|v8\.|V8\.|RunMicrotasks|TimerFire|FireAnimationFrame|EventDispatch|XHRReadyStateChange|XHRLoad|ProfileCall|v8\.callFunction|v8\.run|HitTest)/,
  ],
]
const kindOf = (name) => KINDS.find(([, re]) => re.test(name))?.[0] ?? "browser's other work"

/** Starts tracing a page through `cdp` (a CDP session); answers a function that stops it and answers the events. */
export async function startTrace(cdp) {
  const events = []
  const collect = ({ value }) => events.push(...value)
  cdp.on('Tracing.dataCollected', collect)
  await cdp.send('Tracing.start', {
    categories: 'devtools.timeline,blink.user_timing,v8.execute,disabled-by-default-devtools.timeline,v8',
    transferMode: 'ReportEvents',
  })
  return async () => {
    const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve))
    await cdp.send('Tracing.end')
    await done
    cdp.off('Tracing.dataCollected', collect)
    return events
  }
}

/** The timestamp (µs) of the page's `console.timeStamp(name)`, and the thread it was set on. */
export function markOf(events, name) {
  const e = events.find((x) => x.name === 'TimeStamp' && x.args?.data?.message === name)
  return e ? { ts: e.ts, pid: e.pid, tid: e.tid } : null
}

/** When the answer of the request whose url contains `path` was handed to the page (µs), on `thread`. */
export function answerOf(events, thread, path) {
  const e = events.find(
    (x) =>
      x.pid === thread.pid &&
      x.tid === thread.tid &&
      (x.name === 'XHRReadyStateChange' || x.name === 'XHRLoad') &&
      x.args?.data?.url?.includes(path) &&
      (x.name === 'XHRLoad' || x.args.data.readyState === 4),
  )
  return e ? e.ts : null
}

/**
 * The main thread's time in [from, to] (µs) by kind, in ms: {kind: ms, idle: ms}; plus script by
 * the answer it handled ("script in the answer of <last path part>").
 */
export function breakdown(events, thread, from, to) {
  const mine = events
    .filter((e) => e.pid === thread.pid && e.tid === thread.tid && e.ph === 'X' && e.dur > 0)
    .filter((e) => e.ts < to && e.ts + e.dur > from)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur)
  // every kind is present, so that the runs' tables have the same rows
  const out = Object.fromEntries([...KINDS.map(([kind]) => kind), "browser's other work"].map((k) => [k, 0]))
  const add = (key, us) => (out[key] = (out[key] || 0) + us / 1000)
  // a stack of open events: each event's own time is its span in the window less its children's
  const stack = []
  let busyTop = 0
  const clip = (e) => Math.max(0, Math.min(e.ts + e.dur, to) - Math.max(e.ts, from))
  const own = new Map()
  for (const e of mine) {
    while (stack.length && stack.at(-1).ts + stack.at(-1).dur <= e.ts) stack.pop()
    const parent = stack.at(-1)
    if (parent) own.set(parent, own.get(parent) - clip(e))
    else busyTop += clip(e)
    own.set(e, clip(e))
    e.__xhr = e.name.startsWith('XHR') ? e.args?.data?.url : parent?.__xhr
    stack.push(e)
  }
  for (const [e, us] of own) {
    const kind = kindOf(e.name)
    add(kind, us)
    if (kind === 'script' && e.__xhr) add(`script in the answer of ${new URL(e.__xhr).pathname.split('/').at(-1)}`, us)
  }
  add('idle (waiting for an answer or a frame)', to - from - busyTop)
  return out
}
