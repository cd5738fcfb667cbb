// The sign-in page's remember-me record. Only the account is kept: a password is never written
// to local storage. The record keeps its format {v: 1, u, p} with p empty, so older readers still
// find a well-formed record.
import { Base64 } from 'js-base64'
import { getStorage, readRaw, writeRaw, removeRaw } from './storage.js'
import { REMEMBERED_CREDENTIALS_KEY } from './keys.js'

const FORMAT_VERSION = 1

function encodeField(text) {
  return Base64.encode(encodeURIComponent(text))
}

function decodeField(value) {
  if (typeof value !== 'string') return null
  try {
    return decodeURIComponent(Base64.decode(value))
  } catch {
    return null
  }
}

function parseRecord(text) {
  try {
    const record = JSON.parse(text)
    if (!record || typeof record !== 'object' || record.v !== FORMAT_VERSION) return null
    if (typeof record.u !== 'string') return null
    const account = decodeField(record.u)
    if (!account) return null
    return { record, account }
  } catch {
    return null
  }
}

/**
 * The remembered account as {account, password: ""}, or null. An entry that is not a valid
 * record is removed; a record that still carries a password (written by an older version) is
 * rewritten without it.
 */
export function readRememberedCredentials() {
  if (!getStorage('localStorage')) return null
  const text = readRaw(REMEMBERED_CREDENTIALS_KEY)
  if (text === null) return null
  const parsed = parseRecord(text)
  if (!parsed) {
    removeRaw(REMEMBERED_CREDENTIALS_KEY)
    return null
  }
  if (parsed.record.p !== '') writeRecord(parsed.account)
  return { account: parsed.account, password: '' }
}

function writeRecord(account) {
  return writeRaw(REMEMBERED_CREDENTIALS_KEY, JSON.stringify({ v: FORMAT_VERSION, u: encodeField(account), p: '' }))
}

/** Remembers the account (the password argument is accepted and never stored); answers success. */
export function saveRememberedCredentials(account, _password) {
  if (!getStorage('localStorage')) return false
  if (typeof account !== 'string' || account === '') return false
  return writeRecord(account)
}

export function clearRememberedCredentials() {
  if (!getStorage('localStorage')) return
  removeRaw(REMEMBERED_CREDENTIALS_KEY)
}
