import { describe, expect, it } from 'vitest'
import {
  chunkCount,
  CHUNK_SIZE,
  formatFileSize,
  parseUploadError,
  pastedFileName,
  refuseFile,
  remainingTimeText,
  uploaderSettings,
} from './attachmentRules.js'

describe('upload error texts', () => {
  it.each([
    [undefined, ''],
    ['', ''],
    [{ message: '文件太大' }, '文件太大'],
    [{}, ''],
    ['{"data":null,"message":"分片不完整"}', '分片不完整'],
    ['{"data":null}', ''],
    ['  网关超时  ', '网关超时'],
    ['<html><body>502 Bad Gateway</body></html>', '上传失败，请稍后重试'],
    ['{not json', '{not json'],
  ])('%j gives %j', (response, text) => {
    expect(parseUploadError(response)).toBe(text)
  })
})

describe('sizes of the compact list', () => {
  it.each([
    [undefined, '-'],
    ['', '-'],
    ['abc', '-'],
    [-1, '-'],
    [0, '0.0 KB'],
    [512, '0.5 KB'],
    [1024 * 1023, '1023.0 KB'],
    [1024 * 1024, '1.00 MB'],
    [25000000, '23.84 MB'],
    [1024 ** 3 * 1.5, '1.50 GB'],
    ['2048', '2.0 KB'],
  ])('%j bytes read %j', (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text)
  })
})

describe('limits of a new file', () => {
  it.each([
    [{ size: 6 * 1024 * 1024, maxFileSize: 5 }, '单个附件大小不能超过 5MB'],
    [{ size: 5 * 1024 * 1024, maxFileSize: 5 }, ''],
    [{ size: 1, maxFileCount: 3, currentCount: 2, queued: 1 }, '附件数量不能超过 3 个'],
    [{ size: 1, maxFileCount: 3, currentCount: 2, queued: 0 }, ''],
    [{ size: 10 ** 10 }, ''],
  ])('%j → %j', (file, message) => {
    expect(refuseFile(file)).toBe(message)
  })
})

describe('chunks and settings', () => {
  it.each([
    [15000000, 1],
    [25000000, 2],
    [CHUNK_SIZE * 2, 2],
    [CHUNK_SIZE * 3 + 5, 3],
    [1, 1],
  ])('a file of %i bytes goes in %i chunk(s)', (size, n) => {
    expect(chunkCount(size)).toBe(n)
  })

  it('reads the record id for every chunk and the token once', () => {
    let entityId = 'a'
    const settings = uploaderSettings({ target: '/t', token: 'tok', query: () => ({ entityId }) })
    expect(settings.query()).toEqual({ entityId: 'a' })
    entityId = 'b'
    expect(settings.query()).toEqual({ entityId: 'b' })
    expect(settings).toMatchObject({
      chunkSize: 10240000,
      simultaneousUploads: 3,
      maxChunkRetries: 3,
      testChunks: false,
      headers: { 'X-Token': 'tok' },
    })
    expect(settings.generateUniqueIdentifier()).toMatch(/^[\w-]{10}-$/)
  })

  it.each([
    ['3 hours 2 minutes', '3时 2分'],
    ['1 year 5 days', '1年 5天'],
    ['10 seconds', '10秒'],
  ])('remaining time %j reads %j', (en, zh) => {
    expect(remainingTimeText(en)).toBe(zh)
  })
})

describe('pasted file names', () => {
  it.each([
    [{ name: 'image.png', type: 'image/png' }, '粘贴图片-1700000000000.png'],
    [{ name: '', type: 'image/svg+xml' }, '粘贴图片-1700000000000.svg'],
    [{ type: '' }, '粘贴图片-1700000000000.png'],
    [{ name: '报告.pdf', type: 'application/pdf' }, '报告.pdf'],
  ])('%j is named %j', (file, name) => {
    expect(pastedFileName(file, 1700000000000)).toBe(name)
  })
})
