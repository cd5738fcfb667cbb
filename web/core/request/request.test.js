import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createService } from './client.js'
import { createRequest } from './facade.js'
import { buildGetQuery } from './query.js'
import { getBackendBaseUrl } from './base-url.js'
import { createSessionExpiry, onSessionExpired } from './session.js'
import { createFakeTransport } from './testing/fake-transport.js'
import { clearAppCache, CLEAR_REASON } from '@/core/stores/clear-app-cache.js'

function setup({ answer, token = 'tok-1', desktop = false, onUnauthorized = vi.fn() } = {}) {
  const transport = createFakeTransport(answer)
  const toast = vi.fn()
  const service = createService({
    getToken: () => token,
    isDesktop: () => desktop,
    toast,
    onUnauthorized,
    adapter: transport.adapter,
  })
  const request = createRequest(service, { toast, download: vi.fn(), saveText: vi.fn() })
  return { request, service, toast, onUnauthorized, sent: transport.sent }
}

const ok =
  (message = '', data = null) =>
  () => ({ status: 200, data: { data, message } })

afterEach(() => {
  delete window.__ORVELA_SERVICE_URL__
  vi.useRealTimers()
})

describe('sending', () => {
  it('a request leaves in the call that makes it, with its headers and address as the service wants them', async () => {
    const { request, sent } = setup({ answer: ok('', { records: [] }) })
    const answered = request.get({ url: '/system/param/page', params: { pageNum: 1 } })
    // no promise step before the request is on its way: a page made in the same task waits for
    // nothing
    expect(sent).toHaveLength(1)
    expect(sent[0].path).toBe('/pro/system/param/page')
    expect(sent[0].search).toBe('?pageNum=1')
    expect(sent[0].headers['X-Token']).toBe('tok-1')
    await answered
    // a failure while preparing it is a refused request, not one sent without its session
    const broken = createService({
      getToken: () => {
        throw new Error('store gone')
      },
      isDesktop: () => false,
      toast: vi.fn(),
      adapter: createFakeTransport(ok()).adapter,
    })
    const log = vi.spyOn(console, 'error').mockImplementation(() => {})
    await expect(broken.get('/x')).rejects.toThrow('store gone')
    expect(log).toHaveBeenCalledWith('请求拦截器错误:', expect.any(Error))
    log.mockRestore()
  })

  it('answers that come while a page is being opened wait for the frame that shows it, failures too', async () => {
    let frame = null
    let framePassed = () => {}
    const toast = vi.fn()
    const service = createService({
      getToken: () => 'tok-1',
      isDesktop: () => false,
      toast,
      holdAnswer: () => frame,
      adapter: createFakeTransport((sent) => (sent.path.endsWith('/bad') ? { status: 500, data: {} } : ok('', 7)()))
        .adapter,
    })
    frame = new Promise((resolve) => (framePassed = resolve))
    const heard = []
    service.get('/good').then((a) => heard.push(a.data.data))
    service.get('/bad').catch(() => heard.push('failed'))
    await new Promise((resolve) => setTimeout(resolve, 20))
    expect(heard).toEqual([])
    expect(toast).not.toHaveBeenCalled()
    framePassed()
    await vi.waitFor(() => expect(heard.sort()).toEqual([7, 'failed']))
    expect(toast).toHaveBeenCalledTimes(1)
    // with no page being opened an answer is handled as it comes
    frame = null
    expect((await service.get('/good')).data.data).toBe(7)
  })
})

describe('the frame that shows a page', () => {
  it('is waited for from the end of a navigation to the report after the next frame, and never while hidden', async () => {
    const { notePageOpening, pageShown } = await import('@/core/helpers/pageShown.js')
    const drawn = []
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        constructor(report) {
          this.report = report
        }
        observe() {
          drawn.push(() => this.report([]))
        }
        disconnect() {}
      },
    )
    expect(pageShown()).toBeNull()
    notePageOpening()
    const shown = pageShown()
    let passed = false
    shown.then(() => (passed = true))
    await new Promise((resolve) => setTimeout(resolve, 20))
    expect(passed).toBe(false)
    drawn.shift()()
    await shown
    expect(pageShown()).toBeNull()
    const visibility = vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden')
    notePageOpening()
    expect(pageShown()).toBeNull()
    visibility.mockRestore()
    vi.unstubAllGlobals()
  })

  it('is waited for a second at most when no frame comes (a window its system stopped drawing)', async () => {
    const { notePageOpening, pageShown } = await import('@/core/helpers/pageShown.js')
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        observe() {}
        disconnect() {}
      },
    )
    notePageOpening()
    const started = performance.now()
    await pageShown()
    expect(performance.now() - started).toBeGreaterThanOrEqual(990)
    expect(pageShown()).toBeNull()
    vi.unstubAllGlobals()
  })
})

describe('addresses', () => {
  it.each([
    ['/system/user/', '/pro/system/user/'],
    ['system//user///page', '/pro/system/user/page'],
    ['', '/pro'],
    ['/system/dictionaryType/getItem?code=a//b', '/pro/system/dictionaryType/getItem?code=a//b'],
  ])('getBackendBaseUrl(%j) ends in %j under the configured host', (path, tail) => {
    window.__ORVELA_SERVICE_URL__ = 'http://127.0.0.1:9999///'
    expect(getBackendBaseUrl(path)).toBe(`http://127.0.0.1:9999${tail}`)
  })

  it.each([
    ['javascript:alert(1)', 'a host that is not http(s) is ignored'],
    ['', 'an empty setting is ignored'],
  ])('falls back to the page origin: %s (%s)', (value) => {
    window.__ORVELA_SERVICE_URL__ = value
    expect(getBackendBaseUrl('/x')).toBe(`${window.location.origin}/pro/x`)
  })

  it.each([
    [{ a: 1, b: null, c: 'x y' }, '?a=1&c=x%20y'],
    [{ a: null, b: undefined }, ''],
    [{ ids: [1, 2, 3], q: 'a&b=c' }, '?ids=1%2C2%2C3&q=a%26b%3Dc'],
    [{ empty: '' }, '?empty='],
    [undefined, ''],
  ])('buildGetQuery(%j) is %j', (params, expected) => {
    expect(buildGetQuery(params)).toBe(expected)
  })

  it('a GET carries its parameters in the address and the service gets them exactly', async () => {
    const { request, sent } = setup({ answer: ok() })
    await request.get({ url: '/a/b', params: { a: 1, b: null, c: 'x y' } })
    await request.get({ url: '/a/b', params: { only: null } })
    expect(sent[0].url).toMatch(/\/pro\/a\/b\?a=1&c=x%20y$/)
    expect(sent[1].url).toMatch(/\/pro\/a\/b$/)
  })

  it('a PUT passes its parameters to the query string and its data as JSON', async () => {
    const { request, sent } = setup({ answer: ok() })
    await request.put({ url: '/t/1/changeStatus', params: { status: 'COMPLETED' }, data: { x: 1 } })
    expect(sent[0]).toMatchObject({
      method: 'PUT',
      path: '/pro/t/1/changeStatus',
      query: { status: 'COMPLETED' },
      body: { x: 1 },
    })
    expect(sent[0].headers['Content-Type']).toBe('application/json')
  })

  it('a form-encoded POST sends a form body', async () => {
    const { request, sent } = setup({ answer: ok() })
    await request.post({ url: '/f', data: { a: 'x y', b: 2 }, headersType: 'application/x-www-form-urlencoded' })
    expect(sent[0].body).toBe('a=x+y&b=2')
  })
})

describe('headers', () => {
  it.each([
    ['with a token in a browser', 'tok-9', false, 'tok-9', 'WEB'],
    ['without a token', '', false, undefined, 'WEB'],
    ['inside the shell', 'tok-9', true, 'tok-9', 'DESKTOP'],
  ])('%s', async (_, token, desktop, xToken, platform) => {
    const { request, sent } = setup({ answer: ok(), token, desktop })
    await request.get({ url: '/x' })
    expect(sent[0].headers['X-Token']).toBe(xToken)
    expect(sent[0].headers['X-Platform']).toBe(platform)
  })
})

describe('failures', () => {
  const longText = '错'.repeat(500)
  const html = '<!doctype html><html><head><title>502 Bad Gateway</title></head><body><h1>x</h1></body></html>'
  const htmlNoTitle =
    '<html><body><h1>Oops</h1><p>see /pro/system/user/login?username=a&password=hunter2</p></body></html>'
  it.each([
    [
      '400 with a message',
      { status: 400, data: { data: null, message: '名称不能为空' } },
      'error',
      '名称不能为空',
      true,
    ],
    ['500 with a message', { status: 500, data: { message: '数据库异常' } }, 'error', '数据库异常', false],
    ['500 plain text', { status: 500, data: 'boom' }, 'error', 'boom', false],
    ['500 long text is shortened', { status: 500, data: longText }, 'error', `${'错'.repeat(200)}…`, false],
    [
      '500 HTML page shows its title',
      { status: 500, data: html, headers: { 'content-type': 'text/html' } },
      'error',
      '502 Bad Gateway',
      false,
    ],
    [
      '500 HTML page never shows a password from the address',
      { status: 500, data: htmlNoTitle },
      'error',
      'Oops see /pro/system/user/login?username=a&password=***',
      false,
    ],
    ['400 with neither', { status: 400, data: { data: null } }, 'error', '请求远程服务器失败', false],
    ['400 with an empty body', { status: 400, data: '' }, 'error', '请求远程服务器失败', false],
    ['401', { status: 401, data: { message: 'x' } }, 'warning', '未登录或会话超时，请重新登录', false],
    ['403', { status: 403 }, 'error', '您没有权限访问此资源', false],
    ['404', { status: 404, data: 'Not Found' }, 'error', '未找到服务，请确认', false],
    ['405', { status: 405 }, 'error', '请求的方法不支持，请确认', false],
    ['502', { status: 502, data: { message: 'ignored' } }, 'error', '服务器错误，请稍后重试', false],
    [
      "409 says the service's reason (a write over a record changed elsewhere)",
      { status: 409, data: { data: { content: '别处' }, message: '已在别处修改' } },
      'error',
      '已在别处修改',
      true,
    ],
    ['409 without a message', { status: 409, data: { data: null } }, 'error', '请求远程服务器失败', false],
    ['a network failure', 'network', 'error', '请求远程服务器失败', false],
    ['a time-out', 'timeout', 'error', '请求远程服务器失败', false],
  ])('%s shows one toast and rejects with the response attached', async (_, answer, type, text, reason) => {
    const { request, toast, onUnauthorized } = setup({ answer: () => answer })
    const error = await request.post({ url: '/x', data: {} }).catch((e) => e)
    expect(error).toBeInstanceOf(Error)
    expect(error.message).toBeTruthy()
    if (typeof answer === 'object') {
      expect(error.response.status).toBe(answer.status)
      expect(error.response.data).toBe(answer.data)
    }
    // only a refusal that says why is the service's reason (said in place of the page's own text)
    expect(toast.mock.calls).toEqual([reason ? [type, text, { reason }] : [type, text]])
    expect(onUnauthorized).toHaveBeenCalledTimes(answer?.status === 401 ? 1 : 0)
  })

  it('the rejected error keeps no password or token for a caller to log', async () => {
    const { request } = setup({ answer: () => ({ status: 400, data: { message: '用户名或密码错误' } }) })
    const error = await request
      .post({
        url: '/system/user/login',
        params: { username: 'ann', password: 'p&w' },
        data: { username: 'ann', password: 'p&w' },
      })
      .catch((e) => e)
    const logged = JSON.stringify({ config: error.config, json: error.toJSON() })
    expect(logged).not.toContain('p&w')
    expect(logged).not.toContain('tok-1')
    expect(error.config.params).toEqual({ username: 'ann', password: '***' })
    expect(error.response.status).toBe(400)
  })

  it('a blob request that fails reads the service message out of the blob', async () => {
    const blob = new Blob([JSON.stringify({ message: '文件不存在' })], { type: 'application/json' })
    const { service, toast } = setup({ answer: () => ({ status: 400, data: blob }) })
    await service.request({ url: '/f', method: 'get', responseType: 'blob' }).catch(() => {})
    expect(toast.mock.calls).toEqual([['error', '文件不存在', { reason: true }]])
  })
})

// the service's message after a change, which the page's own text of the action replaces
const SERVICE = { fromService: true }

describe('success and silent toasts', () => {
  it.each([
    ['PUT shows the message', 'put', {}, 'saved', [['info', 'saved', SERVICE]]],
    ['POST shows the message', 'post', {}, 'added', [['info', 'added', SERVICE]]],
    ['DELETE shows the message', 'delete', {}, 'gone', [['info', 'gone', SERVICE]]],
    ['upload shows the message', 'upload', {}, 'up', [['info', 'up', SERVICE]]],
    ['GET stays quiet', 'get', {}, 'loaded', []],
    ['GET with showInfo true shows it', 'get', { params: { showInfo: true } }, 'loaded', [['info', 'loaded', SERVICE]]],
    ['PUT with showInfo false stays quiet', 'put', { params: { showInfo: false } }, 'saved', []],
    ['PUT with the showInfo option false stays quiet', 'put', { showInfo: false }, 'saved', []],
    ['an empty message shows nothing', 'put', {}, '', []],
    ['silent PUT shows nothing', 'put', { silent: true }, 'saved', []],
  ])('%s', async (_, method, options, message, toasts) => {
    const { request, toast, sent } = setup({ answer: ok(message) })
    const envelope = await request[method]({ url: '/x', ...options })
    expect(envelope).toEqual({ data: null, message })
    expect(toast.mock.calls).toEqual(toasts)
    if (options.params && 'showInfo' in options.params)
      expect(sent[0].query.showInfo).toBe(String(options.params.showInfo))
    if ('showInfo' in options) expect(sent[0].query.showInfo).toBeUndefined()
  })

  it('a silent request that fails shows nothing and still rejects', async () => {
    const { request, toast, onUnauthorized } = setup({ answer: () => ({ status: 401 }) })
    await expect(request.get({ url: '/x', silent: true })).rejects.toThrow()
    expect(toast).not.toHaveBeenCalled()
    expect(onUnauthorized).not.toHaveBeenCalled()
  })

  it('upload sends multipart form data', async () => {
    const { request, sent } = setup({ answer: ok() })
    const form = new FormData()
    form.append('file', new Blob(['x']), 'a.txt')
    await request.upload({ url: '/u', data: form })
    expect(sent[0].method).toBe('POST')
    expect(sent[0].body).toBeInstanceOf(FormData)
  })
})

describe('an expired session', () => {
  beforeEach(() => {
    localStorage.clear()
    vi.useFakeTimers()
  })

  function seed() {
    localStorage.setItem('CorvinbaseToken', '"tok"')
    localStorage.setItem('CorvinbaseUser', '{}')
    localStorage.setItem('lang', '"en"')
    localStorage.setItem('TAVIK_ONBOARDING_V1', '{}')
    localStorage.setItem('dn_draft:alice:2026-12-14', '{"content":"unsaved"}')
    localStorage.setItem('dn_prev:alice:2026-12-13', '{"content":"before"}')
    localStorage.setItem('active_timer_state', '{"kind":"timer"}')
  }
  // the same clearing the application wires to a 401
  const clearAll = () => clearAppCache({ reason: CLEAR_REASON.SESSION_EXPIRED })

  it('clears the cache but keeps drafts and the running timer, then reloads after 2 s', async () => {
    seed()
    const reload = vi.fn()
    const closed = vi.fn()
    const off = onSessionExpired(closed)
    const expire = createSessionExpiry({ clearCache: clearAll, reload })
    const { request, toast } = setup({ answer: () => ({ status: 401 }), onUnauthorized: expire })
    await expect(request.get({ url: '/x' })).rejects.toThrow()
    expect(toast.mock.calls).toEqual([['warning', '未登录或会话超时，请重新登录']])
    expect(Object.keys(localStorage).sort()).toEqual([
      'TAVIK_ONBOARDING_V1',
      'active_timer_state',
      'dn_draft:alice:2026-12-14',
      'dn_prev:alice:2026-12-13',
    ])
    expect(localStorage.getItem('dn_draft:alice:2026-12-14')).toBe('{"content":"unsaved"}')
    expect(closed).toHaveBeenCalledTimes(1)
    vi.advanceTimersByTime(1999)
    expect(reload).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(reload).toHaveBeenCalledTimes(1)
    off()
  })

  it('two 401 answers at once each toast and schedule a reload', async () => {
    seed()
    const reload = vi.fn()
    const expire = createSessionExpiry({ clearCache: clearAll, reload })
    const { request, toast } = setup({ answer: () => ({ status: 401 }), onUnauthorized: expire })
    await Promise.allSettled([request.get({ url: '/a' }), request.put({ url: '/b' })])
    expect(toast).toHaveBeenCalledTimes(2)
    expect(localStorage.getItem('CorvinbaseToken')).toBeNull()
    vi.advanceTimersByTime(2000)
    expect(reload).toHaveBeenCalledTimes(2)
  })
})

describe('answers that are not the service envelope', () => {
  it.each([
    [
      'an HTML page',
      {
        status: 200,
        data: '<!doctype html><html><body>portal</body></html>',
        headers: { 'content-type': 'text/html' },
      },
    ],
    ['a cut-off JSON body', { status: 200, data: '{"data": {"records": [' }],
    ['an empty body', { status: 200, data: '' }],
    ['a bare list', { status: 200, data: [1, 2] }],
  ])('%s with 2xx is a failure with a message', async (_, answer) => {
    const { request, toast } = setup({ answer: () => answer })
    await expect(request.post({ url: '/system/user/login', params: { password: 'pw' } })).rejects.toThrow(
      '服务器返回的数据无法识别',
    )
    expect(toast).toHaveBeenCalledWith('error', '服务器返回的数据无法识别，请稍后重试')
  })

  it('an envelope with only a message, a silent request and a blob pass as before', async () => {
    const { request, toast } = setup({ answer: () => ({ status: 200, data: { message: '已保存' } }) })
    await expect(request.put({ url: '/x' })).resolves.toEqual({ message: '已保存' })
    const quiet = setup({ answer: () => ({ status: 200, data: 'not json' }) })
    await expect(quiet.request.get({ url: '/x', silent: true })).rejects.toThrow()
    expect(quiet.toast).not.toHaveBeenCalled()
    const blob = setup({ answer: () => ({ status: 200, data: 'raw file bytes' }) })
    await expect(blob.request.get({ url: '/f', responseType: 'blob' })).resolves.toBe('raw file bytes')
    expect(toast).toHaveBeenCalledWith('info', '已保存', SERVICE)
  })
})
