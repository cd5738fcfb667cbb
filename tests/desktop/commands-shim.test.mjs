// The injected page bridge, run in a bare script context with a fake message channel: what the
// page application sees of invoke, listen, emit, alert, confirm and external links.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { readFileSync } from 'node:fs'
import vm from 'node:vm'

const source = readFileSync(new URL('../../src/lib/bridge/shim/bridge.js', import.meta.url), 'utf8')

const FRAME_KEY = 'k3y-of-this-frame'

// A window whose channel answers like the shell: `answer(message)` returns the reply object.
function loadShim({ label = 'main', answer = () => ({ ok: true, value: null }), readyState = 'complete' } = {}) {
  const sent = []
  const bodyListeners = []
  const domListeners = []
  const window = {
    webkit: {
      messageHandlers: {
        orvela: {
          postMessage(text) {
            const { frame, ...message } = JSON.parse(text)
            // Every message proves it comes from the top frame the shell injected into.
            if (frame !== FRAME_KEY) throw new Error(`message without the frame key: ${text}`)
            if (message.cmd === '__window_label') return Promise.resolve({ ok: true, value: label })
            sent.push(message)
            return Promise.resolve(JSON.stringify(answer(message)))
          },
        },
      },
    },
    document: {
      readyState,
      body: { addEventListener: (type, fn) => bodyListeners.push({ type, fn }) },
      addEventListener: (type, fn) => domListeners.push({ type, fn }),
    },
    console: { error() {} },
  }
  window.window = window
  const context = vm.createContext(window)
  const run = (code) => vm.runInContext(code, context)
  const script = source
    .replace('__ORVELA_HANDLER__', JSON.stringify('orvela'))
    .replace('__ORVELA_FRAME_KEY__', JSON.stringify(FRAME_KEY))
  vm.runInContext(script, context)
  const click = (target) => {
    let prevented = false
    for (const l of bodyListeners)
      if (l.type === 'click')
        l.fn({
          target,
          preventDefault: () => {
            prevented = true
          },
        })
    return prevented
  }
  return { window, sent, click, domListeners, bodyListeners, run }
}

const settle = () => new Promise((resolve) => setImmediate(resolve))

test('invoke resolves with the value and rejects with the error text', async () => {
  const { window, sent } = loadShim({
    answer: (m) =>
      m.cmd === 'get_distribution_channel'
        ? { ok: true, value: 'msi' }
        : { ok: false, error: `Command ${m.cmd} not allowed by ACL` },
  })
  assert.equal(await window.__orvela.invoke('get_distribution_channel'), 'msi')
  await assert.rejects(
    window.__orvela.invoke('core:window|show', { label: 'main' }),
    (e) => e === 'Command core:window|show not allowed by ACL',
  )
  assert.deepEqual(sent[0], { cmd: 'get_distribution_channel', args: {} })
  assert.deepEqual(sent[1], { cmd: 'core:window|show', args: { label: 'main' } })
  await assert.rejects(window.__orvela.invoke(5), (e) => typeof e === 'string')
})

test('byte arrays travel as arrays of numbers', async () => {
  const { window, sent, run } = loadShim()
  const bytes = run('new Uint8Array([0, 127, 255])')
  await window.__orvela.invoke('fs|write_file', { path: '/tmp/x', contents: bytes })
  await window.__orvela.invoke('fs|write_file', { path: '/tmp/y', contents: bytes.buffer })
  assert.deepEqual(sent[0].args.contents, [0, 127, 255])
  assert.deepEqual(sent[1].args.contents, [0, 127, 255])
})

test('the bridge object is frozen, cannot be replaced and learns its window label', async () => {
  const { window, run } = loadShim({ label: 'notification-success-1765694280' })
  await settle()
  assert.equal(window.__orvela.label, 'notification-success-1765694280')
  assert.equal(window.__orvela.__emit, window.__orvela._dispatch)
  assert.ok(Object.isFrozen(window.__orvela))
  const before = window.__orvela
  run('window.__orvela = {}; delete window.__orvela;')
  assert.throws(() => run('"use strict"; window.__orvela = {};'))
  assert.equal(window.__orvela, before)
})

test('listen subscribes through the event module and delivers dispatched events', async () => {
  let nextId = 7
  const { window, sent } = loadShim({
    answer: (m) => (m.cmd === 'core:event|listen' ? { ok: true, value: nextId++ } : { ok: true, value: null }),
  })
  const seen = []
  const unlisten = await window.__orvela.listen('navigate-to', (e) => seen.push(e))
  window.__orvela._dispatch('navigate-to', '/tool/tomatoClock')
  window.__orvela._dispatch('tray-action', 'start')
  assert.deepEqual(JSON.parse(JSON.stringify(seen)), [{ event: 'navigate-to', id: 7, payload: '/tool/tomatoClock' }])
  await unlisten()
  window.__orvela._dispatch('navigate-to', '/again')
  assert.equal(seen.length, 1)
  assert.deepEqual(
    sent.map((m) => m.cmd),
    ['core:event|listen', 'core:event|unlisten'],
  )
  assert.deepEqual(sent[1].args, { event: 'navigate-to', id: 7 })
})

test('a refused subscription rejects and registers nothing', async () => {
  const { window } = loadShim({
    label: 'notification-reminder-1',
    answer: (m) => ({ ok: false, error: `Command ${m.cmd} not allowed by ACL` }),
  })
  const seen = []
  await assert.rejects(
    window.__orvela.listen('tray-action', (e) => seen.push(e)),
    (e) => e === 'Command core:event|listen not allowed by ACL',
  )
  window.__orvela._dispatch('tray-action', 'start')
  assert.deepEqual(seen, [])
})

test('a throwing handler does not stop the others', async () => {
  let id = 1
  const { window } = loadShim({ answer: () => ({ ok: true, value: id++ }) })
  const seen = []
  await window.__orvela.listen('tray-action', () => {
    throw new Error('boom')
  })
  await window.__orvela.listen('tray-action', (e) => seen.push(e.payload))
  window.__orvela._dispatch('tray-action', 'end')
  assert.deepEqual(seen, ['end'])
})

test('emit sends the event and its payload', async () => {
  const { window, sent } = loadShim()
  await window.__orvela.emit('desktop-config-changed')
  await window.__orvela.emit('x', { a: 1 })
  assert.deepEqual(sent, [
    { cmd: 'core:event|emit', args: { event: 'desktop-config-changed', payload: null } },
    { cmd: 'core:event|emit', args: { event: 'x', payload: { a: 1 } } },
  ])
})

test('alert does not wait; confirm answers the promise of the confirm command', async () => {
  const { window, sent } = loadShim({
    answer: (m) =>
      m.cmd === 'dialog|confirm'
        ? { ok: false, error: 'Command dialog|confirm not allowed by ACL' }
        : { ok: true, value: null },
  })
  assert.equal(window.alert(42), undefined)
  const answer = window.confirm('确定?')
  assert.equal(typeof answer.then, 'function')
  await assert.rejects(answer, (e) => e === 'Command dialog|confirm not allowed by ACL')
  await settle()
  assert.deepEqual(sent, [
    { cmd: 'dialog|message', args: { message: '42' } },
    { cmd: 'dialog|confirm', args: { message: '确定?' } },
  ])
})

test('links for a new window open with the default handler; others are left to the page', async () => {
  const cases = [
    { href: 'https://orvela.example/help', target: '_blank', opened: true },
    { href: 'mailto:a@example.org', target: '_blank', opened: true },
    { href: 'https://orvela.example/help', target: '', opened: false },
    { href: 'javascript:alert(1)', target: '_blank', opened: false },
    { href: 'orvela://app/index.html#/x', target: '_blank', opened: false },
    { href: '', target: '_blank', opened: false },
  ]
  for (const c of cases) {
    const { sent, click } = loadShim()
    const link = { nodeType: 1, tagName: 'A', href: c.href, target: c.target, parentNode: null }
    const span = { nodeType: 1, tagName: 'SPAN', parentNode: link }
    const text = { nodeType: 3, parentNode: span }
    const prevented = click(text)
    await settle()
    assert.equal(prevented, c.opened, c.href)
    assert.deepEqual(sent, c.opened ? [{ cmd: 'shell|open', args: { url: c.href } }] : [], c.href)
  }
})

test('the link listener waits for the document to become interactive', () => {
  const { domListeners, bodyListeners } = loadShim({ readyState: 'loading' })
  assert.equal(bodyListeners.length, 0)
  const ready = domListeners.find((l) => l.type === 'DOMContentLoaded')
  ready.fn()
  assert.equal(bodyListeners.filter((l) => l.type === 'click').length, 1)
})
