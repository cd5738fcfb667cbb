// The in-memory record store of the stand-in service: one family of records per base path
// ("/personaltask/task/"), each a Map from id to record. Record types (records.mjs) give the
// families their operations, schemas and owners; the store only keeps and hands out records.
import { randomUUID } from 'node:crypto'
import { filterRecords } from './query.mjs'

export function createEntityStore() {
  const families = new Map() // serveUrl -> Map(id -> record)

  function family(serveUrl) {
    if (!families.has(serveUrl)) families.set(serveUrl, new Map())
    return families.get(serveUrl)
  }

  return {
    family,
    seed(serveUrl, records) {
      const rows = family(serveUrl)
      for (const record of records) rows.set(String(record.id), { ...record })
    },
    all(serveUrl) {
      return [...family(serveUrl).values()]
    },
    get(serveUrl, id) {
      return family(serveUrl).get(String(id)) ?? null
    },
    put(serveUrl, record) {
      const id = record.id === undefined || record.id === null || record.id === '' ? randomUUID() : String(record.id)
      const stored = { ...record, id }
      family(serveUrl).set(id, stored)
      return stored
    },
    query(serveUrl, query) {
      return filterRecords([...family(serveUrl).values()], query)
    },
    delete(serveUrl, id) {
      return family(serveUrl).delete(String(id))
    },
    clear() {
      families.clear()
    },
    /** Every family as plain data ({serveUrl: [records]}), for the data file. */
    dump() {
      return Object.fromEntries([...families].map(([url, rows]) => [url, [...rows.values()]]))
    },
    /** Replaces every family by the dumped data. */
    load(data) {
      families.clear()
      for (const [url, rows] of Object.entries(data || {})) {
        if (Array.isArray(rows)) for (const row of rows) if (row && row.id != null) family(url).set(String(row.id), row)
      }
    },
  }
}

