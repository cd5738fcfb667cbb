// The checks a recording passes before it is uploaded, the reading of its duration, and the
// form upload straight to the storage host the service hands out. The upload is a plain browser
// request: no session token and no service address go with it, and the credentials are never
// written to the console.

export const ACCEPTED_EXTENSIONS = Object.freeze([
  '.aac',
  '.amr',
  '.avi',
  '.flac',
  '.flv',
  '.m4a',
  '.mkv',
  '.mov',
  '.mp3',
  '.mp4',
  '.mpeg',
  '.ogg',
  '.opus',
  '.wav',
  '.webm',
  '.wma',
  '.wmv',
])
export const FORMAT_TAGS = Object.freeze([
  'MP3',
  'MP4',
  'WAV',
  'AAC',
  'FLAC',
  'AVI',
  'MOV',
  'MKV',
  'WMV',
  'OGG',
  'OPUS',
  'M4A',
  'WEBM',
])
export const MAX_BYTES = 2 * 1024 * 1024 * 1024
export const MAX_SECONDS = 12 * 60 * 60
export const DURATION_TIMEOUT_MS = 10000

export const TEXT = Object.freeze({
  badFormat: '不支持的文件格式',
  tooLarge: '文件大小不能超过2GB',
  tooLong: '文件时长不能超过12小时',
  status: '上传失败，状态码：',
  network: '上传失败，请检查网络连接',
  aborted: '上传已取消',
})

/** The lower-cased part of the name from its last "." on ("" without a dot). */
export function extensionOf(name) {
  const text = String(name ?? '').toLowerCase()
  const dot = text.lastIndexOf('.')
  return dot < 0 ? '' : text.slice(dot)
}

/** The first refusal of a chosen file by name and size, or null. */
export function checkFile({ name, size }) {
  if (!ACCEPTED_EXTENSIONS.includes(extensionOf(name))) return TEXT.badFormat
  if (Number(size) > MAX_BYTES) return TEXT.tooLarge
  return null
}

/** The refusal of a duration in seconds (0 = unknown, never refused), or null. */
export function checkDuration(seconds) {
  return Number(seconds) > MAX_SECONDS ? TEXT.tooLong : null
}

/** Whole minutes "分", remaining seconds "秒": 125 → "2分5秒". */
export function durationText(seconds) {
  const total = Math.max(0, Math.floor(Number(seconds) || 0))
  return `${Math.floor(total / 60)}分${total % 60}秒`
}

/** The duration the service is told: at least 1 (unknown counts as 1). */
export const durationForService = (seconds) => Math.max(1, Math.floor(Number(seconds) || 0))

/**
 * The duration of a media file in whole seconds, rounded up, read from its metadata in a detached
 * audio element; 0 when it cannot be read or the reading takes longer than `timeoutMs`.
 */
export function readDuration(
  file,
  { timeoutMs = DURATION_TIMEOUT_MS, createAudio = () => new Audio(), urls = globalThis.URL } = {},
) {
  return new Promise((resolve) => {
    let address = ''
    let audio = null
    let timer = null
    const finish = (seconds) => {
      clearTimeout(timer)
      if (audio) {
        audio.onloadedmetadata = null
        audio.onerror = null
        audio.removeAttribute?.('src')
      }
      if (address) urls.revokeObjectURL(address)
      resolve(Number.isFinite(seconds) && seconds > 0 ? Math.ceil(seconds) : 0)
    }
    try {
      audio = createAudio()
      audio.preload = 'metadata'
      audio.onloadedmetadata = () => finish(audio.duration)
      audio.onerror = () => finish(0)
      timer = setTimeout(() => finish(0), timeoutMs)
      address = urls.createObjectURL(file)
      audio.src = address
    } catch {
      finish(0)
    }
  })
}

/** Setting of a deployment: the host of the bucket's internal endpoint the recognition reads from. */
export const INTERNAL_STORAGE_HOST = import.meta.env?.VITE_STORAGE_INTERNAL_HOST || 'media-storage.internal'

/** The address the recognition reads the object from: "https://" + internal host + "/" + key. */
export function objectAddress(key, host = INTERNAL_STORAGE_HOST) {
  return `https://${host}/${key}`
}

/** The storage service's browser form, fields in the order it needs them. */
export function uploadForm(credentials, file) {
  const form = new FormData()
  form.append('key', credentials.key)
  form.append('policy', credentials.policy)
  form.append('OSSAccessKeyId', credentials.accessKeyId)
  form.append('success_action_status', '200')
  form.append('signature', credentials.signature)
  form.append('file', file)
  return form
}

/** Only an absolute http(s) address is posted to. */
function storageAddress(host) {
  try {
    const url = new URL(String(host))
    if (url.protocol === 'http:' || url.protocol === 'https:') return url.href
  } catch {
    /* not an address */
  }
  return null
}

/**
 * Posts the form to the credentials' host with a plain XMLHttpRequest (no client, no token).
 * `onProgress(percent)` gets whole percents when the total is known. Resolves on 200/204, rejects
 * with an Error whose message is the failure text.
 */
export function uploadToStorage(credentials, file, { onProgress, createRequest = () => new XMLHttpRequest() } = {}) {
  return new Promise((resolve, reject) => {
    const address = storageAddress(credentials?.host)
    if (!address) {
      reject(new Error(TEXT.network))
      return
    }
    const xhr = createRequest()
    xhr.open('POST', address, true)
    xhr.upload.onprogress = (event) => {
      if (event.lengthComputable && event.total > 0) onProgress?.(Math.round((event.loaded / event.total) * 100))
    }
    xhr.onload = () => {
      if (xhr.status === 200 || xhr.status === 204) resolve({ status: xhr.status })
      else reject(new Error(`${TEXT.status}${xhr.status}`))
    }
    xhr.onerror = () => reject(new Error(TEXT.network))
    xhr.onabort = () => reject(new Error(TEXT.aborted))
    xhr.send(uploadForm(credentials, file))
  })
}

/** What may be written to the console about credentials: the file name and the key, nothing secret. */
export function credentialsForLog(credentials, fileName) {
  return `文件：${fileName}，对象：${credentials?.key ?? ''}`
}

/** The text of a failed upload step: the error's message or "未知错误". */
export const failureMessage = (err) => err?.message || '未知错误'

/** The raw-text box after a failed recognition: the service's message, the error's, or "未知错误". */
export function recognitionFailureText(err) {
  return err?.response?.data?.message || err?.message || '未知错误'
}
