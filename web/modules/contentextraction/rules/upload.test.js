import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import {
  ACCEPTED_EXTENSIONS,
  MAX_BYTES,
  checkDuration,
  checkFile,
  credentialsForLog,
  durationForService,
  durationText,
  extensionOf,
  objectAddress,
  readDuration,
  recognitionFailureText,
  uploadForm,
  uploadToStorage,
} from './upload.js'

describe('file checks', () => {
  it('17 extensions are accepted', () => {
    expect(ACCEPTED_EXTENSIONS).toHaveLength(17)
  })
  it.each([
    ['talk.MP3', 10, null],
    ['talk.mp3', 10, null],
    ['meeting.final.wav', 10, null],
    ['clip.webm', 10, null],
    ['talk.txt', 10, '不支持的文件格式'],
    ['note.txt', 10, '不支持的文件格式'],
    ['talk', 10, '不支持的文件格式'],
    ['mp3', 10, '不支持的文件格式'],
    ['talk.mp3.exe', 10, '不支持的文件格式'],
    ['big.mp4', MAX_BYTES, null],
    ['big.mp4', MAX_BYTES + 1, '文件大小不能超过2GB'],
    ['big.txt', MAX_BYTES + 1, '不支持的文件格式'], // the format is checked first
  ])('%s of %s bytes → %s', (name, size, refusal) => {
    expect(checkFile({ name, size })).toBe(refusal)
  })
  it.each([
    ['a.MP4', '.mp4'],
    ['x.tar.gz', '.gz'],
    ['none', ''],
    [undefined, ''],
  ])('extension of %s is "%s"', (name, ext) => {
    expect(extensionOf(name)).toBe(ext)
  })
  it.each([
    [43200, null],
    [43201, '文件时长不能超过12小时'],
    [0, null],
  ])('a duration of %s s → %s', (seconds, refusal) => {
    expect(checkDuration(seconds)).toBe(refusal)
  })
  it.each([
    [125, '2分5秒'],
    [59, '0分59秒'],
    [3600, '60分0秒'],
  ])('%s s is written %s', (seconds, text) => {
    expect(durationText(seconds)).toBe(text)
  })
  it.each([
    [0, 1],
    [undefined, 1],
    [7, 7],
  ])('the service is told %s s as %s', (seconds, told) => {
    expect(durationForService(seconds)).toBe(told)
  })
})

describe('reading the duration', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  const urls = () => ({ createObjectURL: vi.fn(() => 'blob:x'), revokeObjectURL: vi.fn() })
  const fakeAudio = () => ({ removeAttribute: vi.fn() })

  it('rounds the metadata duration up and releases the object address', async () => {
    const audio = fakeAudio()
    const u = urls()
    const reading = readDuration(new Blob(['x']), { createAudio: () => audio, urls: u })
    audio.duration = 1.02
    audio.onloadedmetadata()
    expect(await reading).toBe(2)
    expect(u.revokeObjectURL).toHaveBeenCalledWith('blob:x')
  })

  it.each([
    ['an unreadable file', (audio) => audio.onerror()],
    [
      'an endless stream',
      (audio) => {
        audio.duration = Infinity
        audio.onloadedmetadata()
      },
    ],
  ])('%s counts as 0', async (_, happen) => {
    const audio = fakeAudio()
    const reading = readDuration(new Blob(['x']), { createAudio: () => audio, urls: urls() })
    happen(audio)
    expect(await reading).toBe(0)
  })

  it('a reading that never ends gives 0 after the time-out', async () => {
    const reading = readDuration(new Blob(['x']), { createAudio: fakeAudio, urls: urls(), timeoutMs: 10000 })
    await vi.advanceTimersByTimeAsync(9999)
    let settled = false
    reading.then(() => (settled = true))
    await Promise.resolve()
    expect(settled).toBe(false)
    await vi.advanceTimersByTimeAsync(1)
    expect(await reading).toBe(0)
  })
})

const CREDENTIALS = {
  host: 'http://127.0.0.1:9000/bucket',
  key: 'uploads/2025/talk.wav',
  policy: 'cG9saWN5',
  accessKeyId: 'AKID-secret-ish',
  signature: 'c2lnbmF0dXJl',
  fileUrl: 'http://127.0.0.1:9000/bucket/uploads/2025/talk.wav',
  bucket: 'bucket',
}

// An XMLHttpRequest stand-in that records what was sent and lets the test finish it.
function fakeRequest() {
  const xhr = {
    upload: {},
    headers: {},
    open: vi.fn((method, url) => Object.assign(xhr, { method, url })),
    setRequestHeader: vi.fn((k, v) => (xhr.headers[k] = v)),
    send: vi.fn((body) => (xhr.body = body)),
  }
  return xhr
}

describe('the form upload to storage', () => {
  it('posts the fields in the storage service order, to the host, without any header', async () => {
    const xhr = fakeRequest()
    const file = new File(['RIFF'], 'talk.wav')
    const done = uploadToStorage(CREDENTIALS, file, { createRequest: () => xhr })
    expect(xhr.method).toBe('POST')
    expect(xhr.url).toBe(CREDENTIALS.host)
    expect(xhr.setRequestHeader).not.toHaveBeenCalled()
    expect([...xhr.body.keys()]).toEqual([
      'key',
      'policy',
      'OSSAccessKeyId',
      'success_action_status',
      'signature',
      'file',
    ])
    expect(xhr.body.get('OSSAccessKeyId')).toBe('AKID-secret-ish')
    expect(xhr.body.get('success_action_status')).toBe('200')
    xhr.status = 204
    xhr.onload()
    await expect(done).resolves.toEqual({ status: 204 })
  })

  it('reports whole percents when the total is known', () => {
    const xhr = fakeRequest()
    const seen = []
    uploadToStorage(CREDENTIALS, new File(['x'], 'a.wav'), {
      createRequest: () => xhr,
      onProgress: (p) => seen.push(p),
    })
    xhr.upload.onprogress({ lengthComputable: true, loaded: 1, total: 3 })
    xhr.upload.onprogress({ lengthComputable: false, loaded: 2, total: 0 })
    xhr.upload.onprogress({ lengthComputable: true, loaded: 3, total: 3 })
    expect(seen).toEqual([33, 100])
  })

  it.each([
    [
      'a 403',
      (xhr) => {
        xhr.status = 403
        xhr.onload()
      },
      '上传失败，状态码：403',
    ],
    [
      'a 500',
      (xhr) => {
        xhr.status = 500
        xhr.onload()
      },
      '上传失败，状态码：500',
    ],
    ['a network error', (xhr) => xhr.onerror(), '上传失败，请检查网络连接'],
    ['an abort', (xhr) => xhr.onabort(), '上传已取消'],
  ])('%s fails with its text', async (_, happen, text) => {
    const xhr = fakeRequest()
    const done = uploadToStorage(CREDENTIALS, new File(['x'], 'a.wav'), { createRequest: () => xhr })
    happen(xhr)
    await expect(done).rejects.toThrow(text)
  })

  it.each([['javascript:alert(1)'], ['/relative/path'], [undefined]])('a host %s is never posted to', async (host) => {
    const xhr = fakeRequest()
    await expect(
      uploadToStorage({ ...CREDENTIALS, host }, new File(['x'], 'a.wav'), { createRequest: () => xhr }),
    ).rejects.toThrow('上传失败，请检查网络连接')
    expect(xhr.open).not.toHaveBeenCalled()
  })

  it('the form holds the file itself', () => {
    const file = new File(['abc'], 'a.wav')
    expect(uploadForm(CREDENTIALS, file).get('file').name).toBe('a.wav')
  })
})

describe('addresses and texts', () => {
  it('recognition reads the object from the internal host, not the readable address', () => {
    expect(objectAddress('uploads/a.wav', 'storage.internal')).toBe('https://storage.internal/uploads/a.wav')
  })
  it('the console gets the file name and key only', () => {
    const logged = credentialsForLog(CREDENTIALS, 'talk.wav')
    expect(logged).toContain('talk.wav')
    expect(logged).toContain('uploads/2025/talk.wav')
    for (const secret of [CREDENTIALS.policy, CREDENTIALS.accessKeyId, CREDENTIALS.signature])
      expect(logged).not.toContain(secret)
  })
  it.each([
    [{ response: { data: { message: '识别服务繁忙' } }, message: 'Request failed' }, '识别服务繁忙'],
    [{ message: 'timeout of 300000ms exceeded' }, 'timeout of 300000ms exceeded'],
    [undefined, '未知错误'],
  ])('a failed recognition shows %j as %s', (err, text) => {
    expect(recognitionFailureText(err)).toBe(text)
  })
})
