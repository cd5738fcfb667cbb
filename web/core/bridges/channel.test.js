import { afterEach, describe, expect, it, vi } from 'vitest'
import { installFakeShell } from '@/core/native/testing.js'

async function load() {
  vi.resetModules()
  return import('./channel.js')
}

let shell = null
afterEach(() => {
  shell?.remove()
  shell = null
  vi.restoreAllMocks()
})

describe('distribution channel', () => {
  it.each([
    ['a store package', 'msix', null, 'msix', true],
    ['an installer', 'msi', null, 'msi', false],
    ['an odd answer', 'appimage', null, 'msi', false],
    ['a refused query', null, 'Command get_distribution_channel not found', 'msi', false],
  ])('%s answers %s', async (_, answer, failure, channel, store) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    shell = installFakeShell({ answers: { get_distribution_channel: answer } })
    if (failure) shell.fail('get_distribution_channel', failure)
    const { getChannel, getCachedChannel, isStoreBuild } = await load()
    expect(getCachedChannel()).toBeNull()
    expect(await getChannel()).toBe(channel)
    expect(await isStoreBuild()).toBe(store)
    expect(getCachedChannel()).toBe(channel)
    if (failure) expect(console.warn).toHaveBeenCalledWith('获取分发渠道失败，默认按 msi 处理:', failure)
  })

  it('is asked once per page load', async () => {
    shell = installFakeShell({ answers: { get_distribution_channel: 'msix' } })
    const { getChannel } = await load()
    await getChannel()
    shell.answer('get_distribution_channel', 'msi')
    expect(await getChannel()).toBe('msix')
    expect(shell.calls('get_distribution_channel')).toHaveLength(1)
  })

  it('is "web" outside the shell', async () => {
    const { getChannel } = await load()
    expect(await getChannel()).toBe('web')
  })
})

describe('openExternalUrl', () => {
  it.each([
    ['https://example.com/x', true, true],
    ['  http://example.com  ', true, true],
    ['javascript:alert(1)', false, false],
    ['file:///etc/passwd', false, false],
    ['', false, false],
  ])('%j inside the shell opens: %j', async (url, opened, reachesShell) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    shell = installFakeShell()
    const { openExternalUrl } = await import('./externalUrl.js')
    expect(await openExternalUrl(url)).toBe(opened)
    expect(shell.calls('shell|open').length === 1).toBe(reachesShell)
  })

  it.each([
    ['https://example.com/x', 1],
    ['javascript:alert(1)', 0],
  ])('%j in a browser opens %i new tab(s)', async (url, tabs) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    const open = vi.spyOn(window, 'open').mockImplementation(() => null)
    const { openExternalUrl } = await import('./externalUrl.js')
    await openExternalUrl(url)
    expect(open).toHaveBeenCalledTimes(tabs)
    if (tabs) expect(open).toHaveBeenCalledWith(url, '_blank', 'noopener,noreferrer')
  })
})
