// File downloads and text-file saving. Inside the desktop shell the file is fetched with the token
// in the query (the shell's file service writes it where the user chose); in a browser the client
// fetches it as a blob and a temporary link saves it.
import { getBackendBaseUrl } from './base-url.js'
import { redactSecrets } from './failure.js'
import { fileNameFromDisposition, folderOf, joinPath, safeFileName } from './file-name.js'
import { formEncode } from './query.js'

export const TEXT_DOWNLOADING = '正在下载…'
export const TEXT_SAVING = '正在保存文件…'

function reason(error) {
  const text = error && typeof error === 'object' && 'message' in error ? error.message : error
  return redactSecrets(String(text))
}

/** The shell's download address: the file's address, its query, then the session token. */
export function buildDownloadAddress(url, params, token) {
  let address = getBackendBaseUrl(url)
  const query = params && typeof params === 'object' ? formEncode(params) : ''
  if (query) address += `${address.includes('?') ? '&' : '?'}${query}`
  return `${address}${address.includes('?') ? '&' : '?'}X-Token=${encodeURIComponent(token ?? '')}`
}

/** Reads a response body in chunks, reporting the whole-number percentage when the length is known. */
export async function readBodyBytes(response, onProgress) {
  const total = Number(response.headers?.get?.('content-length')) || 0
  const reader = response.body?.getReader?.()
  if (!reader) return new Uint8Array(await response.arrayBuffer())
  const chunks = []
  let received = 0
  for (;;) {
    const { done, value } = await reader.read()
    if (done) break
    chunks.push(value)
    received += value.length
    if (total > 0) onProgress(Math.floor((received / total) * 100))
  }
  const bytes = new Uint8Array(received)
  let offset = 0
  for (const chunk of chunks) {
    bytes.set(chunk, offset)
    offset += chunk.length
  }
  return bytes
}

function clickLink(doc, href, name) {
  const link = doc.createElement('a')
  link.href = href
  link.download = name
  link.style.display = 'none'
  doc.body.appendChild(link)
  link.click()
  link.remove()
}

/**
 * Builds `download`, `saveTextFile` and `saveLinkedFile`. Dependencies: the client `service`, `toast(type, text)`,
 * `getToken`, the native module (`isInShell`, `saveDialog`, `writeFile`, `downloadDir`),
 * `openOverlay(text)`, and `fetch`.
 */
export function createDownloader({ service, toast, getToken, native, openOverlay, fetchFn = (...a) => fetch(...a) }) {
  // Suggested path in the downloads folder; the user's choice, or null when cancelled.
  async function chooseTarget(name) {
    const folder = await native.downloadDir()
    const suggested = folder ? joinPath(folder, name) : name
    const chosen = await native.saveDialog({ defaultPath: suggested })
    if (!chosen) return null
    if (!chosen.includes('%')) return chosen
    try {
      return joinPath(folderOf(chosen), name)
    } catch {
      return chosen
    }
  }

  async function writeUnderOverlay(target, bytes) {
    const overlay = openOverlay(TEXT_SAVING)
    try {
      await native.writeFile(target, bytes)
      toast('success', `下载完成：${target}`)
    } catch (error) {
      toast('error', `保存失败：${reason(error)}`)
    } finally {
      overlay.close()
    }
  }

  async function downloadInShell({ url, params, fileName }) {
    try {
      const response = await fetchFn(buildDownloadAddress(url, params, getToken()))
      if (!response.ok) {
        toast('error', `下载失败：${response.status} ${response.statusText}`)
        return
      }
      const name = safeFileName(fileName || fileNameFromDisposition(response.headers.get('content-disposition')))
      const target = await chooseTarget(name)
      if (!target) {
        response.body?.cancel?.().catch(() => {})
        toast('info', '已取消下载')
        return
      }
      const overlay = openOverlay(TEXT_DOWNLOADING)
      let bytes
      try {
        bytes = await readBodyBytes(response, (percent) => overlay.setText(`${TEXT_DOWNLOADING} ${percent}%`))
      } finally {
        overlay.close()
      }
      await writeUnderOverlay(target, bytes)
    } catch (error) {
      toast('error', `下载失败：${reason(error)}`)
    }
  }

  async function downloadInBrowser({ url, params, fileName }) {
    try {
      const response = await service.request({ method: 'get', url, params, responseType: 'blob' })
      const header = response.headers?.['content-disposition'] ?? response.headers?.get?.('content-disposition')
      const name = safeFileName(fileName || fileNameFromDisposition(header))
      const href = URL.createObjectURL(response.data)
      try {
        clickLink(document, href, name)
      } finally {
        URL.revokeObjectURL(href)
      }
    } catch (error) {
      // The client has already shown why the request failed (and handled a 401); only a failure
      // after the answer arrived is reported here.
      if (!error?.isAxiosError) toast('error', `下载失败：${reason(error)}`)
    }
  }

  /** Resolves when the file is saved, the user cancelled, or the failure was shown; never rejects. */
  function download(options = {}) {
    return native.isInShell() ? downloadInShell(options) : downloadInBrowser(options)
  }

  // Bytes saved as `name`: through the save dialog in the shell ('saved' once written or its
  // failure shown, 'cancelled'), through a link in a browser ('started').
  async function saveBytes(bytes, name, contentType) {
    if (native.isInShell()) {
      const target = await chooseTarget(name)
      if (!target) return 'cancelled'
      await writeUnderOverlay(target, bytes)
      return 'saved'
    }
    const href = URL.createObjectURL(new Blob([bytes], { type: contentType }))
    try {
      clickLink(document, href, name)
    } finally {
      URL.revokeObjectURL(href)
    }
    return 'started'
  }

  /** Saves text as a file: through the save dialog in the shell, through a link in a browser. */
  async function saveTextFile(text, fileName, contentType = 'text/plain;charset=utf-8') {
    try {
      await saveBytes(new TextEncoder().encode(String(text ?? '')), safeFileName(fileName), contentType)
    } catch (error) {
      toast('error', `下载失败：${reason(error)}`)
    }
  }

  /**
   * Saves the file at a plain address the service only links to (an image on another host: no
   * token, no base address) as `fileName`, the way saveTextFile saves. Answers what happened for
   * the caller to tell: 'unreachable' (no answer), 'refused' (an error status), 'failed' (shown),
   * else saveBytes' answer.
   */
  async function saveLinkedFile(url, fileName) {
    let response
    try {
      response = await fetchFn(url)
    } catch {
      return 'unreachable'
    }
    if (!response.ok) return 'refused'
    try {
      const bytes = new Uint8Array(await response.arrayBuffer())
      return await saveBytes(bytes, safeFileName(fileName), response.headers.get('content-type') || '')
    } catch (error) {
      toast('error', `下载失败：${reason(error)}`)
      return 'failed'
    }
  }

  return { download, saveTextFile, saveLinkedFile }
}
