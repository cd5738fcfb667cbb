// The update check of the real program, taken the way the page takes it ("检查更新"): told by the
// stand-in service that nothing is newer, also from the tray under `make run`'s own start script;
// a refusing server told in Chinese; installing a newer release signed with the minisign tool
// into a writable copy of the program's folder and starting into it; refusing a read-only folder.
//
// The newer release is a copy of the built program whose version text (compiled into a few places)
// is raised by one patch level, byte for byte the same length; nothing else in the file changes.
// It is signed at test time with a key pair made here, which the program is told to trust through
// ORVELA_UPDATE_PUBKEY (honoured for a loopback update server only).
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import http from 'node:http'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import {
  childPids,
  freePort,
  launchOwned,
  programPath,
  repoRoot,
  startProcess,
  titleOf,
  visibleWindowIds,
  waitUntil,
  xdotool,
} from '../lib/desktop.mjs'
import { menuWindowCount, openTrayMenu, startTrayHost } from '../lib/tray-host.mjs'
import { programVersion } from '../lib/program-version.mjs'

const run = promisify(execFile)

const currentVersion = programVersion()
const newerVersion = currentVersion.replace(/\d+$/, (patch) => String(Number(patch) + 1))

// Every occurrence of `from` in `bytes` replaced by `to` (same length); `bounded` keeps a version
// from matching inside a longer number. Answers the copy and how many were replaced.
function replaceAll(bytes, from, to, { bounded = false } = {}) {
  assert.equal(from.length, to.length, `${from} and ${to} differ in length`)
  const out = Buffer.from(bytes)
  const needle = Buffer.from(from)
  const boundary = (c) => c === undefined || !(c === 0x2e || (c >= 0x30 && c <= 0x39))
  let count = 0
  for (let at = out.indexOf(needle); at !== -1; at = out.indexOf(needle, at + needle.length)) {
    if (bounded && !(boundary(out[at - 1]) && boundary(out[at + needle.length]))) continue
    out.write(to, at, 'latin1')
    count++
  }
  return { bytes: out, count }
}

let work
let currentProgram // the built program
let newerProgram // the same with the newer version
let testPublicKey // Base64 of the test's minisign public key file
let signature // Base64 of the minisign signature file of newerProgram
let olderSignature // Base64 of the signature of the running release, signed as that release
let service // the stand-in service

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-update-'))
  const pub = path.join(work, 'test.pub')
  const sec = path.join(work, 'test.key')
  await run('minisign', ['-G', '-W', '-p', pub, '-s', sec])
  testPublicKey = fs.readFileSync(pub).toString('base64')
  currentProgram = fs.readFileSync(programPath)
  const raised = replaceAll(currentProgram, currentVersion, newerVersion, { bounded: true })
  assert.ok(raised.count >= 1, 'the version is compiled into the program')
  newerProgram = raised.bytes
  const packageFile = path.join(work, 'release', 'orvela')
  fs.mkdirSync(path.dirname(packageFile))
  fs.writeFileSync(packageFile, newerProgram, { mode: 0o755 })
  await run('minisign', ['-S', '-s', sec, '-m', packageFile, '-t', `orvela ${newerVersion}`])
  signature = fs.readFileSync(`${packageFile}.minisig`).toString('base64')
  const olderFile = path.join(work, 'older', 'orvela')
  fs.mkdirSync(path.dirname(olderFile))
  fs.writeFileSync(olderFile, currentProgram, { mode: 0o755 })
  await run('minisign', ['-S', '-s', sec, '-m', olderFile, '-t', `orvela ${currentVersion}`])
  olderSignature = fs.readFileSync(`${olderFile}.minisig`).toString('base64')

  const port = await freePort()
  service = startProcess('node', [path.join(repoRoot, 'tests/service/server.mjs'), '--port', String(port)])
  service.url = `http://127.0.0.1:${port}`
  await waitUntil(async () => (await fetch(`${service.url}/pro/updates/linux-x86_64/latest.json`)).ok, {
    message: 'waiting for the stand-in service',
  })
})

after(async () => {
  await service?.stop()
  if (work) fs.rmSync(work, { recursive: true, force: true })
})

// A folder holding only the program under test, as an unpacked installation.
function programFolder(name) {
  const dir = path.join(work, name)
  fs.mkdirSync(dir)
  fs.writeFileSync(path.join(dir, 'orvela'), currentProgram, { mode: 0o755 })
  return dir
}

// A release server on loopback: the manifest naming the newer release and the signed package
// (by default the newer program and its signature).
async function releaseServer(t, { served = newerProgram, signed = signature } = {}) {
  const requests = []
  const server = http.createServer((req, res) => {
    requests.push(req.url)
    if (req.url === '/latest.json') {
      res.setHeader('Content-Type', 'application/json')
      res.end(
        JSON.stringify({
          version: newerVersion,
          notes: 'test release',
          pub_date: '2026-12-01T00:00:00Z',
          platforms: {
            'linux-x86_64': { url: `http://127.0.0.1:${server.address().port}/orvela`, signature: signed },
            'linux-aarch64': { url: `http://127.0.0.1:${server.address().port}/orvela`, signature: signed },
          },
        }),
      )
    } else if (req.url === '/orvela') {
      res.setHeader('Content-Type', 'application/octet-stream')
      res.end(served)
    } else {
      res.statusCode = 404
      res.end()
    }
  })
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve))
  t.after(() => new Promise((resolve) => server.close(resolve)))
  return { url: `http://127.0.0.1:${server.address().port}/latest.json`, requests }
}

async function start(t, binary, updateUrl) {
  const app = await launchOwned({
    binary,
    env: {
      ORVELA_UPDATE_URL: updateUrl,
      ORVELA_UPDATE_PUBKEY: testPublicKey,
      ORVELA_SERVICE_URL: service.url,
      ORVELA_INSTANCE: `update-${process.pid}-${Date.now()}`,
    },
  })
  t.after(() => app.stop())
  await waitUntil(() => app.session.execute('return typeof window.__checkForUpdates === "function"'), {
    message: 'waiting for the updater bridge',
  })
  return app
}

// The texts of the message boxes on the page.
const boxes = (session) =>
  session.execute(
    `return [...document.querySelectorAll('.el-message-box')].map((b) => b.querySelector('.el-message-box__message')?.textContent.trim() ?? '')`,
  )

async function waitForBox(session, predicate, what) {
  try {
    return await waitUntil(async () => (await boxes(session)).find(predicate), { timeout: 20000, what })
  } catch (error) {
    throw new Error(`${error.message}; the page shows ${JSON.stringify(await boxes(session).catch(() => null))}`)
  }
}

// Presses the main button of the box showing `text`.
async function confirmBox(session, text) {
  const pressed = await session.execute(
    `const box = [...document.querySelectorAll('.el-message-box')].find((b) => b.querySelector('.el-message-box__message')?.textContent.trim() === arguments[0])
     const button = box?.querySelector('.el-message-box__btns .el-button--primary')
     // Clicked after this script has answered: the last box's button ends the page at once.
     if (button) setTimeout(() => button.click(), 0)
     return Boolean(button)`,
    [text],
  )
  assert.ok(pressed, `the box "${text}" has a main button`)
}

function invoke(session, cmd, args = {}) {
  return session.executeAsync(
    `const [cmd, args, done] = arguments;
     window.__orvela.invoke(cmd, args).then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error?.message ?? error) }))`,
    [cmd, args],
  )
}

test('the stand-in service names the running release: the check ends in "当前已是最新版本"', async (t) => {
  const dir = programFolder('latest')
  const app = await start(t, path.join(dir, 'orvela'), `${service.url}/pro/updates/{{target}}-{{arch}}/latest.json`)
  await app.session.execute('window.__checkForUpdates(); return true')
  await waitForBox(app.session, (text) => text === '当前已是最新版本', 'the up-to-date box')
  assert.deepEqual(fs.readdirSync(dir), ['orvela'])
  assert.ok(fs.readFileSync(path.join(dir, 'orvela')).equals(currentProgram), 'the program file is untouched')
})

test('a newer signed release is installed beside the program and the program starts into it', async (t) => {
  const releases = await releaseServer(t)
  const dir = programFolder('writable')
  const program = path.join(dir, 'orvela')
  const app = await start(t, program, releases.url)
  assert.equal((await visibleWindowIds(titleOf(currentVersion))).length, 1)

  await app.session.execute('window.__checkForUpdates(); return true')
  const offer = `检测到新版本 ${newerVersion}，请更新后继续使用。`
  await waitForBox(app.session, (text) => text === offer, 'the offer of the newer release')
  await confirmBox(app.session, offer)
  const done = '更新已下载完成，应用将自动重启以完成更新。'
  await waitForBox(app.session, (text) => text === done, 'the installed box')
  assert.deepEqual(releases.requests, ['/latest.json', '/orvela'])
  assert.ok(fs.readFileSync(program).equals(newerProgram), 'the new program file replaced the old one')
  assert.deepEqual(fs.readdirSync(dir), ['orvela'], 'nothing else is left in the folder')
  // The program may end the page before the driver's answer arrives; the new window tells.
  await confirmBox(app.session, done).catch((error) => {
    if (!String(error.message).startsWith('POST /execute')) throw error
  })

  // The same process starts the new file: its window carries the new version, and so does its bridge.
  await waitUntil(async () => (await visibleWindowIds(titleOf(newerVersion))).length === 1, {
    timeout: 30000,
    message: 'waiting for the window of the new release',
  })
  assert.equal(app.proc.exit, undefined, 'the program keeps running as the new release')
  const session = await app.attach()
  await waitUntil(() => session.execute('return window.__orvela?.label === "main"'), {
    message: 'waiting for the bridge of the new release',
  })
  assert.deepEqual(await invoke(session, 'core:app|version'), { ok: true, value: newerVersion })
  assert.deepEqual(await visibleWindowIds(titleOf(currentVersion)), [])
})

test('a folder the program cannot write is refused with a clear text and nothing changes', async (t) => {
  const releases = await releaseServer(t)
  const dir = programFolder('read-only')
  // The folder is mounted read-only for the program alone (its own mount namespace), as a package
  // manager's installation is for a user; the wrapper execs, so the program keeps its process id.
  const wrapper = path.join(work, 'read-only-start.sh')
  fs.writeFileSync(
    wrapper,
    `#!/bin/sh\nexec unshare -m --propagation private sh -c 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && exec "$0/orvela" "$@"' '${dir}' "$@"\n`,
    { mode: 0o755 },
  )
  const app = await start(t, wrapper, releases.url)
  await app.session.execute('window.__checkForUpdates(); return true')
  const offer = `检测到新版本 ${newerVersion}，请更新后继续使用。`
  await waitForBox(app.session, (text) => text === offer, 'the offer of the newer release')
  await confirmBox(app.session, offer)
  const refusal = await waitForBox(app.session, (text) => text.startsWith('检查更新失败'), 'the refusal')
  assert.match(refusal, /不可写入/)
  assert.ok(refusal.includes(dir), `the refusal names the folder: ${refusal}`)
  assert.deepEqual(releases.requests, ['/latest.json', '/orvela'])
  assert.deepEqual(fs.readdirSync(dir), ['orvela'])
  assert.ok(fs.readFileSync(path.join(dir, 'orvela')).equals(currentProgram), 'the program file is untouched')
  assert.equal(app.proc.exit, undefined, 'the program keeps running')
  assert.equal((await visibleWindowIds(titleOf(currentVersion))).length, 1)
})

test('an older signed release under a newer manifest version is refused and nothing changes', async (t) => {
  // The manifest is not signed: it offers the newer version, but the package and its signature are
  // the running release's own, as someone replaying an old release would serve them.
  const releases = await releaseServer(t, { served: currentProgram, signed: olderSignature })
  const dir = programFolder('rollback')
  const app = await start(t, path.join(dir, 'orvela'), releases.url)
  await app.session.execute('window.__checkForUpdates(); return true')
  const offer = `检测到新版本 ${newerVersion}，请更新后继续使用。`
  await waitForBox(app.session, (text) => text === offer, 'the offer of the newer release')
  await confirmBox(app.session, offer)
  const refusal = await waitForBox(app.session, (text) => text.startsWith('检查更新失败'), 'the refusal')
  assert.ok(refusal.includes(`签名中的版本 "${currentVersion}" 与发布的版本 "${newerVersion}" 不一致`), refusal)
  assert.deepEqual(releases.requests, ['/latest.json', '/orvela'])
  assert.deepEqual(fs.readdirSync(dir), ['orvela'])
  assert.ok(fs.readFileSync(path.join(dir, 'orvela')).equals(currentProgram), 'the program file is untouched')
  assert.equal(app.proc.exit, undefined, 'the program keeps running')
})

test("a server refusing the check is told in Chinese, without the address or the client's detail", async (t) => {
  const releases = await releaseServer(t)
  const app = await start(
    t,
    path.join(programFolder('refused'), 'orvela'),
    releases.url.replace('/latest.json', '/missing.json'),
  )
  await app.session.execute('window.__checkForUpdates(); return true')
  const refusal = await waitForBox(app.session, (text) => text.startsWith('检查更新失败'), 'the refusal')
  assert.equal(refusal, '检查更新失败: 更新服务器拒绝了请求（状态码 404）')
  assert.deepEqual(releases.requests, ['/missing.json'])
})

// `make run` starts the program through scripts/run.sh, which starts the stand-in service and names
// the update address; the tray's 检查更新 (the fifth item) then runs the check against it.
test('under make run\'s start script, the tray\'s 检查更新 ends in "当前已是最新版本"', async (t) => {
  const home = fs.mkdtempSync(path.join(work, 'make-run-home-'))
  const servicePort = await freePort()
  const host = startTrayHost()
  t.after(() => host.stop())
  const app = await launchOwned({
    binary: path.join(repoRoot, 'scripts/run.sh'),
    env: {
      HOME: home,
      XDG_CONFIG_HOME: path.join(home, '.config'),
      XDG_DATA_HOME: path.join(home, '.local/share'),
      ORVELA_SERVICE_URL: '', // run.sh starts its own stand-in, as for a user
      ORVELA_SERVICE_PORT: String(servicePort),
      ORVELA_SERVICE_DATA: path.join(home, 'service.sqlite'),
      ORVELA_UPDATE_URL: '', // run.sh's default address
      ORVELA_INSTANCE: `make-run-${process.pid}-${Date.now()}`,
    },
  })
  t.after(() => app.stop())
  // run.sh's children: the stand-in (node) and the program, whose windows the tray menu belongs to.
  const programPid = await waitUntil(
    () => childPids(app.proc.pid).find((pid) => fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim() === 'orvela'),
    { message: 'waiting for the program under run.sh' },
  )
  await waitUntil(() => app.session.execute('return typeof window.__checkForUpdates === "function"'), {
    message: 'waiting for the updater bridge',
  })
  await waitUntil(
    async () => (await fetch(`http://127.0.0.1:${servicePort}/pro/updates/linux-x86_64/latest.json`)).ok,
    {
      message: "waiting for run.sh's stand-in service",
    },
  )

  await openTrayMenu(host, programPid)
  await xdotool('key', 'Home', 'Down', 'Down', 'Down', 'Down', 'Return')
  await waitUntil(async () => (await menuWindowCount(programPid)) === 0, { message: 'waiting for the menu to close' })
  await waitForBox(app.session, (text) => text === '当前已是最新版本', 'the up-to-date box')
  await app.session.screenshot('make-run-update-check')
})
