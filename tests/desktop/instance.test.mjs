// Single instance on the real program: a second start hands over before it builds anything, and
// no client of the instance socket can stall the first program's main loop.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { launchOwned, mainTitle, programPath, startProcess, visibleWindowIds, waitUntil } from '../lib/desktop.mjs'

function invoke(session, cmd, args = {}) {
  return session.executeAsync(
    `const [cmd, args, done] = arguments;
     window.__orvela.invoke(cmd, args).then((value) => done({ ok: true, value }), (error) => done({ ok: false, error }))`,
    [cmd, args],
  )
}

// A runtime folder of the test's own (0700 unless `mode` says otherwise), removed afterwards.
function runtimeFolder(t, mode = 0o700) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orvela-run-'))
  fs.chmodSync(folder, mode)
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }))
  return folder
}

async function startFirst(t, env) {
  const app = await launchOwned({ env })
  t.after(() => app.stop())
  await waitUntil(() => app.session.execute('return window.__orvela?.label === "main"'), {
    message: 'waiting for the bridge',
  })
  await waitUntil(async () => (await visibleWindowIds(mainTitle)).length === 1, {
    message: 'waiting for the main window',
  })
  return app
}

// Windows mapped on the screen while it runs, as the X server reports them.
function watchMaps() {
  // Line-buffered: xev's output goes to a pipe.
  const xev = startProcess('stdbuf', ['-oL', 'xev', '-root', '-event', 'substructure'])
  return {
    xev,
    // "MapNotify event, … window <root>,\n    event <root>, window <the mapped one>, …"
    mapped: () =>
      [...xev.out.matchAll(/MapNotify event,[^\n]*\n\s+event 0x[0-9a-f]+, window (0x[0-9a-f]+)/g)].map((m) =>
        Number(m[1]),
      ),
  }
}

test('a second start shows the hidden first window and maps no window of its own', async (t) => {
  const env = { ORVELA_INSTANCE: `instance-${process.pid}-${Date.now()}`, XDG_RUNTIME_DIR: runtimeFolder(t) }
  const first = await startFirst(t, env)
  const socket = path.join(env.XDG_RUNTIME_DIR, `orvela-instance.${env.ORVELA_INSTANCE}.sock`)
  assert.equal(fs.statSync(socket).mode & 0o777, 0o600, 'the instance listens in the private runtime folder')
  const [mainId] = await visibleWindowIds(mainTitle)
  const maps = watchMaps()
  t.after(() => maps.xev.stop())
  // xev is listening once it reports the main window hidden and shown again.
  await waitUntil(
    async () => {
      await invoke(first.session, 'close_notification_window', { label: 'main' })
      await invoke(first.session, 'show_notification_window', { label: 'main' })
      return maps.mapped().includes(Number(mainId))
    },
    { message: 'waiting for xev to report a map' },
  )
  assert.deepEqual(await invoke(first.session, 'close_notification_window', { label: 'main' }), {
    ok: true,
    value: null,
  })
  await waitUntil(async () => (await visibleWindowIds(mainTitle)).length === 0, { message: 'waiting for main to hide' })
  const mapsBefore = maps.mapped().length

  const second = startProcess(programPath, [], { ...env, ORVELA_DATA_DIR: first.dataDir })
  t.after(() => second.stop())
  assert.equal(await second.exited, 0)
  await waitUntil(async () => (await visibleWindowIds(mainTitle)).length === 1, {
    message: 'waiting for the first main window again',
  })
  await waitUntil(() => maps.mapped().length > mapsBefore, { message: 'waiting for the map of the first main window' })
  assert.deepEqual([...new Set(maps.mapped())], [Number(mainId)], "only the first program's main window was mapped")
  assert.equal(first.proc.exit, undefined, 'the first start keeps running')
})

// Clients of the instance socket, in a process of their own: eleven connections, ten idle and one sending a byte a second; each closed one is reported. A
// line on stdin asks which are still connected: every connection the program has closed by then
// is counted out first, and the answer is "open <n>".
const CLIENTS = `
import os, socket, sys, time, select
socket_path = sys.argv[1]
clients = []
for i in range(11):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(socket_path)
    clients.append(s)
print("connected", len(clients), flush=True)
open_ones = set(range(11))

def count_out_closed():
    # the program never writes to a client: a readable one has been closed
    ready, _, _ = select.select([clients[i] for i in open_ones], [], [], 0)
    for s in ready:
        i = clients.index(s)
        try:
            closed = not s.recv(1)
        except ConnectionResetError:
            # dropped with bytes of ours still unread on its side: closed all the same
            closed = True
        if closed:
            open_ones.discard(i)
            print("closed", i, flush=True)

asked = [sys.stdin]
last = time.monotonic()
while open_ones:
    ready, _, _ = select.select([clients[i] for i in open_ones] + asked, [], [], 0.2)
    count_out_closed()
    if sys.stdin in ready:
        if os.read(sys.stdin.fileno(), 64):
            print("open", len(open_ones), flush=True)
        else:
            asked = []
    if 10 in open_ones and time.monotonic() - last >= 1:
        last = time.monotonic()
        try:
            clients[10].send(b"{")
        except OSError:
            pass
`

function startClients(t, socket) {
  const clients = startProcess('python3', ['-c', CLIENTS, socket])
  // asked after they ended (every one closed): the answer is 0, not a broken pipe
  clients.child.stdin.on('error', () => {})
  t.after(() => clients.stop())
  return clients
}

// How many of the clients are connected now: none once they all were closed and the script ended.
async function connectedClients(clients) {
  const answers = () => [...clients.out.matchAll(/^open (\d+)$/gm)].map((m) => Number(m[1]))
  const asked = answers().length
  if (clients.exit === undefined) clients.child.stdin.write('?\n')
  return waitUntil(
    () => (answers().length > asked ? { n: answers().at(-1) } : clients.exit !== undefined && { n: 0 }),
    { message: 'waiting for the clients to count themselves' },
  ).then(({ n }) => n)
}

// The program takes each client with a deadline of two seconds (kHandOverDeadlineMs) and drops it
// then. A main loop that waited on a client would answer the page only after dropping that client,
// so a call answered while all eleven are still connected shows that nothing waited on them. On a
// busy machine one call may take longer than the deadline: that round shows nothing either way,
// and a fresh set of clients is tried.
const ROUNDS = 5

test('idle and trickling clients of the instance socket neither stall the program nor stay connected', async (t) => {
  const instance = `stall-${process.pid}-${Date.now()}`
  // A runtime folder others may enter is passed over for the program's own folder in the temporary
  // folder.
  const open = runtimeFolder(t, 0o755)
  const first = await startFirst(t, { ORVELA_INSTANCE: instance, XDG_RUNTIME_DIR: open })
  const own = path.join(os.tmpdir(), `orvela-${process.getuid()}`)
  assert.equal(fs.statSync(own).mode & 0o777, 0o700)
  assert.deepEqual(
    fs.readdirSync(open).filter((file) => file.startsWith('orvela-instance.')),
    [],
  )
  const socket = path.join(own, `orvela-instance.${instance}.sock`)
  // A program ended by a signal leaves its lock and socket behind (the next start replaces them).
  t.after(() =>
    ['lock', 'sock'].forEach((ext) => fs.rmSync(path.join(own, `orvela-instance.${instance}.${ext}`), { force: true })),
  )
  let clients
  for (let round = 1; !clients; round++) {
    const candidate = startClients(t, socket)
    await waitUntil(() => candidate.out.includes('connected 11'), { message: 'waiting for eleven connected clients' })
    assert.deepEqual(await invoke(first.session, 'get_distribution_channel'), { ok: true, value: 'msi' })
    const connected = await connectedClients(candidate)
    if (connected === 11) {
      clients = candidate
    } else {
      assert.ok(round < ROUNDS, `in ${ROUNDS} rounds no call was answered while the eleven clients were connected`)
      await candidate.stop()
    }
  }

  // Each is dropped by the program at its deadline, the trickling one too.
  await waitUntil(() => (clients.out.match(/^closed \d+$/gm) || []).length === 11, {
    message: 'waiting for the program to drop every client',
  })
  assert.equal(await clients.exited, 0)
  assert.deepEqual(await invoke(first.session, 'get_distribution_channel'), { ok: true, value: 'msi' })
})
