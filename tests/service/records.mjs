// Record types: which families of records the service keeps, which operations each really has,
// what a valid body looks like, whom a record belongs to and which names it shows.
//
//   const tasks = service.records.define('/personaltask/task/', {
//     schema: { properties: { name: { type: 'string', minLength: 1 } }, required: ['name'] },
//     interval: ['startTime', 'endTime'],          // startTime/endTime in a query mean "overlaps"
//     shown: (record, ctx) => ({ categoryName: … }),  // names shown beside stored ids and codes
//     defaults: (ctx) => ({ status: 'PENDING' }),     // fields of a new record (init and add)
//     sort: [['startTime', 1]],                       // order of list and page without sort keys
//     filters: { keyword: (record, value) => … },     // query keys of the type's own
//     beforeSave: (record, ctx, previous) => record,  // last word on a record before it is stored
//     afterSave: (stored, ctx, previous) => {},       // told of each record it stored (add and modify)
//     joined: ['serverTime'],                         // what its own routes answer beside a record
//   })
//
// A type's operations come from the service's list of record families (endpoints.mjs); those with a generic meaning (init, get, add, modify,
// remove, page, list, addByCopy, addSingleByCopy, enable, disable, tree, cascader) are served here,
// every other operation must be given a route by a plug-in, and until then it answers 404 rather
// than falling into the generic "{id}" routes. Defining a type again merges the new options.
//
// Records of personal modules belong to the signed-in user (`ownerId`); a record stored without an
// owner (seeded by a test) belongs to the demo account. Administration records are shared (and
// guarded by button codes, see permissions.mjs).
//
// A body is checked before anything is stored: against the schema, and, for a type with a schema,
// field by field: the names the type shows beside its fields (`shown`) are the service's own
// read-only display and are dropped, as a real back end ignores them when a page sends a record
// back; any other field that is neither in the schema, nor a default, nor one the type keeps
// (`fields: [...]`), nor already stored on the record, is refused.
import { randomUUID } from 'node:crypto'
import { webRequire } from '../lib/web-modules.mjs'
import { GENERIC_OPERATIONS, RECORD_FAMILIES } from './endpoints.mjs'
import { parseDateTime } from './clock.mjs'
import { labelFor } from './data/field-labels.mjs'
import { filterRecords, pageOf, sortRecords } from './query.mjs'

const Ajv = webRequire('ajv').default || webRequire('ajv')

export const DEFAULT_OWNER = 'u-demo'
// Modules whose records are shared by every user (administration and configuration of the system).
const SHARED_MODULES = new Set(['system', 'support', 'entityconfig', 'scheduler', 'monitor', 'ops'])
/** Whether a module's records are administration records shared by every user. */
export const isSharedModule = (module) => SHARED_MODULES.has(module)
// Support records that still belong to one user.
const OWNED_SHARED = new Set(['/support/attachment/'])

const SERVICE_FIELDS = ['ownerId', 'createTime', 'updateTime']
const ALWAYS_ALLOWED = new Set(['id', ...SERVICE_FIELDS])

/** A schema keyword of our own: a local time text "YYYY-MM-DD HH:mm:ss" (or a date), or empty. */
function createValidator() {
  const ajv = new Ajv({ allErrors: true, strict: false })
  ajv.addFormat('local-date-time', {
    type: 'string',
    validate: (text) => text === '' || parseDateTime(text) !== null,
  })
  ajv.addFormat('time-of-day', { type: 'string', validate: (text) => text === '' || TIME_OF_DAY.test(text) })
  ajv.addKeyword({
    keyword: 'notBlank',
    type: 'string',
    schemaType: 'boolean',
    validate: (on, text) => !on || /\S/u.test(text),
  })
  return ajv
}

/**
 * A schema in which every required text (a string of at least one character) also refuses a text
 * of blanks only (spaces, full-width spaces, tabs, line breaks): a name of blanks is no name.
 */
export function withBlankCheck(schema) {
  if (Array.isArray(schema)) return schema.map(withBlankCheck)
  if (!schema || typeof schema !== 'object') return schema
  const out = {}
  for (const [key, value] of Object.entries(schema)) {
    // `properties` maps field names to schemas: its keys are names, not keywords
    out[key] =
      key === 'properties'
        ? Object.fromEntries(Object.entries(value || {}).map(([name, inner]) => [name, withBlankCheck(inner)]))
        : withBlankCheck(value)
  }
  const texts = [].concat(schema.type ?? []).includes('string')
  if (texts && Number(schema.minLength) >= 1) out.notBlank = true
  return out
}

const TIME_OF_DAY = /^(?:[01]\d|2[0-3]):[0-5]\d$/

/** A time field that may be empty: `{...timeField}` in a schema's properties. */
export const timeField = { anyOf: [{ type: 'null' }, { type: 'string', format: 'local-date-time' }] }
/** A time of day "HH:mm" that may be empty. */
export const timeOfDayField = { anyOf: [{ type: 'null' }, { type: 'string', format: 'time-of-day' }] }
export const textField = { anyOf: [{ type: 'null' }, { type: 'string' }] }
export const numberField = {
  anyOf: [{ type: 'null' }, { type: 'number' }, { type: 'string', pattern: '^-?\\d+(\\.\\d+)?$' }],
}
export const yesNoField = { anyOf: [{ type: 'null' }, { enum: ['YES', 'NO', ''] }] }

/** The label a refusal names a field by: the type's own word for it, else the common one. */
function labelOf(path, labels) {
  const segments = path.split('.').filter((part) => part && !/^\d+$/.test(part))
  for (const name of segments.reverse()) {
    const label = labelFor(name, labels) ?? labelFor(name.replace(/Name$/, ''))
    if (label) return label
  }
  return '记录'
}

// What each schema check says when it fails, after the field's label.
const COMPLAINTS = {
  required: () => '不能为空',
  minLength: ({ limit }) => (limit <= 1 ? '不能为空' : `不能少于 ${limit} 个字符`),
  notBlank: () => '不能为空',
  maxLength: ({ limit }) => `不能超过 ${limit} 个字符`,
  format: () => '不是有效的时间',
  enum: () => '取值无效',
  const: () => '取值无效',
  type: () => '格式不正确',
  pattern: () => '格式不正确',
  minimum: ({ limit }) => `不能小于 ${limit}`,
  maximum: ({ limit }) => `不能大于 ${limit}`,
  exclusiveMinimum: ({ limit }) => `必须大于 ${limit}`,
  exclusiveMaximum: ({ limit }) => `必须小于 ${limit}`,
  minItems: ({ limit }) => (limit <= 1 ? '不能为空' : `至少需要 ${limit} 项`),
  maxItems: ({ limit }) => `不能超过 ${limit} 项`,
}

/** The refusal text of schema errors, each naming the field's label in Chinese. */
export function describeErrors(errors, labels = {}) {
  // Within "empty or a time" (anyOf), the branch that says more than "must be null" is the one to tell.
  const specific = new Set(errors.filter((e) => !['anyOf', 'type'].includes(e.keyword)).map((e) => e.instancePath))
  return errors
    .filter((e) => e.keyword !== 'anyOf' && !(e.keyword === 'type' && specific.has(e.instancePath)))
    .map((e) => {
      const path = e.instancePath.replace(/^\//, '').replace(/\//g, '.')
      const field = e.keyword === 'required' ? [path, e.params.missingProperty].filter(Boolean).join('.') : path
      const complaint = COMPLAINTS[e.keyword] || (() => '取值无效')
      return `【${labelOf(field, labels)}】${complaint(e.params || {})}`
    })
    .filter((text, i, all) => all.indexOf(text) === i)
    .join('；')
}

// The generic operations' own path names are never ids either, whether the type has them or not.
const ALWAYS_RESERVED = ['init', 'page', 'list', 'tree', 'cascader']

function moduleOf(serveUrl) {
  return serveUrl.split('/').filter(Boolean)[0] || ''
}

function buildTree(rows) {
  const parentOf = (row) => (row.parentId === undefined || row.parentId === null ? '' : String(row.parentId))
  const ids = new Set(rows.map((row) => String(row.id)))
  const grow = (row) => {
    const children = rows.filter((r) => parentOf(r) === String(row.id)).map(grow)
    return children.length ? { ...row, children } : { ...row }
  }
  return rows.filter((row) => !ids.has(parentOf(row))).map(grow)
}

/** Thrown by a hook to refuse a request with the service's error envelope. */
export class Refusal extends Error {
  constructor(message, status = 400) {
    super(message)
    this.status = status
  }
}

export function createRecords(service) {
  const types = new Map() // serveUrl -> type
  const ajv = createValidator()

  function makeType(serveUrl) {
    const family = RECORD_FAMILIES.get(serveUrl)
    const type = {
      serveUrl,
      base: `/pro${serveUrl}`,
      options: {},
      validate: null,
      operations: new Set(family ? family.operations : GENERIC_OPERATIONS),
      reserved: new Set([...ALWAYS_RESERVED, ...(family ? family.reserved : [])]),
      owned: !SHARED_MODULES.has(moduleOf(serveUrl)) || OWNED_SHARED.has(serveUrl),

      ctx(user) {
        return { user, userId: user?.id ?? DEFAULT_OWNER, now: service.clock.now(), service, type }
      },
      ownerOf(record) {
        return record.ownerId || DEFAULT_OWNER
      },
      visible(record, user) {
        return !type.owned || !user || type.ownerOf(record) === user.id
      },
      /** Every record the user may see (all of them for a shared type or without a user). */
      all(user) {
        return service.store.all(serveUrl).filter((r) => type.visible(r, user))
      },
      get(id, user) {
        const record = service.store.get(serveUrl, id)
        return record && type.visible(record, user) ? record : null
      },
      /** Filtered and sorted by the query engine with this type's interval, filters and order. */
      query(query = {}, user, { ownKeys = [] } = {}) {
        const { interval, filters, sort = [] } = type.options
        const rows = filterRecords(type.all(user), query, { interval, filters, ownKeys })
        return sortRecords(rows, query, sort)
      },
      /** A record with the names the lists show. */
      show(record, user) {
        if (!record) return record
        const extra = type.options.shown ? type.options.shown(record, type.ctx(user)) : null
        return extra ? { ...record, ...extra } : record
      },
      /**
       * Answers the validation message of a record, or '' when it is valid. The fields the service
       * writes itself (owner, creation and update times) are its own and never checked.
       */
      check(record) {
        if (!record || typeof record !== 'object' || Array.isArray(record)) return '请求体必须是一条记录'
        if (!type.validate) return ''
        const own = { ...record }
        for (const f of SERVICE_FIELDS) delete own[f]
        return type.validate(own) ? '' : describeErrors(type.validate.errors || [], type.options.labels)
      },
      /**
       * The body without the names the type shows; throws a Refusal naming fields the type does not
       * have. `kept`: the record already stored (its fields are the service's own).
       */
      accepted(body, ctx, kept = null) {
        const clean = { ...body }
        for (const f of SERVICE_FIELDS) delete clean[f]
        const defaults = type.options.defaults?.(ctx) || {}
        // What the service joins in beside a record (names, figures) is its display, never stored
        // from a request, even where the schema lets a page send it back.
        const base = kept || defaults
        const joined = type.options.shown ? Object.keys(type.options.shown(base, ctx) || {}) : []
        for (const key of joined) if (!(key in base)) delete clean[key]
        for (const key of type.options.joined || []) delete clean[key]
        if (!type.options.schema) return clean
        const shown = type.options.shown ? type.options.shown({ ...kept, ...clean }, ctx) || {} : {}
        const known = new Set([
          ...Object.keys(type.options.schema.properties || {}),
          ...Object.keys(defaults),
          ...(type.options.fields || []),
        ])
        const unknown = []
        for (const key of Object.keys(clean)) {
          if (ALWAYS_ALLOWED.has(key) || known.has(key) || (kept && key in kept)) continue
          if (key in shown) delete clean[key]
          else unknown.push(key)
        }
        if (unknown.length) throw new Refusal(`不支持的字段：${unknown.map((k) => `【${k}】`).join('')}`)
        return clean
      },
      /**
       * Stores a new record for the user after validation; throws a Refusal when it is invalid.
       * `copy`: the body is a stored record being copied (its fields are the service's own).
       */
      insert(body, user, { keepId = false, copy = false } = {}) {
        if (!body || typeof body !== 'object' || Array.isArray(body)) throw new Refusal('请求体必须是一条记录')
        const ctx = type.ctx(user)
        const clean = type.accepted(body, ctx, copy ? body : null)
        if (!keepId || !clean.id || service.store.get(serveUrl, clean.id)) delete clean.id
        let record = { ...(type.options.defaults?.(ctx) || {}), ...clean }
        const problem = type.check(record)
        if (problem) throw new Refusal(problem)
        if (type.options.beforeSave) record = type.options.beforeSave(record, ctx, null) || record
        const stored = service.store.put(serveUrl, {
          ...record,
          id: record.id || randomUUID(),
          ownerId: type.owned ? ctx.userId : undefined,
          createTime: service.clock.text(),
        })
        type.options.afterSave?.(stored, ctx, null)
        return stored
      },
      /** Merges changes into a stored record after validation; null when the record is not the user's. */
      update(id, changes, user) {
        if (!changes || typeof changes !== 'object' || Array.isArray(changes)) throw new Refusal('请求体必须是一条记录')
        const current = type.get(id, user)
        if (!current) return null
        const ctx = type.ctx(user)
        const clean = type.accepted(changes, ctx, current)
        let record = { ...current, ...clean, id: current.id }
        const problem = type.check(record)
        if (problem) throw new Refusal(problem)
        if (type.options.beforeSave) record = type.options.beforeSave(record, ctx, current) || record
        const stored = service.store.put(serveUrl, {
          ...record,
          id: current.id,
          ownerId: current.ownerId,
          createTime: current.createTime,
          updateTime: service.clock.text(),
        })
        type.options.afterSave?.(stored, ctx, current)
        return stored
      },
      remove(id, user) {
        if (!type.get(id, user)) return false
        service.store.delete(serveUrl, id)
        type.options.afterRemove?.(id, type.ctx(user))
        return true
      },
    }
    return type
  }

  const missing = () => ({ status: 400, message: '记录不存在' })
  const noEndpoint = ({ method, path }) => ({ status: 404, message: `接口不存在：${method} ${path}` })

  function serveGeneric(type) {
    const { base, operations: ops } = type
    const has = (name) => ops.has(name)
    // A path segment that names a non-generic operation is that operation, never an id.
    const isOperation = (segment) => type.reserved.has(segment)
    // A Refusal thrown by a handler reaches the service core, which rolls the whole request back.
    const route = (method, pattern, handler) => service.route(method, pattern, handler)

    if (has('init'))
      route('GET', `${base}init`, ({ user }) => ({
        data: { ...(type.options.defaults?.(type.ctx(user)) || {}), id: randomUUID() },
      }))
    if (has('page'))
      route('GET', `${base}page`, ({ query, user }) => {
        const page = pageOf(type.query(query, user), query)
        return { data: { ...page, records: page.records.map((r) => type.show(r, user)) } }
      })
    if (has('list'))
      route('GET', `${base}list`, ({ query, user }) => ({
        data: type.query(query, user).map((r) => type.show(r, user)),
      }))
    if (has('add'))
      route('POST', base, ({ body, user }) => ({
        data: type.show(type.insert(body, user, { keepId: true }), user),
        message: '新增成功',
      }))
    if (has('modify'))
      route('PUT', base, ({ body, user }) => {
        if (!body || typeof body !== 'object' || !body.id) return { status: 400, message: '请求体必须是带 id 的记录' }
        const saved = type.update(body.id, body, user)
        return saved ? { data: type.show(saved, user), message: '修改成功' } : missing()
      })
    if (has('addSingleByCopy'))
      route('POST', `${base}:id/addSingleByCopy`, ({ params, user }) => {
        const current = type.get(params.id, user)
        if (!current) return missing()
        return { data: type.show(type.insert(current, user, { copy: true }), user), message: '复制成功' }
      })
    if (has('tree')) route('GET', `${base}tree`, ({ query, user }) => ({ data: buildTree(type.query(query, user)) }))
    if (has('cascader')) route('GET', `${base}cascader`, ({ user }) => ({ data: buildTree(type.all(user)) }))
    for (const [action, status, message] of [
      ['enable', 'NORMAL', '启用成功'],
      ['disable', 'DISABLED', '停用成功'],
    ]) {
      if (!has(action)) continue
      route('PUT', `${base}:id/${action}`, ({ params, user }) => {
        const saved = type.update(params.id, { status }, user)
        return saved ? { data: saved, message } : missing()
      })
    }
    // "id" or "id1,id2," in one segment: get (GET), remove (DELETE), copies (POST).
    route('GET', `${base}:id`, (req) => {
      if (!has('get') || isOperation(req.params.id)) return noEndpoint(req)
      const current = type.get(req.params.id, req.user)
      return current ? { data: type.show(current, req.user) } : missing()
    })
    // Every named record must be the user's, or nothing happens: someone else's id is "missing".
    const mineAll = (ids, user) => {
      const list = ids.split(',').filter(Boolean)
      const found = list.map((id) => type.get(id, user))
      return list.length && found.every(Boolean) ? found : null
    }
    route('DELETE', `${base}:ids`, (req) => {
      if (!has('remove') || isOperation(req.params.ids)) return noEndpoint(req)
      const found = mineAll(req.params.ids, req.user)
      if (!found) return missing()
      for (const record of found) type.remove(record.id, req.user)
      return { message: '删除成功' }
    })
    route('POST', `${base}:ids`, (req) => {
      if (!has('addByCopy') || isOperation(req.params.ids)) return noEndpoint(req)
      const found = mineAll(req.params.ids, req.user)
      if (!found) return missing()
      const copies = found.map((record) => type.show(type.insert(record, req.user, { copy: true }), req.user))
      return { data: copies, message: '复制成功' }
    })
  }

  const records = {
    /** Defines a record type (or merges options into one already defined); answers its handle. */
    define(serveUrl, options = {}) {
      let type = types.get(serveUrl)
      if (!type) {
        type = makeType(serveUrl)
        types.set(serveUrl, type)
        if (options.operations) type.operations = new Set(options.operations)
        serveGeneric(type)
      }
      const { schema, owned, operations, ...rest } = options
      Object.assign(type.options, rest)
      if (owned !== undefined) type.owned = owned
      if (schema) {
        type.options.schema = schema
        type.validate = ajv.compile({ type: 'object', ...withBlankCheck(schema) })
      }
      return type
    },
    /** The handle of a defined type, or null. */
    type(serveUrl) {
      return types.get(serveUrl) || null
    },
    types,
    Refusal,
  }
  return records
}
