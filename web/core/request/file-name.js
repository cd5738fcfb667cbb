// File names and paths of downloads. A name comes from the service (content-disposition) or the
// caller; either way it is reduced to a bare file name, so "../" or a folder in it can never move
// the file out of the folder the user chose.

/** The name in a content-disposition header, or null when there is none. */
export function fileNameFromDisposition(header) {
  if (typeof header !== 'string' || header === '') return null
  const extended = /filename\*\s*=\s*UTF-8''([^;]+)/i.exec(header)
  if (extended) {
    const raw = extended[1].trim()
    try {
      return decodeURIComponent(raw)
    } catch {
      return raw
    }
  }
  const plain = /filename\s*=\s*(?:"([^"]*)"|([^;]+))/i.exec(header)
  if (!plain) return null
  const raw = (plain[1] ?? plain[2] ?? '').trim()
  if (raw.includes('%')) {
    try {
      return decodeURIComponent(raw.replace(/\+/g, ' '))
    } catch {
      return raw
    }
  }
  return raw
}

export const FALLBACK_FILE_NAME = 'download'
// Bytes of one name a file system takes (NAME_MAX).
export const FILE_NAME_BYTES = 255
// A tail after the last dot longer than this is part of the name, not an extension.
const EXTENSION_CHARS = 16
// Left-to-right and right-to-left marks, embeddings, overrides and isolates, the Arabic letter mark:
// they make a name read otherwise than it is ("…txt.exe" shown backwards).
const DIRECTION_MARKS = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g

const bytesOf = (text) => new TextEncoder().encode(text).length

/** `name` cut to `limit` UTF-8 bytes at a character boundary, its extension kept whole. */
function boundedName(name, limit = FILE_NAME_BYTES) {
  if (bytesOf(name) <= limit) return name
  const dot = name.lastIndexOf('.')
  const extension = dot > 0 && name.length - dot <= EXTENSION_CHARS + 1 ? name.slice(dot) : ''
  let kept = ''
  let used = bytesOf(extension)
  for (const char of name.slice(0, name.length - extension.length)) {
    used += bytesOf(char)
    if (used > limit) break
    kept += char
  }
  return kept + extension
}

/**
 * A name that is safe as the last part of a path: control characters and direction marks removed,
 * only the part after the last "/" or "\" kept, characters that file systems refuse replaced,
 * trailing dots and spaces dropped (so "." and ".." are refused), and no longer than a file system
 * takes, its extension kept.
 */
export function safeFileName(name) {
  if (name === undefined || name === null) return FALLBACK_FILE_NAME
  const base = String(name)
    // eslint-disable-next-line no-control-regex
    .replace(/[\u0000-\u001f\u007f]/g, '')
    .replace(DIRECTION_MARKS, '')
    .split(/[/\\]/)
    .pop()
    .replace(/[<>:"|?*]/g, '_')
    .trim()
    .replace(/[. ]+$/, '')
  if (base === '') return FALLBACK_FILE_NAME
  return boundedName(base)
}

function separatorOf(path) {
  return path.includes('\\') && !path.includes('/') ? '\\' : '/'
}

/** The folder part of a path (everything before the last separator); throws when there is none. */
export function folderOf(path) {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'))
  if (cut < 0) throw new Error(`no folder in ${path}`)
  return cut === 0 ? path.slice(0, 1) : path.slice(0, cut)
}

/** A folder joined with a bare file name, with the folder's own separator. */
export function joinPath(folder, name) {
  if (!folder) return name
  const sep = separatorOf(folder)
  return /[/\\]$/.test(folder) ? `${folder}${name}` : `${folder}${sep}${name}`
}
