// The record store of the stand-in service: one SQLite database (in memory for tests, a file for
// `make run`). Every family of records ("/personaltask/task/") is a set of rows keyed by id, each
// record kept as JSON text; the open sessions sit beside them. The service runs each request in one
// transaction (see `inRequest`), so an answered write is on disk before its answer leaves, and a
// request that fails halfway leaves nothing behind. Reads hand out fresh copies: changing a record
// means putting it back.
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { randomUUID } from 'node:crypto'
import { webRequire } from '../lib/web-modules.mjs'
import { filterRecords } from './query.mjs'

const Database = webRequire('better-sqlite3')

const LAYOUT = 1
// Fields records are looked up by (`where`), each with an index, so that such a lookup costs the
// rows it names rather than the whole family: a habit's check-ins by `habitId`.
const INDEXED_FIELDS = ['habitId']
const fieldValue = (field) => `json_extract(body, '$.${field}')`
// Counts the changes to each family's records, and the changes to all of them at once (clearing,
// loading, a rollback that may undo changes already counted), over every store of the process (a
// data file's store takes the place of the first one): what a route derives from a family's
// records can be kept while its count stays the same.
const familyChanges = new Map()
let wholesaleChanges = 0
const changed = (family) => familyChanges.set(family, (familyChanges.get(family) || 0) + 1)

/** The user's data folder for the service's database ($XDG_DATA_HOME/orvela, else ~/.local/share/orvela). */
export function defaultDataFile() {
  const base = process.env.XDG_DATA_HOME || path.join(os.homedir(), '.local', 'share')
  return path.join(base, 'orvela', 'stand-in-service.sqlite')
}

/** The JSON data file earlier versions kept beside the database, taken over once on first open. */
export function legacyFileOf(file) {
  return file.replace(/\.(sqlite|db)$/i, '') + '.json'
}

function openDatabase(file) {
  const db = new Database(file)
  if (file !== ':memory:') {
    db.pragma('journal_mode = WAL')
    // Each commit reaches the disk before the answer goes out: a crash or a power cut keeps it.
    db.pragma('synchronous = FULL')
  }
  db.exec(`
    CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS records (
      family TEXT NOT NULL, id TEXT NOT NULL, seq INTEGER NOT NULL, body TEXT NOT NULL,
      PRIMARY KEY (family, id));
    CREATE INDEX IF NOT EXISTS records_order ON records (family, seq);
    CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, user_id TEXT NOT NULL);
  `)
  for (const field of INDEXED_FIELDS)
    db.exec(`CREATE INDEX IF NOT EXISTS records_by_${field} ON records (family, ${fieldValue(field)})`)
  const layout = db.prepare('SELECT value FROM meta WHERE key = ?').get('layout')
  if (layout && Number(layout.value) !== LAYOUT) throw new Error(`unknown layout ${layout.value}`)
  if (!layout) db.prepare('INSERT INTO meta (key, value) VALUES (?, ?)').run('layout', String(LAYOUT))
  return db
}

/** The open sessions (token → user id) with the interface of a Map, kept in the database. */
function sessionTable(db, clocked) {
  const q = {
    get: db.prepare('SELECT user_id FROM sessions WHERE token = ?').pluck(),
    set: db.prepare(
      'INSERT INTO sessions (token, user_id) VALUES (?, ?) ON CONFLICT(token) DO UPDATE SET user_id = excluded.user_id',
    ),
    delete: db.prepare('DELETE FROM sessions WHERE token = ?'),
    clear: db.prepare('DELETE FROM sessions'),
    all: db.prepare('SELECT token, user_id FROM sessions ORDER BY rowid').raw(),
    count: db.prepare('SELECT count(*) FROM sessions').pluck(),
  }
  return {
    get: (token) => clocked('sqlite', () => q.get.get(String(token))),
    has: (token) => q.get.get(String(token)) !== undefined,
    set(token, userId) {
      q.set.run(String(token), String(userId))
      return this
    },
    delete: (token) => q.delete.run(String(token)).changes > 0,
    clear: () => void q.clear.run(),
    get size() {
      return q.count.get()
    },
    entries: () => q.all.all()[Symbol.iterator](),
    [Symbol.iterator]() {
      return this.entries()
    },
  }
}

/**
 * Opens the store: `file` ':memory:' (tests) or a database file. Answers the store with
 * `sessions`, `inRequest(fn)`, `close()` and `fresh` (true when the database held nothing yet).
 */
export function createEntityStore(file = ':memory:', { spent = null } = {}) {
  const db = openDatabase(file)
  // a store opened may take the place of another one, whose records it does not hold
  wholesaleChanges += 1
  // With `spent` ({sqlite, decode, encode} in ms), the store adds up where its time goes: the
  // service's request timings (ORVELA_SERVICE_TIMING) split a handler's time with it.
  const clocked = spent
    ? (part, fn) => {
        const start = performance.now()
        try {
          return fn()
        } finally {
          spent[part] += performance.now() - start
        }
      }
    : (part, fn) => fn()
  const q = {
    all: db.prepare('SELECT body FROM records WHERE family = ? ORDER BY seq').pluck(),
    get: db.prepare('SELECT body FROM records WHERE family = ? AND id = ?').pluck(),
    put: db.prepare(
      'INSERT INTO records (family, id, seq, body) VALUES (?, ?, ?, ?) ON CONFLICT(family, id) DO UPDATE SET body = excluded.body',
    ),
    delete: db.prepare('DELETE FROM records WHERE family = ? AND id = ?'),
    clear: db.prepare('DELETE FROM records'),
    families: db.prepare('SELECT DISTINCT family FROM records').pluck(),
    lastSeq: db.prepare('SELECT coalesce(max(seq), 0) FROM records').pluck(),
    count: db.prepare('SELECT count(*) FROM records').pluck(),
  }
  // Records keep the place of their first insertion, as the lists have always shown them.
  let seq = q.lastSeq.get()
  const write = (serveUrl, record) => {
    const id = String(record.id)
    const stored = { ...record, id }
    seq += 1
    changed(serveUrl)
    const body = clocked('encode', () => JSON.stringify(stored))
    clocked('sqlite', () => q.put.run(serveUrl, id, seq, body))
    return stored
  }
  const fresh = q.count.get() === 0
  // Lookups by a field of the records' JSON, each by its own index (see INDEXED_FIELDS).
  const byField = new Map(
    INDEXED_FIELDS.map((field) => [
      field,
      // the index named: left to itself, the planner walks the whole family in insertion order
      db
        .prepare(
          `SELECT body FROM records INDEXED BY records_by_${field} WHERE family = ? AND ${fieldValue(field)} = ? ORDER BY seq`,
        )
        .pluck(),
    ]),
  )

  const store = {
    db,
    file,
    fresh,
    spent,
    sessions: sessionTable(db, clocked),
    /**
     * One family as a Map-like view (get, set, delete, has, values, keys, entries, size), read
     * from and written to the database on each call; values it hands out are copies.
     */
    family(serveUrl) {
      return {
        get: (id) => store.get(serveUrl, id) ?? undefined,
        has: (id) => store.get(serveUrl, id) !== null,
        set(id, record) {
          write(serveUrl, { ...record, id: String(id) })
          return this
        },
        delete: (id) => store.delete(serveUrl, id),
        values: () => store.all(serveUrl)[Symbol.iterator](),
        keys: () =>
          store
            .all(serveUrl)
            .map((r) => r.id)
            [Symbol.iterator](),
        entries: () =>
          store
            .all(serveUrl)
            .map((r) => [r.id, r])
            [Symbol.iterator](),
        get size() {
          return store.all(serveUrl).length
        },
        [Symbol.iterator]() {
          return this.entries()
        },
      }
    },
    seed(serveUrl, records) {
      store.transaction(() => {
        for (const record of records) write(serveUrl, record)
      })
    },
    all(serveUrl) {
      const bodies = clocked('sqlite', () => q.all.all(serveUrl))
      return clocked('decode', () => bodies.map((body) => JSON.parse(body)))
    },
    /** The records of a family one at a time, in the order of `all`, never all of them at once. */
    *each(serveUrl) {
      for (const body of q.all.iterate(serveUrl)) yield JSON.parse(body)
    },
    /** The records of a family whose `field` holds `value` (a text), in the order of `all`. */
    where(serveUrl, field, value) {
      const statement = byField.get(field)
      if (!statement) throw new Error(`records are not looked up by ${field}`)
      const bodies = clocked('sqlite', () => statement.all(serveUrl, String(value)))
      return clocked('decode', () => bodies.map((body) => JSON.parse(body)))
    },
    get(serveUrl, id) {
      const body = clocked('sqlite', () => q.get.get(serveUrl, String(id)))
      return body === undefined ? null : clocked('decode', () => JSON.parse(body))
    },
    put(serveUrl, record) {
      const id = record.id === undefined || record.id === null || record.id === '' ? randomUUID() : record.id
      return write(serveUrl, { ...record, id })
    },
    query(serveUrl, query) {
      return filterRecords(store.all(serveUrl), query)
    },
    delete(serveUrl, id) {
      changed(serveUrl)
      return clocked('sqlite', () => q.delete.run(serveUrl, String(id))).changes > 0
    },
    clear() {
      wholesaleChanges += 1
      q.clear.run()
    },
    /** A text that stays the same while a family's records do (rollbacks and clearing count too). */
    changes: (serveUrl) => `${wholesaleChanges}/${familyChanges.get(serveUrl) || 0}`,
    /** Every family as plain data ({serveUrl: [records]}). */
    dump() {
      return Object.fromEntries(q.families.all().map((url) => [url, store.all(url)]))
    },
    /** Replaces every family by dumped data, in one transaction. */
    load(data) {
      wholesaleChanges += 1
      store.transaction(() => {
        q.clear.run()
        for (const [url, rows] of Object.entries(data || {})) {
          if (Array.isArray(rows)) for (const row of rows) if (row && row.id != null) write(url, row)
        }
      })
    },
    /** Runs `fn` in a transaction of its own, or inside the one already open. */
    transaction(fn) {
      if (db.inTransaction) return fn()
      try {
        return db.transaction(fn)()
      } catch (error) {
        wholesaleChanges += 1
        throw error
      }
    },
    /**
     * Runs one request's work in one transaction: committed when `fn` answers (sync or async) and
     * `keep` accepts the answer, rolled back when it throws or `keep` refuses the answer (a request
     * refused halfway leaves nothing behind). Callers serialise asynchronous work (see the service core).
     */
    inRequest(fn, { keep = () => true } = {}) {
      if (db.inTransaction) return fn()
      clocked('sqlite', () => db.exec('BEGIN IMMEDIATE'))
      const undo = () => {
        if (db.inTransaction) db.exec('ROLLBACK')
        wholesaleChanges += 1
      }
      const rollback = (error) => {
        undo()
        throw error
      }
      const settle = (value) => {
        if (!db.inTransaction) return value
        if (keep(value)) clocked('sqlite', () => db.exec('COMMIT'))
        else undo()
        return value
      }
      let out
      try {
        out = fn()
      } catch (error) {
        rollback(error)
      }
      if (out && typeof out.then === 'function') return out.then(settle, rollback)
      return settle(out)
    },
    close() {
      if (db.open) db.close()
    },
  }
  return store
}

/**
 * Opens the database file of `make run`: a file that is not a database of ours is moved aside
 * (`<file>.damaged-<time>`) and reported, never overwritten. Answers {store, report}.
 */
export function openDataFile(file, options = {}) {
  fs.mkdirSync(path.dirname(file), { recursive: true, mode: 0o700 })
  try {
    return { store: createEntityStore(file, options), report: '' }
  } catch (error) {
    const aside = `${file}.damaged-${new Date().toISOString().replace(/[:.]/g, '-')}`
    fs.renameSync(file, aside)
    for (const extra of ['-wal', '-shm']) if (fs.existsSync(file + extra)) fs.renameSync(file + extra, aside + extra)
    return {
      store: createEntityStore(file, options),
      report: `数据文件无法读取（${error.message}），已另存为 ${aside}，以演示数据重新开始`,
    }
  }
}

/**
 * Takes over the JSON data file of earlier versions once: its records and sessions go into the
 * (empty) store in one transaction, and the file is kept aside as `<file>.migrated-<time>`.
 * Answers a report line, or '' when there was nothing to take over.
 */
export function migrateLegacyFile(legacy, store) {
  if (!fs.existsSync(legacy)) return ''
  const stamp = new Date().toISOString().replace(/[:.]/g, '-')
  let data
  try {
    data = JSON.parse(fs.readFileSync(legacy, 'utf8'))
    if (!data || data.format !== 1 || typeof data.records !== 'object') throw new Error('unknown layout')
  } catch (error) {
    const aside = `${legacy}.damaged-${stamp}`
    fs.renameSync(legacy, aside)
    return `旧数据文件无法读取（${error.message}），已另存为 ${aside}`
  }
  store.transaction(() => {
    store.load(data.records)
    for (const [token, userId] of data.sessions || []) store.sessions.set(token, userId)
  })
  const aside = `${legacy}.migrated-${stamp}`
  fs.renameSync(legacy, aside)
  return `已从旧数据文件迁移记录，原文件另存为 ${aside}`
}
