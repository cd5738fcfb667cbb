// The real tray under Xvfb with trayer as the XEmbed tray host, driven through the tray fixture
// (the program's set-up routine and tray without a page; reports arrive on its standard input).
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { spawn, execFile } from 'node:child_process'
import { promisify } from 'node:util'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { repoRoot, artifactsDir, waitFor as pollUntil } from './lib/harness.mjs'

const run = promisify(execFile)
const fixturePath = path.join(repoRoot, 'build', 'tray_fixture')
const mainTitle = 'Orvela tray fixture'
const skip = fs.existsSync(fixturePath) ? false : 'the tray fixture is built only with the desktop backend'

const MAGENTA = [255, 0, 255] // the fixture's default window icon
const BLUE = [24, 144, 255] // badge background of a work phase
const WHITE = [255, 255, 255]

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

const waitFor = (check, what) => pollUntil(check, { what })

// One child process, ended by its own id.
function start(command, args, env = {}) {
  const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'pipe'] })
  const proc = { child, out: '', err: '', exit: undefined }
  child.stdout.on('data', (chunk) => (proc.out += chunk))
  child.stderr.on('data', (chunk) => (proc.err += chunk))
  proc.exited = new Promise((resolve) => child.on('exit', (code) => resolve((proc.exit = code))))
  proc.stop = async () => {
    if (proc.exit !== undefined) return
    child.kill('SIGTERM')
    await Promise.race([proc.exited, delay(3000)])
    if (proc.exit === undefined) child.kill('SIGKILL')
  }
  return proc
}

function startFixture(instance, dataDir) {
  return start(fixturePath, [], {
    ORVELA_INSTANCE: instance,
    ORVELA_DATA_DIR: dataDir,
    NO_AT_BRIDGE: '1',
    GDK_BACKEND: 'x11',
  })
}

// The whole screen as RGB bytes.
async function screen() {
  const { stdout } = await run('/usr/bin/import', ['-window', 'root', '-depth', '8', 'ppm:-'], {
    encoding: 'buffer',
    maxBuffer: 64 * 1024 * 1024,
  })
  const header = stdout.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/)
  if (!header || header[3] !== '255') throw new Error('unexpected screenshot format')
  return { width: Number(header[1]), height: Number(header[2]), pixels: stdout.subarray(header[0].length) }
}

function countColour({ pixels }, [r, g, b]) {
  let n = 0
  for (let i = 0; i + 2 < pixels.length; i += 3) {
    if (pixels[i] === r && pixels[i + 1] === g && pixels[i + 2] === b) n++
  }
  return n
}

async function visibleMainWindows() {
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', `^${mainTitle}$`])
    return stdout.split('\n').filter(Boolean).length
  } catch {
    return 0 // xdotool answers 1 when nothing matches
  }
}

function report(seq, nowMs) {
  return JSON.stringify({
    seq,
    mode: 'work',
    status: 'running',
    endsAtMs: nowMs + 25 * 60000,
    startedAtMs: nowMs,
    submitting: false,
    items: {
      start: { enabled: false, label: '启动' },
      reset: { enabled: true, label: '重置' },
      toggle: { enabled: false, label: '切换休息' },
      end: { enabled: true, label: '结束' },
    },
  })
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-tray-'))
}

test('the tray icon becomes a blue 25 badge when a 25-minute work phase starts', { skip }, async (t) => {
  const dataDir = tempDir()
  const tray = start('trayer', ['--edge', 'top', '--align', 'right', '--widthtype', 'pixel', '--width', '120',
    '--heighttype', 'pixel', '--height', '32', '--SetDockType', 'true'])
  const fixture = startFixture(`tray-badge-${process.pid}`, dataDir)
  t.after(async () => {
    await fixture.stop()
    await tray.stop()
    fs.rmSync(dataDir, { recursive: true, force: true })
  })

  await waitFor(() => fixture.out.includes('ready'), 'the tray to be set up')
  // The default window icon shows until the page reports a running phase.
  await waitFor(async () => countColour(await screen(), MAGENTA) > 400, 'the default icon in the tray')

  fixture.child.stdin.write(report(1, Date.now()) + '\n')
  await waitFor(() => fixture.out.includes('reported'), 'the report to be taken')
  const shown = await waitFor(async () => {
    const shot = await screen()
    return countColour(shot, BLUE) > 300 && countColour(shot, MAGENTA) === 0 ? shot : null
  }, 'the blue badge')
  // White digits on the blue square.
  assert.ok(countColour(shown, WHITE) > 60, 'the badge carries white digits')

  fs.mkdirSync(artifactsDir, { recursive: true })
  await run('/usr/bin/import', ['-window', 'root', path.join(artifactsDir, 'tray-badge-25.png')])
  assert.equal(fixture.err, '')
})

test('a second start exits with code 0 and shows the hidden main window of the first', { skip }, async (t) => {
  const dataDir = tempDir()
  const instance = `tray-second-${process.pid}`
  const first = startFixture(instance, dataDir)
  let second
  t.after(async () => {
    await second?.stop()
    await first.stop()
    fs.rmSync(dataDir, { recursive: true, force: true })
  })

  await waitFor(() => first.out.includes('ready'), 'the first start to be set up')
  await waitFor(async () => (await visibleMainWindows()) === 1, 'the main window')
  first.child.stdin.write('hide\n') // as a close would
  await waitFor(async () => (await visibleMainWindows()) === 0, 'the main window to hide')

  second = startFixture(instance, dataDir)
  assert.equal(await Promise.race([second.exited, delay(15000).then(() => 'still running')]), 0)
  assert.ok(!second.out.includes('ready'), 'the second start builds no tray')
  await waitFor(async () => (await visibleMainWindows()) === 1, 'the first main window to show again')
  assert.equal(first.exit, undefined, 'the first start keeps running')
})
