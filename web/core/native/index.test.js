import { afterEach, describe, expect, it, vi } from 'vitest'
import { downloadDir, invoke, isInShell, saveDialog, writeFile } from './index.js'

function installShell(answers = {}) {
  const calls = []
  window.__orvela = {
    invoke: vi.fn(async (command, args) => {
      calls.push([command, args])
      const answer = answers[command]
      if (answer instanceof Error) throw answer
      return answer
    }),
  }
  return calls
}

afterEach(() => {
  delete window.__orvela
})

describe('outside the shell', () => {
  it('is not in the shell and every command rejects', async () => {
    expect(isInShell()).toBe(false)
    await expect(invoke('dialog|save', {})).rejects.toThrow('not available outside the shell')
    expect(await downloadDir()).toBeNull()
  })
})

describe('inside the shell', () => {
  it.each([
    ['a chosen path', '/home/u/a.txt', '/home/u/a.txt'],
    ['a cancelled dialog (null)', null, null],
    ['a cancelled dialog (empty)', '', null],
  ])('saveDialog with %s', async (_, answer, expected) => {
    const calls = installShell({ 'dialog|save': answer })
    expect(await saveDialog({ defaultPath: '/home/u/a.txt' })).toBe(expected)
    expect(calls).toEqual([['dialog|save', { defaultPath: '/home/u/a.txt' }]])
  })

  it.each([
    ['a folder', '/home/u/Downloads', '/home/u/Downloads'],
    ['no folder', null, null],
    ['a refusal', new Error('Command core:path|resolve_directory not allowed by ACL'), null],
  ])('downloadDir with %s', async (_, answer, expected) => {
    installShell({ 'core:path|resolve_directory': answer })
    expect(await downloadDir()).toBe(expected)
  })

  it('writeFile hands the bytes to the bridge and passes a refusal on', async () => {
    const bytes = new Uint8Array([0xe4, 0xbb, 0xbb, 0])
    const calls = installShell({ 'fs|write_file': null })
    await writeFile('/home/u/a.bin', bytes)
    expect(calls).toEqual([['fs|write_file', { path: '/home/u/a.bin', contents: bytes }]])
    installShell({ 'fs|write_file': new Error('forbidden path: /etc/x') })
    await expect(writeFile('/etc/x', bytes)).rejects.toThrow('forbidden path')
  })
})
