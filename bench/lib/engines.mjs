// Starting the contenders of the engine benchmarks: the program and Chromium in app mode, each
// pinned to one CPU set and given a fresh data folder of its own.
import { spawn } from 'node:child_process'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'

/** Spawns `command` pinned to `cpus` (taskset execs it: the pid stays the command's). */
export const spawnPinned = (cpus, command, args, options) => spawn('taskset', ['-c', cpus, command, ...args], options)

/**
 * The CPU set the engines are pinned to: ORVELA_BENCH_CPUS; else the set this benchmark was started
 * on when that is narrower than the machine (`taskset -c 4-7 bench/...`: the engines get those four,
 * not the first four, where builds and tests run); else `fallback`.
 */
export function benchCpuSet(fallback) {
  if (process.env.ORVELA_BENCH_CPUS) return process.env.ORVELA_BENCH_CPUS
  if (os.availableParallelism() < os.cpus().length) {
    const allowed = /Cpus_allowed_list:\s*(\S+)/.exec(fs.readFileSync('/proc/self/status', 'utf8'))
    if (allowed) return allowed[1]
  }
  return fallback
}

/** "A=1 B=x" as an environment object (a setting such as ORVELA_BENCH_ENV). */
export const envFromText = (text) =>
  Object.fromEntries(
    (text || '')
      .split(/\s+/)
      .filter(Boolean)
      .map((kv) => [kv.slice(0, kv.indexOf('=')), kv.slice(kv.indexOf('=') + 1)]),
  )

/** The program on `serviceUrl`, its page's console on stdout; `env` is added last. */
export function startProgram({ bin, cpus, serviceUrl, prefix = 'bench', env = {} }) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), `${prefix}-orvela-`))
  fs.chmodSync(dataDir, 0o700)
  const child = spawnPinned(cpus, bin, [], {
    env: {
      ...process.env,
      ORVELA_SERVICE_URL: serviceUrl,
      ORVELA_DATA_DIR: dataDir,
      ORVELA_INSTANCE: `${prefix}-${process.pid}-${Date.now()}`,
      ORVELA_TIMING: '1', // the page's marks on stdout
      XDG_RUNTIME_DIR: dataDir,
      NO_AT_BRIDGE: '1',
      GDK_BACKEND: 'x11',
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  })
  return { child, dataDir }
}

/** Chromium in app mode on `address`, in a window of the program's size, its console on stderr. */
export function startChromium({ cpus, address, prefix = 'bench' }) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), `${prefix}-chromium-`))
  const child = spawnPinned(
    cpus,
    '/usr/bin/chromium',
    [
      `--app=${address}`,
      `--user-data-dir=${dataDir}`,
      '--window-size=1280,800',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--password-store=basic',
      '--test-type', // no infobar about the flags above: the page keeps the whole window
      '--enable-logging=stderr',
      '--v=0',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
    { env: { ...process.env, NO_AT_BRIDGE: '1' }, stdio: ['ignore', 'pipe', 'pipe'] },
  )
  return { child, dataDir }
}
