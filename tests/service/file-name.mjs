// The name of an uploaded file, whichever way it arrives (the part header, the upload's
// `filename` field, a merge request, a renamed record): only its last path part, without control
// characters or the marks that turn text around (a name that reads "…txt.exe" backwards), and no
// longer than a file system takes, its extension kept.

// Bytes of one name a file system takes (NAME_MAX).
export const NAME_BYTES = 255
// A tail after the last dot longer than this is part of the name, not an extension.
const EXTENSION_CHARS = 16

// eslint-disable-next-line no-control-regex
const CONTROLS = /[\u0000-\u001f\u007f-\u009f]/g
// Left-to-right and right-to-left marks, embeddings, overrides and isolates, the Arabic letter mark.
const DIRECTION_MARKS = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g

const bytesOf = (text) => Buffer.byteLength(text, 'utf8')

/** `name` cut to `limit` UTF-8 bytes at a character boundary, its extension kept whole. */
export function boundedName(name, limit = NAME_BYTES) {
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

/** The name an uploaded file is stored under ('' when nothing of a name is left). */
export function attachmentName(raw) {
  const last = String(raw ?? '')
    .replace(CONTROLS, '')
    .replace(DIRECTION_MARKS, '')
    .split(/[/\\]/)
    .pop()
    .trim()
  return last === '.' || last === '..' ? '' : boundedName(last)
}

// What stands for a path separator in a name made from a title.
export const SEPARATOR_STAND_IN = '_'

/**
 * The name of a download named after a title (a video's, "Vue3/React 对比 上集"): a "/" or "\" in
 * a title is text, not a folder, so it becomes SEPARATOR_STAND_IN and the whole title names the
 * file; the rest is attachmentName's rule ('' when nothing of a name is left).
 */
export function titledName(title, extension) {
  return attachmentName(`${String(title ?? '').replace(/[/\\]/g, SEPARATOR_STAND_IN)}.${extension}`)
}
