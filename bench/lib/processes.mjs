// The process trees the engine benchmarks start (bench/side-by-side.mjs, bench/page-phases.mjs):
// who belongs to a tree, what its processes hold in memory, and stopping it whole.
import fs from 'node:fs'

function children() {
  const byParent = new Map()
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8')
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1])
      if (!byParent.has(ppid)) byParent.set(ppid, [])
      byParent.get(ppid).push(Number(entry))
    } catch {
      // gone meanwhile
    }
  }
  return byParent
}

/** `pid` and every process below it. */
export function tree(pid) {
  const byParent = children()
  const out = []
  const walk = (p) => {
    out.push(p)
    for (const c of byParent.get(p) || []) walk(c)
  }
  walk(pid)
  return out
}

export const commOf = (pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim()
  } catch {
    return '?'
  }
}

export const cmdlineOf = (pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')
  } catch {
    return []
  }
}

/** One process's memory summary in kB by field (Pss, Private_Dirty, ...), or null once gone. */
export function rollupOf(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8')
    return Object.fromEntries([...text.matchAll(/^(\w+):\s+(\d+) kB/gm)].map((m) => [m[1], Number(m[2])]))
  } catch {
    return null
  }
}

/** Ends a started contender: SIGTERM, SIGKILL after 3 s, then every process of its tree; removes its folder. */
export function stop({ child, dataDir }) {
  return new Promise((resolve) => {
    const pids = tree(child.pid)
    child.once('exit', () => {
      for (const p of pids) {
        try {
          process.kill(p, 'SIGKILL')
        } catch {
          // already gone
        }
      }
      fs.rmSync(dataDir, { recursive: true, force: true })
      resolve()
    })
    child.kill('SIGTERM')
    setTimeout(() => child.kill('SIGKILL'), 3000)
  })
}
