// The data file of `make run`: every record family and the open sessions as one JSON document,
// written atomically (a temporary file renamed over the old one) shortly after each change. A file
// that cannot be read is moved aside under a name of its own and reported, never overwritten.
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'

const FORMAT = 1

/** The user's data folder for the service's file ($XDG_DATA_HOME/orvela, else ~/.local/share/orvela). */
export function defaultDataFile() {
  const base = process.env.XDG_DATA_HOME || path.join(os.homedir(), '.local', 'share')
  return path.join(base, 'orvela', 'stand-in-service.json')
}

function writeAtomically(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true })
  const temporary = `${file}.${process.pid}.tmp`
  const fd = fs.openSync(temporary, 'w', 0o600)
  try {
    fs.writeSync(fd, text)
    fs.fsyncSync(fd)
  } finally {
    fs.closeSync(fd)
  }
  fs.renameSync(temporary, file)
}

/**
 * Loads the file into the service (or seeds the demo when there is none) and answers
 * {changed(), flush(), report}: `report` says what happened to a damaged file, else ''.
 */
export function openDataFile(file, service, { delayMs = 100 } = {}) {
  let report = ''
  let loaded = false
  if (fs.existsSync(file)) {
    try {
      const data = JSON.parse(fs.readFileSync(file, 'utf8'))
      if (!data || data.format !== FORMAT || typeof data.records !== 'object') throw new Error('unknown layout')
      service.store.load(data.records)
      for (const [token, userId] of data.sessions || []) service.sessions.set(token, userId)
      loaded = true
    } catch (error) {
      const stamp = new Date().toISOString().replace(/[:.]/g, '-')
      const aside = `${file}.damaged-${stamp}`
      fs.renameSync(file, aside)
      report = `数据文件无法读取（${error.message}），已另存为 ${aside}，以演示数据重新开始`
    }
  }
  if (!loaded) service.seedDemo()

  let timer = null
  let writing = Promise.resolve()
  const write = () => {
    timer = null
    const text = JSON.stringify({
      format: FORMAT,
      savedAt: new Date().toISOString(),
      records: service.store.dump(),
      sessions: [...service.sessions],
    })
    writing = writing.then(() => writeAtomically(file, text))
    return writing
  }
  if (!loaded) write()
  return {
    report,
    file,
    changed() {
      if (!timer) timer = setTimeout(write, delayMs)
    },
    flush() {
      if (timer) {
        clearTimeout(timer)
        return write()
      }
      return writing
    },
  }
}
