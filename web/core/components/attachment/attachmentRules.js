// The rules of the attachment widgets that do not need a page: uploader settings, the limits a new
// file must pass, names of pasted files, upload error texts and the compact list's sizes.
import { nanoid } from 'nanoid'

/** Ten million two hundred forty thousand bytes per chunk (not 10 MiB); the last one takes the rest. */
export const CHUNK_SIZE = 10240000
export const MB = 1024 * 1024

export const STATUS_TEXT = { success: '100%', error: '失败', uploading: '上传中', paused: '暂停中', waiting: '等待中' }

const TIME_UNITS = [
  [/ years?/g, '年'],
  [/ days?/g, '天'],
  [/ hours?/g, '时'],
  [/ minutes?/g, '分'],
  [/ seconds?/g, '秒'],
]

/** The library's English remaining-time words in Chinese. */
export function remainingTimeText(text) {
  return TIME_UNITS.reduce((out, [word, zh]) => out.replace(word, zh), String(text ?? ''))
}

/**
 * Settings of the chunked transfer. `query` is read for every chunk, so a record id that changes
 * while a file is being sent reaches the later chunks; the token is read once, now.
 */
export function uploaderSettings({ target, token, query, overrides = {} }) {
  return {
    target,
    chunkSize: CHUNK_SIZE,
    forceChunkSize: false,
    simultaneousUploads: 3,
    maxChunkRetries: 3,
    chunkRetryInterval: null,
    successStatuses: [200, 201, 202],
    permanentErrors: [404, 415, 500, 501],
    testChunks: false,
    query: () => query(),
    headers: { 'X-Token': token || '' },
    generateUniqueIdentifier: () => `${nanoid(10)}-`,
    parseTimeRemaining: (_, parsed) => remainingTimeText(parsed),
    ...overrides,
  }
}

/** The number of chunks the library makes of a file of this size. */
export function chunkCount(size, chunkSize = CHUNK_SIZE) {
  return Math.max(Math.floor(size / chunkSize), 1)
}

/**
 * Whether a new file may join: '' when it may, else the message. `queued` is the number of files
 * already in the uploader.
 */
export function refuseFile({ size, maxFileSize = 0, maxFileCount = 0, currentCount = 0, queued = 0 }) {
  if (maxFileSize > 0 && size > maxFileSize * MB) return `单个附件大小不能超过 ${maxFileSize}MB`
  if (maxFileCount > 0 && currentCount + queued + 1 > maxFileCount) return `附件数量不能超过 ${maxFileCount} 个`
  return ''
}

/** A pasted file without a name, or a screenshot named "image.png", gets a name of its own. */
export function pastedFileName(file, now = Date.now()) {
  const name = file?.name
  if (name && name !== 'image.png') return name
  const ext = (String(file?.type || '').split('/')[1] || '').replace('+xml', '') || 'png'
  return `粘贴图片-${now}.${ext}`
}

/** The text shown for a chunk that failed for good. */
export function parseUploadError(response) {
  if (response === undefined || response === null || response === '') return ''
  if (typeof response === 'object') return response.message ? String(response.message) : ''
  const text = String(response).trim()
  if (text.startsWith('{')) {
    try {
      const parsed = JSON.parse(text)
      if (parsed && typeof parsed === 'object' && !Array.isArray(parsed))
        return parsed.message ? String(parsed.message) : ''
    } catch {
      // not JSON: shown as text
    }
  }
  if (text.startsWith('<')) return '上传失败，请稍后重试'
  return text
}

/** The compact list's size of a file in bytes. */
export function formatFileSize(bytes) {
  if (bytes === undefined || bytes === null || bytes === '') return '-'
  const n = Number(bytes)
  if (!Number.isFinite(n) || n < 0) return '-'
  if (n === 0) return '0.0 KB'
  const kb = n / 1024
  if (kb < 1024) return `${kb.toFixed(1)} KB`
  const mb = kb / 1024
  if (mb < 1024) return `${mb.toFixed(2)} MB`
  return `${(mb / 1024).toFixed(2)} GB`
}
