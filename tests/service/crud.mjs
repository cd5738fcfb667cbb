// Generic in-memory records for every entity family the page application knows (the API objects
// that inherit the common operations): init, get, add, modify, remove, page, list, copies, and
// enable/disable where the family has them.
import { randomUUID } from 'node:crypto'

const PAGING_KEYS = new Set(['pageNum', 'pageSize', 'showInfo', 'sort', 'order', 'orderBy'])

function now() {
  const d = new Date()
  const pad = (n) => String(n).padStart(2, '0')
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`
}

// Query values may carry an operator prefix such as "(LK)" (contains) or "(EQ)".
function matches(record, key, raw) {
  const m = /^\((\w+)\)(.*)$/s.exec(raw)
  const op = m ? m[1].toUpperCase() : 'EQ'
  const value = m ? m[2] : raw
  if (value === '') return true
  const field = record[key]
  if (field === undefined) return true
  if (op === 'LK') return String(field ?? '').includes(value)
  if (op === 'NE') return String(field) !== value
  return String(field) === value
}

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
      return [...family(serveUrl).values()].filter((record) =>
        Object.entries(query).every(([key, value]) => PAGING_KEYS.has(key) || matches(record, key, value)),
      )
    },
    clear() {
      families.clear()
    },
  }
}

/** Registers the common operations of one entity family at its base path. */
function buildTree(rows) {
  const byParent = new Map()
  for (const row of rows) {
    const parent = row.parentId === undefined || row.parentId === null ? '' : String(row.parentId)
    if (!byParent.has(parent)) byParent.set(parent, [])
    byParent.get(parent).push(row)
  }
  const ids = new Set(rows.map((row) => String(row.id)))
  const grow = (row) => {
    const children = (byParent.get(String(row.id)) || []).map(grow)
    return children.length ? { ...row, children } : { ...row }
  }
  // Roots: no parent, or a parent that is not among the rows.
  return rows.filter((row) => !ids.has(String(row.parentId ?? ''))).map(grow)
}

export function registerCrud(service, serveUrl, { enableDisable = false, tree = false } = {}) {
  const base = `/pro${serveUrl}`
  const store = service.store
  const missing = () => ({ status: 400, message: '记录不存在' })

  service.route('GET', `${base}init`, () => ({ data: { id: randomUUID() } }))
  service.route('GET', `${base}page`, ({ query }) => {
    const rows = store.query(serveUrl, query)
    const pageNum = Math.max(1, Number(query.pageNum) || 1)
    const pageSize = Math.max(1, Number(query.pageSize) || 10)
    return { data: { records: rows.slice((pageNum - 1) * pageSize, pageNum * pageSize), total: rows.length } }
  })
  service.route('GET', `${base}list`, ({ query }) => ({ data: store.query(serveUrl, query) }))
  service.route('POST', base, ({ body }) => ({
    data: store.put(serveUrl, { ...(body || {}), id: undefined, createTime: now() }),
    message: '新增成功',
  }))
  service.route('PUT', base, ({ body }) => {
    const current = body && store.get(serveUrl, body.id)
    if (!current) return missing()
    return { data: store.put(serveUrl, { ...current, ...body, updateTime: now() }), message: '修改成功' }
  })
  service.route('POST', `${base}:id/addSingleByCopy`, ({ params }) => {
    const current = store.get(serveUrl, params.id)
    if (!current) return missing()
    return { data: store.put(serveUrl, { ...current, id: undefined }), message: '复制成功' }
  })
  if (tree) {
    service.route('GET', `${base}tree`, ({ query }) => ({ data: buildTree(store.query(serveUrl, query)) }))
    service.route('GET', `${base}cascader`, () => ({ data: buildTree(store.all(serveUrl)) }))
  }
  if (enableDisable) {
    for (const [action, status, message] of [
      ['enable', 'NORMAL', '启用成功'],
      ['disable', 'DISABLED', '停用成功'],
    ]) {
      service.route('PUT', `${base}:id/${action}`, ({ params }) => {
        const current = store.get(serveUrl, params.id)
        if (!current) return missing()
        return { data: store.put(serveUrl, { ...current, status }), message }
      })
    }
  }
  // "id" or "id1,id2," in one segment: get (GET), remove (DELETE), copies (POST).
  service.route('GET', `${base}:id`, ({ params }) => {
    const current = store.get(serveUrl, params.id)
    return current ? { data: current } : missing()
  })
  service.route('DELETE', `${base}:ids`, ({ params }) => {
    const ids = params.ids.split(',').filter(Boolean)
    for (const id of ids) store.family(serveUrl).delete(id)
    return { message: '删除成功' }
  })
  service.route('POST', `${base}:ids`, ({ params }) => {
    const copies = params.ids
      .split(',')
      .filter(Boolean)
      .map((id) => store.get(serveUrl, id))
      .filter(Boolean)
      .map((record) => store.put(serveUrl, { ...record, id: undefined }))
    return { data: copies, message: '复制成功' }
  })
}
