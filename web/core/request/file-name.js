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

/**
 * A name that is safe as the last part of a path: control characters removed, only the part after
 * the last "/" or "\" kept, characters that file systems refuse replaced, trailing dots and spaces dropped (so "." and
 * ".." are refused).
 */
export function safeFileName(name) {
  if (name === undefined || name === null) return FALLBACK_FILE_NAME
  const base = String(name)
    // eslint-disable-next-line no-control-regex
    .replace(/[\u0000-\u001f\u007f]/g, '')
    .split(/[/\\]/)
    .pop()
    .replace(/[<>:"|?*]/g, '_')
    .trim()
    .replace(/[. ]+$/, '')
  if (base === '') return FALLBACK_FILE_NAME
  return base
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
