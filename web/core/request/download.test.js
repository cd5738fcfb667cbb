import { afterEach, describe, expect, it, vi } from 'vitest'
import { createDownloader, buildDownloadAddress } from './download.js'
import { fileNameFromDisposition, safeFileName, joinPath, folderOf, FILE_NAME_BYTES } from './file-name.js'
import { createService } from './client.js'
import { createFakeTransport } from './testing/fake-transport.js'

afterEach(() => {
  delete window.__ORVELA_SERVICE_URL__
})

describe('file names', () => {
  it.each([
    ["attachment; filename*=UTF-8''%E4%BB%BB%E5%8A%A1.xlsx", '任务.xlsx'],
    ["attachment; filename*=UTF-8''%E4%BB%BB%ZZ.xlsx", '%E4%BB%BB%ZZ.xlsx'],
    ['attachment; filename="report 1.csv"', 'report 1.csv'],
    ['attachment; filename=plain.txt', 'plain.txt'],
    ['attachment; filename="%E6%97%A5+%E5%BF%97.txt"', '日 志.txt'],
    ['attachment; filename="50%off.txt"', '50%off.txt'],
    ['inline', null],
    ['', null],
    [null, null],
  ])('content-disposition %j names %j', (header, name) => {
    expect(fileNameFromDisposition(header)).toBe(name)
  })

  it.each([
    ['../../.bashrc', '.bashrc'],
    ['/etc/passwd', 'passwd'],
    ['..\\..\\win.ini', 'win.ini'],
    ['a/b/../c.txt', 'c.txt'],
    ['..', 'download'],
    ['.', 'download'],
    ['', 'download'],
    [null, 'download'],
    ['con:tr?l*.txt', 'con_tr_l_.txt'],
    ['line\nbreak.txt', 'linebreak.txt'],
    ['任务20261214093000.xlsx', '任务20261214093000.xlsx'],
    ['照片\u202egnp.exe', '照片gnp.exe'],
    ['\u200e左\u200f右\u2066隔\u2069离\u061c.txt', '左右隔离.txt'],
  ])('safeFileName(%j) is %j', (name, expected) => {
    expect(safeFileName(name)).toBe(expected)
  })

  it.each([
    ['5,004 characters keep their extension', `${'a'.repeat(5000)}.txt`, `${'a'.repeat(251)}.txt`],
    ['three-byte characters are counted in bytes', `${'任'.repeat(100)}.xlsx`, `${'任'.repeat(83)}.xlsx`],
    ['a name is never cut inside a character', '😀'.repeat(70), '😀'.repeat(63)],
    ['a tail that long is no extension', `${'b'.repeat(300)}.${'c'.repeat(40)}`, 'b'.repeat(255)],
    ['a long name with folders', `../../${'d'.repeat(400)}.pdf`, `${'d'.repeat(251)}.pdf`],
  ])('safeFileName bounds a name to %s', (_, name, expected) => {
    expect(safeFileName(name)).toBe(expected)
    expect(new TextEncoder().encode(expected).length).toBeLessThanOrEqual(FILE_NAME_BYTES)
  })

  it.each([
    ['/home/u/Downloads', 'a.txt', '/home/u/Downloads/a.txt'],
    ['/home/u/Downloads/', 'a.txt', '/home/u/Downloads/a.txt'],
    ['C:\\Users\\u\\Downloads', 'a.txt', 'C:\\Users\\u\\Downloads\\a.txt'],
  ])('joinPath(%j, %j)', (folder, name, expected) => {
    expect(joinPath(folder, name)).toBe(expected)
    expect(folderOf(expected)).toBe(folder.replace(/[/\\]$/, ''))
  })
})

describe('download address in the shell', () => {
  it.each([
    ['/support/attachment/7/download', undefined, 'tok+/=', '/pro/support/attachment/7/download?X-Token=tok%2B%2F%3D'],
    ['/task/exportExcel', { status: 'A B', x: null }, 't', '/pro/task/exportExcel?status=A+B&X-Token=t'],
    ['/c/downloadVideo', {}, 't', '/pro/c/downloadVideo?X-Token=t'],
  ])('%s with %j', (url, params, token, tail) => {
    window.__ORVELA_SERVICE_URL__ = 'http://127.0.0.1:1'
    expect(buildDownloadAddress(url, params, token)).toBe(`http://127.0.0.1:1${tail}`)
  })
})

function streamOf(chunks) {
  return new ReadableStream({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(new TextEncoder().encode(chunk))
      controller.close()
    },
  })
}

function fakeShell({ chosen = '/home/u/Downloads/x', folder = '/home/u/Downloads', writeError } = {}) {
  return {
    isInShell: () => true,
    downloadDir: vi.fn(async () => folder),
    saveDialog: vi.fn(async () => chosen),
    writeFile: vi.fn(async () => {
      if (writeError) throw writeError
    }),
  }
}

function overlays() {
  const texts = []
  const closed = []
  return {
    texts,
    closed,
    open: (text) => {
      texts.push(text)
      const index = texts.length - 1
      return { setText: (next) => texts.push(next), close: () => closed.push(index) }
    },
  }
}

function shellDownloader({ response, native = fakeShell() }) {
  const toast = vi.fn()
  const overlay = overlays()
  const fetchFn = vi.fn(async () => response)
  const { download, saveTextFile, saveLinkedFile } = createDownloader({
    service: null,
    toast,
    getToken: () => 'secret-token',
    native,
    openOverlay: overlay.open,
    fetchFn,
  })
  return { download, saveTextFile, saveLinkedFile, toast, overlay, fetchFn, native }
}

describe('download inside the shell', () => {
  it('suggests the decoded name in the downloads folder, streams with a percentage and writes the bytes', async () => {
    const response = new Response(streamOf(['ab', 'cd']), {
      headers: { 'content-disposition': "attachment; filename*=UTF-8''%E4%BB%BB%E5%8A%A1.txt", 'content-length': '4' },
    })
    const { download, toast, overlay, native, fetchFn } = shellDownloader({ response })
    await download({ url: '/f', params: { a: 1 } })
    expect(fetchFn.mock.calls[0][0]).toMatch(/\/pro\/f\?a=1&X-Token=secret-token$/)
    expect(native.saveDialog).toHaveBeenCalledWith({ defaultPath: '/home/u/Downloads/任务.txt' })
    expect(overlay.texts).toEqual(['正在下载…', '正在下载… 50%', '正在下载… 100%', '正在保存文件…'])
    expect(overlay.closed).toHaveLength(2)
    const [path, bytes] = native.writeFile.mock.calls[0]
    expect(path).toBe('/home/u/Downloads/x')
    expect(new TextDecoder().decode(bytes)).toBe('abcd')
    expect(toast.mock.calls).toEqual([['success', '下载完成：/home/u/Downloads/x']])
  })

  it('without a length shows the plain text until the end', async () => {
    const response = new Response(streamOf(['a', 'b', 'c']))
    const { download, overlay } = shellDownloader({ response })
    await download({ url: '/f', fileName: 'n.txt' })
    expect(overlay.texts).toEqual(['正在下载…', '正在保存文件…'])
  })

  it.each([
    [
      'a chosen path with "%" becomes its folder plus the suggested name',
      '/home/u/my%20dir/x%41.txt',
      'a.txt',
      '/home/u/my%20dir/a.txt',
    ],
    ['a plain chosen path is kept', '/tmp/other.txt', 'a.txt', '/tmp/other.txt'],
    [
      'a hostile caller name stays inside the chosen folder',
      '/home/u/d/%x',
      '../../../etc/cron.d/job',
      '/home/u/d/job',
    ],
  ])('%s', async (_, chosen, fileName, written) => {
    const native = fakeShell({ chosen })
    const { download } = shellDownloader({ response: new Response('x'), native })
    await download({ url: '/f', fileName })
    expect(native.writeFile.mock.calls[0][0]).toBe(written)
  })

  it('a hostile name from the service is suggested as a bare file name', async () => {
    const response = new Response('x', { headers: { 'content-disposition': 'attachment; filename="../../.profile"' } })
    const native = fakeShell()
    const { download } = shellDownloader({ response, native })
    await download({ url: '/f' })
    expect(native.saveDialog).toHaveBeenCalledWith({ defaultPath: '/home/u/Downloads/.profile' })
  })

  it('without a downloads folder the bare name is suggested', async () => {
    const native = fakeShell({ folder: null })
    const { download } = shellDownloader({ response: new Response('x'), native })
    await download({ url: '/f' })
    expect(native.saveDialog).toHaveBeenCalledWith({ defaultPath: 'download' })
  })

  it.each([
    [
      'a cancelled dialog',
      { native: fakeShell({ chosen: null }), response: new Response('x') },
      [['info', '已取消下载']],
      0,
    ],
    [
      'a failed answer',
      { response: new Response('no', { status: 401, statusText: 'Unauthorized' }) },
      [['error', '下载失败：401 Unauthorized']],
      0,
    ],
    [
      'a refused write',
      { native: fakeShell({ writeError: new Error('forbidden path: /x') }), response: new Response('x') },
      [['error', '保存失败：forbidden path: /x']],
      1,
    ],
    [
      'a write refused with a bare text',
      { native: fakeShell({ writeError: 'denied' }), response: new Response('x') },
      [['error', '保存失败：denied']],
      1,
    ],
  ])('%s shows its toast and never rejects', async (_, setupArgs, toasts, writes) => {
    const { download, toast, native } = shellDownloader(setupArgs)
    await expect(download({ url: '/f' })).resolves.toBeUndefined()
    expect(toast.mock.calls).toEqual(toasts)
    expect(native.writeFile).toHaveBeenCalledTimes(writes)
  })

  it('a stream that breaks off shows the failure without the token-bearing address', async () => {
    const broken = new ReadableStream({
      pull(controller) {
        controller.error(new Error('connection reset while reading ?X-Token=secret-token'))
      },
    })
    const { download, toast, overlay, native } = shellDownloader({ response: new Response(broken) })
    await download({ url: '/f' })
    expect(toast.mock.calls).toEqual([['error', '下载失败：connection reset while reading ?X-Token=***']])
    expect(overlay.closed).toHaveLength(1)
    expect(native.writeFile).not.toHaveBeenCalled()
  })

  it('saveTextFile writes UTF-8 text at the chosen path and is quiet when cancelled', async () => {
    const native = fakeShell({ chosen: '/home/u/Downloads/复盘.md' })
    const { saveTextFile, toast } = shellDownloader({ response: null, native })
    await saveTextFile('# 标题', '复盘.md', 'text/markdown')
    expect(new TextDecoder().decode(native.writeFile.mock.calls[0][1])).toBe('# 标题')
    expect(toast.mock.calls).toEqual([['success', '下载完成：/home/u/Downloads/复盘.md']])
    native.saveDialog.mockResolvedValueOnce(null)
    await saveTextFile('x', 'y.md')
    expect(toast).toHaveBeenCalledTimes(1)
  })
})

describe('a file the service only links to', () => {
  const image = () => new Response(new Uint8Array([137, 80, 78, 71]), { headers: { 'content-type': 'image/png' } })

  it('is fetched at its own address, without the token, and written where the user chose in the shell', async () => {
    const native = fakeShell({ chosen: '/home/u/Downloads/qr.png' })
    const { saveLinkedFile, fetchFn, toast } = shellDownloader({ response: image(), native })
    await expect(saveLinkedFile('https://img.example/qr.png', '../qr.png')).resolves.toBe('saved')
    expect(fetchFn).toHaveBeenCalledWith('https://img.example/qr.png')
    expect(native.saveDialog).toHaveBeenCalledWith({ defaultPath: '/home/u/Downloads/qr.png' })
    expect([...native.writeFile.mock.calls[0][1]]).toEqual([137, 80, 78, 71])
    expect(toast.mock.calls).toEqual([['success', '下载完成：/home/u/Downloads/qr.png']])
  })

  it.each([
    ['no answer', () => Promise.reject(new TypeError('Failed to fetch')), 'unreachable'],
    ['an error status', async () => new Response('', { status: 404 }), 'refused'],
  ])('%s is answered for the caller to tell, with nothing written', async (_, answer, outcome) => {
    const native = fakeShell({ chosen: '/home/u/Downloads/qr.png' })
    const { saveLinkedFile, fetchFn, toast } = shellDownloader({ response: null, native })
    fetchFn.mockImplementation(answer)
    await expect(saveLinkedFile('https://img.example/qr.png', 'qr.png')).resolves.toBe(outcome)
    expect(native.saveDialog).not.toHaveBeenCalled()
    expect(toast).not.toHaveBeenCalled()
  })

  it('in a browser is saved through a link with its own type', async () => {
    const saved = []
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function () {
      saved.push(this.download)
    })
    const created = vi.spyOn(URL, 'createObjectURL')
    const { saveLinkedFile } = createDownloader({
      service: null,
      toast: vi.fn(),
      getToken: () => '',
      native: { isInShell: () => false },
      openOverlay: overlays().open,
      fetchFn: async () => image(),
    })
    await expect(saveLinkedFile('https://img.example/qr.png', 'qr.png')).resolves.toBe('started')
    expect(saved).toEqual(['qr.png'])
    expect(created.mock.calls.at(-1)[0].type).toBe('image/png')
    click.mockRestore()
  })
})

describe('download in a browser', () => {
  function browserDownloader(answer) {
    const transport = createFakeTransport(answer)
    const toast = vi.fn()
    const onUnauthorized = vi.fn()
    const service = createService({
      getToken: () => 'tok',
      isDesktop: () => false,
      toast,
      onUnauthorized,
      adapter: transport.adapter,
    })
    const native = { isInShell: () => false }
    const { download } = createDownloader({
      service,
      toast,
      getToken: () => 'tok',
      native,
      openOverlay: overlays().open,
    })
    return { download, toast, onUnauthorized, sent: transport.sent }
  }

  it('fetches a blob with the token in the header and clicks a link with the name from the header', async () => {
    const clicked = []
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function () {
      clicked.push(this.download)
    })
    const revoke = vi.spyOn(URL, 'revokeObjectURL')
    const { download, sent } = browserDownloader(() => ({
      status: 200,
      data: new Blob(['x']),
      headers: { 'content-disposition': 'attachment; filename="../a/b.xlsx"' },
    }))
    await download({ url: '/f', params: { q: 1 } })
    expect(sent[0]).toMatchObject({ method: 'GET', path: '/pro/f', query: { q: '1' }, responseType: 'blob' })
    expect(sent[0].headers['X-Token']).toBe('tok')
    expect(clicked).toEqual(['b.xlsx'])
    expect(revoke).toHaveBeenCalled()
    click.mockRestore()
  })

  it('saveTextFile saves a blob of the given type under a bare file name', async () => {
    const saved = []
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function () {
      saved.push(this.download)
    })
    const created = vi.spyOn(URL, 'createObjectURL')
    const native = { isInShell: () => false }
    const { saveTextFile } = createDownloader({
      service: null,
      toast: vi.fn(),
      getToken: () => '',
      native,
      openOverlay: overlays().open,
    })
    await saveTextFile('# 周复盘', '../复盘/2026-W50.md', 'text/markdown;charset=utf-8')
    expect(saved).toEqual(['2026-W50.md'])
    const blob = created.mock.calls.at(-1)[0]
    expect(blob.type).toBe('text/markdown;charset=utf-8')
    expect(await blob.text()).toBe('# 周复盘')
    click.mockRestore()
  })

  it('a 401 during the download shows the session toast, not a second one', async () => {
    const { download, toast, onUnauthorized } = browserDownloader(() => ({ status: 401, data: new Blob(['{}']) }))
    await expect(download({ url: '/f' })).resolves.toBeUndefined()
    expect(toast.mock.calls).toEqual([['warning', '未登录或会话超时，请重新登录']])
    expect(onUnauthorized).toHaveBeenCalledTimes(1)
  })
})
