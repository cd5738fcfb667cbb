import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { installFakeShell } from '@/core/native/testing.js'

// A fresh page load for each case: the channel answer is cached per load.
async function load() {
  vi.resetModules()
  return import('./updateCheck.js')
}

function recordingUi({ confirm = 'confirm', alertAnswers = [] } = {}) {
  const seen = []
  const overlayTexts = []
  let overlayOpen = false
  const answers = [...alertAnswers]
  return {
    seen,
    overlayTexts,
    isOverlayOpen: () => overlayOpen,
    ui: {
      async alert(message, title, options) {
        seen.push(['alert', title, message, options.confirmButtonText])
        const answer = answers.shift()
        if (answer) throw answer
        return 'confirm'
      },
      async confirm(message, title, options) {
        seen.push(['confirm', title, message, `${options.confirmButtonText}/${options.cancelButtonText}`])
        if (confirm !== 'confirm') throw confirm
        return 'confirm'
      },
      overlay(text) {
        overlayOpen = true
        overlayTexts.push(text)
        return { setText: (t) => overlayTexts.push(t), close: () => (overlayOpen = false) }
      },
    },
  }
}

const RELEASE = { updateId: 7, version: '4.2.0', currentVersion: '4.1.8', notes: '', pubDate: null }

let shell = null
beforeEach(() => {
  for (const level of ['info', 'warn', 'error']) vi.spyOn(console, level).mockImplementation(() => {})
})
afterEach(() => {
  shell?.remove()
  shell = null
  vi.restoreAllMocks()
})

function shellWith(answers, failures = {}) {
  shell = installFakeShell({ answers: { get_distribution_channel: 'msi', ...answers }, failures })
  return shell
}

describe('manualCheckForUpdates', () => {
  it('with nothing newer says so', async () => {
    shellWith({ 'updater|check': null })
    const { manualCheckForUpdates } = await load()
    const run = recordingUi()
    await manualCheckForUpdates(run.ui)
    expect(run.seen).toEqual([['alert', '检查更新', '当前已是最新版本', '确定']])
  })

  it('downloads with progress, confirms the install and relaunches', async () => {
    shellWith({
      'updater|check': RELEASE,
      'updater|download_and_install': async () => {
        for (const report of [
          { event: 'Started', data: { contentLength: 400 } },
          { event: 'Progress', data: { chunkLength: 100 } },
          { event: 'Progress', data: { chunkLength: 202 } },
          { event: 'Progress', data: { chunkLength: 98 } },
          { event: 'Finished' },
        ])
          shell.emit('updater-progress', report)
        return { updateId: 7, version: '4.2.0' }
      },
    })
    const { manualCheckForUpdates } = await load()
    const run = recordingUi()
    await manualCheckForUpdates(run.ui)
    expect(run.seen).toEqual([
      ['confirm', '发现新版本', '检测到新版本 4.2.0，请更新后继续使用。', '立即更新/稍后更新'],
      ['alert', '更新完成', '更新已下载完成，应用将自动重启以完成更新。', '确定'],
    ])
    expect(run.overlayTexts).toEqual([
      '正在下载更新，请稍候...',
      '正在下载更新... 25%',
      '正在下载更新... 76%',
      '正在下载更新... 100%',
    ])
    expect(run.isOverlayOpen()).toBe(false)
    expect(shell.commands().filter((c) => c.startsWith('updater|'))).toEqual([
      'updater|check',
      'updater|download_and_install',
      'updater|relaunch',
    ])
    expect(shell.calls('updater|download_and_install')[0].args).toEqual({ updateId: 7 })
  })

  it.each([['cancel'], ['close-and-cancel']])('a declined update (%s) ends quietly', async (answer) => {
    shellWith({ 'updater|check': RELEASE })
    const { manualCheckForUpdates } = await load()
    const run = recordingUi({ confirm: answer })
    await manualCheckForUpdates(run.ui)
    expect(run.seen.map(([kind]) => kind)).toEqual(['confirm'])
    expect(shell.commands()).not.toContain('updater|download_and_install')
    expect(console.info).toHaveBeenCalledWith('用户取消更新')
  })

  it.each([
    ['the check fails', { 'updater|check': 'network unreachable' }, '检查更新失败: network unreachable'],
    ['the check fails without a text', { 'updater|check': '' }, '检查更新失败: 未知错误'],
    [
      'the download fails',
      { 'updater|download_and_install': 'signature mismatch' },
      '检查更新失败: 下载更新失败: signature mismatch',
    ],
    ['the relaunch fails', { 'updater|relaunch': 'no staged update' }, '检查更新失败: 下载更新失败: no staged update'],
    // A server that answers with a whole page: a readable start of it, never the page.
    [
      'the check fails with a long text',
      { 'updater|check': `服务器错误${'x'.repeat(100000)}` },
      `检查更新失败: 服务器错误${'x'.repeat(155)}……`,
    ],
  ])('%s: the error box', async (_, failures, text) => {
    shellWith({ 'updater|check': RELEASE }, failures)
    const { manualCheckForUpdates } = await load()
    const run = recordingUi()
    await manualCheckForUpdates(run.ui)
    expect(run.seen.at(-1)).toEqual(['alert', '错误', text, '确定'])
    expect(run.isOverlayOpen()).toBe(false)
  })

  it('a store build goes to the store and never asks the update client', async () => {
    shellWith({ get_distribution_channel: 'msix' })
    const { manualCheckForUpdates, storePageUrl } = await load()
    const run = recordingUi()
    await manualCheckForUpdates(run.ui)
    expect(run.seen).toEqual([
      ['alert', '检查更新', '当前版本通过 Microsoft Store 安装，请前往 Microsoft Store 检查更新。', '前往商店'],
    ])
    expect(shell.calls('shell|open')).toEqual([{ command: 'shell|open', args: { url: storePageUrl() } }])
    expect(shell.commands().some((c) => c.startsWith('updater|'))).toBe(false)
  })

  it('a store build whose box is closed opens nothing', async () => {
    shellWith({ get_distribution_channel: 'msix' })
    const { manualCheckForUpdates } = await load()
    const run = recordingUi({ alertAnswers: ['cancel'] })
    await manualCheckForUpdates(run.ui)
    expect(shell.calls('shell|open')).toEqual([])
  })
})

describe('progress reports', () => {
  it.each([
    [
      'no length known',
      [
        { event: 'Started', data: { contentLength: null } },
        { event: 'Progress', data: { chunkLength: 5 } },
      ],
      [null, null],
    ],
    [
      'a broken report',
      [{ event: 'Started', data: { contentLength: 10 } }, {}, null, { event: 'Progress', data: { chunkLength: 5 } }],
      [null, null, null, 50],
    ],
  ])('%s', async (_, reports, shown) => {
    const { createProgressTracker } = await load()
    const track = createProgressTracker()
    expect(reports.map((report) => track(report))).toEqual(shown)
  })
})

describe('the updater bridge', () => {
  it('publishes the global inside the shell only, once', async () => {
    vi.resetModules()
    const outside = await import('./updaterBridge.js')
    outside.initUpdaterBridge()
    expect(window.__checkForUpdates).toBeUndefined()
    shellWith({ 'updater|check': null })
    outside.initUpdaterBridge()
    expect(typeof window.__checkForUpdates).toBe('function')
    delete window.__checkForUpdates
  })

  it('a check asked for while the last one still shows its box starts no second check', async () => {
    vi.resetModules()
    const boxes = []
    vi.doMock('./updateCheck.js', () => ({
      manualCheckForUpdates: vi.fn(() => new Promise((close) => boxes.push(close))),
    }))
    try {
      shellWith({})
      const { initUpdaterBridge } = await import('./updaterBridge.js')
      initUpdaterBridge()
      const first = window.__checkForUpdates()
      await vi.waitFor(() => expect(boxes).toHaveLength(1))
      await window.__checkForUpdates()
      await window.__checkForUpdates()
      expect(console.info).toHaveBeenCalledWith('更新检查尚未结束，已忽略')
      expect(boxes).toHaveLength(1)
      boxes[0]()
      await first
      const next = window.__checkForUpdates()
      await vi.waitFor(() => expect(boxes).toHaveLength(2))
      boxes[1]()
      await next
    } finally {
      vi.doUnmock('./updateCheck.js')
      delete window.__checkForUpdates
    }
  })
})
