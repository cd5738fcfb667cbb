import { afterEach, describe, expect, it, vi } from 'vitest'
import {
  checkForUpdate,
  downloadAndInstallUpdate,
  downloadDir,
  errorText,
  invoke,
  isInShell,
  isPopupWindow,
  listen,
  openUrl,
  saveDialog,
  windowLabel,
  writeFile,
} from './index.js'
import { installFakeShell } from './testing.js'

let shell = null
function withShell(options) {
  shell = installFakeShell(options)
  return shell
}

afterEach(() => {
  shell?.remove()
  shell = null
  window.location.hash = ''
})

describe('outside the shell', () => {
  it('is not in the shell, not a pop-up, and every command and event rejects', async () => {
    expect(isInShell()).toBe(false)
    expect(isPopupWindow()).toBe(false)
    expect(windowLabel()).toBeNull()
    await expect(invoke('dialog|save', {})).rejects.toThrow('not available outside the shell')
    await expect(listen('tray-action', () => {})).rejects.toThrow('not available outside the shell')
    expect(await downloadDir()).toBeNull()
  })
})

describe('inside the shell', () => {
  it.each([
    ['a chosen path', '/home/u/a.txt', '/home/u/a.txt'],
    ['a cancelled dialog (null)', null, null],
    ['a cancelled dialog (empty)', '', null],
  ])('saveDialog with %s sends the flat keys the shell reads', async (_, answer, expected) => {
    withShell({ answers: { 'dialog|save': answer } })
    expect(await saveDialog({ defaultPath: '/home/u/a.txt', title: '保存' })).toBe(expected)
    expect(shell.calls('dialog|save')).toEqual([
      { command: 'dialog|save', args: { defaultPath: '/home/u/a.txt', title: '保存' } },
    ])
  })

  it.each([
    ['a folder', '/home/u/Downloads', '/home/u/Downloads'],
    ['no folder', null, null],
    ['a refusal', 'Command core:path|resolve_directory not allowed by ACL', null],
  ])('downloadDir with %s', async (_, answer, expected) => {
    const fake = withShell()
    if (typeof answer === 'string' && answer.startsWith('Command')) fake.fail('core:path|resolve_directory', answer)
    else fake.answer('core:path|resolve_directory', answer)
    expect(await downloadDir()).toBe(expected)
  })

  it('writeFile sends bytes as byte values and texts as they are, and passes a refusal on', async () => {
    withShell()
    const bytes = new Uint8Array(70000).map((_, i) => i % 256)
    await writeFile('/home/u/a.bin', bytes)
    await writeFile('/home/u/a.txt', '第一行')
    const [binary, text] = shell.calls('fs|write_file')
    expect(binary.args.path).toBe('/home/u/a.bin')
    expect(Uint8Array.from(binary.args.contents)).toEqual(bytes)
    expect(text.args).toEqual({ path: '/home/u/a.txt', contents: '第一行' })
    shell.fail('fs|write_file', 'forbidden path: /etc/x')
    await expect(writeFile('/etc/x', bytes)).rejects.toBe('forbidden path: /etc/x')
  })

  it('listen hands the handler the payload and answers a working unlisten', async () => {
    withShell()
    const seen = []
    const unlisten = await listen('tray-action', (payload) => seen.push(payload))
    shell.emit('tray-action', 'start')
    await unlisten()
    shell.emit('tray-action', 'end')
    expect(seen).toEqual(['start'])
  })

  it('listen rejects with the shell refusal in a pop-up window', async () => {
    withShell({ refuseEvents: true, label: 'notification-reminder-1765700000' })
    await expect(listen('navigate-to', () => {})).rejects.toBe('Command core:event|listen not allowed by ACL')
  })

  it.each([
    ['main', '', false],
    ['notification-reminder-1765700000', '', true],
    [null, '#/notification?title=a', true],
    [null, '#/notificationx', false],
    [null, '#/tool/tomatoClock', false],
  ])('label %j at %j is a pop-up: %j', (label, hash, expected) => {
    withShell({ label })
    window.location.hash = hash
    expect(isPopupWindow()).toBe(expected)
  })

  it.each([
    ['https://example.com/a?b=1', true],
    ['http://example.com', true],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['ms-windows-store://pdp', false],
    ['', false],
  ])('openUrl(%j) reaches the shell: %j', async (url, reaches) => {
    withShell()
    const result = openUrl(url)
    if (reaches) await result
    else await expect(result).rejects.toThrow('only http and https')
    expect(shell.calls('shell|open').length > 0).toBe(reaches)
  })

  it('checkForUpdate answers null or the release', async () => {
    withShell({ answers: { 'updater|check': null } })
    expect(await checkForUpdate()).toBeNull()
    shell.answer('updater|check', { updateId: 3, version: '4.2.0' })
    expect(await checkForUpdate()).toEqual({ updateId: 3, version: '4.2.0' })
  })

  it('downloadAndInstallUpdate reports progress only while it runs', async () => {
    let finish
    withShell({
      answers: { 'updater|download_and_install': () => new Promise((resolve) => (finish = resolve)) },
    })
    const events = []
    const done = downloadAndInstallUpdate(3, (event) => events.push(event))
    await vi.waitFor(() => expect(finish).toBeTypeOf('function'))
    expect(shell.listenerCount('updater-progress')).toBe(1)
    shell.emit('updater-progress', { event: 'Started', data: { contentLength: 10 } })
    finish({ updateId: 3 })
    await done
    shell.emit('updater-progress', { event: 'Progress', data: { chunkLength: 5 } })
    expect(events).toEqual([{ event: 'Started', data: { contentLength: 10 } }])
    expect(shell.calls('updater|download_and_install')[0].args).toEqual({ updateId: 3 })
  })
})

describe('errorText', () => {
  it.each([
    ['a shell string', 'boom', 'boom'],
    ['an Error', new Error('bad'), 'bad'],
    ['an empty Error', new Error(''), 'Error'],
    ['nothing', undefined, ''],
    ['a number', 3, '3'],
  ])('%s', (_, error, text) => {
    expect(errorText(error)).toBe(text)
  })
})
