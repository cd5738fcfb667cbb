// Single instance on the real program: a second start hands over before it builds anything, and
// no client of the instance socket can stall the first program's main loop.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { launchOwned, mainTitle, programPath, startProcess, visibleWindowIds, waitUntil } from '../lib/desktop.mjs'

function invoke(session, cmd, args = {}) {
  return session.executeAsync(
    `const [cmd, args, done] = arguments;
     window.__orvela.invoke(cmd, args).then((value) => done({ ok: true, value }), (error) => done({ ok: false, error }))`,
    [cmd, args],
  )
}

async function startFirst(t, instance) {
  const app = await launchOwned({ env: { ORVELA_INSTANCE: instance } })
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
  const instance = `instance-${process.pid}-${Date.now()}`
  const first = await startFirst(t, instance)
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

  const second = startProcess(programPath, [], { ORVELA_INSTANCE: instance, ORVELA_DATA_DIR: first.dataDir })
  t.after(() => second.stop())
  assert.equal(await second.exited, 0)
  await waitUntil(async () => (await visibleWindowIds(mainTitle)).length === 1, {
    message: 'waiting for the first main window again',
  })
  await waitUntil(() => maps.mapped().length > mapsBefore, { message: 'waiting for the map of the first main window' })
  assert.deepEqual([...new Set(maps.mapped())], [Number(mainId)], "only the first program's main window was mapped")
  assert.equal(first.proc.exit, undefined, 'the first start keeps running')
})

// Clients of the abstract instance socket (Node cannot reach an abstract name of exact length):
// eleven connections, ten idle and one sending a byte a second; each closed one is reported.
const CLIENTS = `
import socket, sys, time, select
name = sys.argv[1]
clients = []
for i in range(11):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect("\\0" + name)
    clients.append(s)
print("connected", len(clients), flush=True)
open_ones = set(range(11))
last = time.monotonic()
while open_ones:
    ready, _, _ = select.select([clients[i] for i in open_ones], [], [], 0.2)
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
    if 10 in open_ones and time.monotonic() - last >= 1:
        last = time.monotonic()
        try:
            clients[10].send(b"{")
        except OSError:
            pass
`

test('idle and trickling clients of the instance socket neither stall the program nor stay connected', async (t) => {
  const instance = `stall-${process.pid}-${Date.now()}`
  const first = await startFirst(t, instance)
  const clients = startProcess('python3', ['-c', CLIENTS, `orvela-instance.${instance}.${process.getuid()}`])
  t.after(() => clients.stop())
  await waitUntil(() => clients.out.includes('connected 11'), { message: 'waiting for eleven connected clients' })

  // A bridge call answers while all of them hang on.
  const started = Date.now()
  assert.deepEqual(await invoke(first.session, 'get_distribution_channel'), { ok: true, value: 'msi' })
  assert.ok(Date.now() - started < 1000, `the call took ${Date.now() - started} ms`)

  // Each is dropped by the program at its deadline, the trickling one too.
  await waitUntil(() => (clients.out.match(/^closed \d+$/gm) || []).length === 11, {
    message: 'waiting for the program to drop every client',
    timeout: 10000,
  })
  assert.equal(await clients.exited, 0)
  assert.deepEqual(await invoke(first.session, 'get_distribution_channel'), { ok: true, value: 'msi' })
})
