// The first look at a record body sent to add or change a record: every field the record type
// knows must be of the kind its schema allows (a text or number, a list, an object) before any of
// the service's code reads it. An object where a text belongs ({"toString": "EQ"}) cannot even be
// turned into text, and a list's operations on an object fail: both are the sender's fault, and
// the answer names the field, whatever route of the family takes the body.
//
// Every other route gets the body through `guardBody`: a value is checked for its kind when a
// handler first uses it as another kind (an object or a list turned into text or a number, a list
// read as a record, a record used as a list or a text), and that use refuses the request with 400,
// so no handler converts what it did not check and nothing it wrote is kept.
import { labelFor } from './data/field-labels.mjs'
import { Refusal } from './records.mjs'

/** How a refusal names a field: by its label, else as it was sent. */
const labelOf = (field, labels) => labelFor(field, labels) ?? field

const kindOf = (value) =>
  Array.isArray(value) ? 'list' : value !== null && typeof value === 'object' ? 'object' : 'plain'
const KIND_OF_TYPE = { array: 'list', object: 'object' }

/** The kinds of value a schema allows, or null when it leaves the kind open. */
function kindsOf(schema) {
  if (!schema || typeof schema !== 'object') return null
  const kinds = new Set()
  for (const type of [].concat(schema.type ?? [])) kinds.add(KIND_OF_TYPE[type] ?? 'plain')
  for (const value of [...(schema.enum ?? []), ...('const' in schema ? [schema.const] : [])]) kinds.add(kindOf(value))
  for (const branch of [...(schema.anyOf ?? []), ...(schema.oneOf ?? [])]) {
    const inner = kindsOf(branch)
    if (!inner) return null
    for (const kind of inner) kinds.add(kind)
  }
  return kinds.size ? kinds : null
}

/** The properties a schema names, its branches' included. */
function propertiesOf(schema) {
  const branches = [...(schema?.anyOf ?? []), ...(schema?.oneOf ?? [])]
  return Object.assign({}, ...branches.map(propertiesOf), schema?.properties)
}

// A record's id is a text or a number in every family, with a schema or without one.
const ID = { type: ['string', 'number', 'null'] }

/** The path (field names, list positions) of the first value of the wrong kind, or null. */
function misfit(value, schema, path) {
  const kinds = kindsOf(schema)
  const kind = kindOf(value)
  if (kinds && !kinds.has(kind)) return path
  if (kind === 'object') {
    for (const [key, inner] of Object.entries(propertiesOf(schema))) {
      if (!Object.hasOwn(value, key)) continue
      const found = misfit(value[key], inner, [...path, key])
      if (found) return found
    }
  }
  if (kind === 'list' && schema?.items && typeof schema.items === 'object' && !Array.isArray(schema.items)) {
    for (const [i, item] of value.entries()) {
      const found = misfit(item, schema.items, [...path, i])
      if (found) return found
    }
  }
  return null
}

/**
 * Why a body sent to add or change a record of `type` cannot be read, or '' when its fields are of
 * the kinds the type's schema allows. Only kinds are looked at here; the record's own check
 * (required fields, lengths, formats) follows when it is stored.
 */
export function bodyShapeProblem(type, body) {
  if (kindOf(body) !== 'object') return ''
  const schema = { ...type.options.schema, type: 'object' }
  const path = misfit(body, { ...schema, properties: { id: ID, ...propertiesOf(schema) } }, [])
  if (!path) return ''
  const field = path.filter((part) => typeof part === 'string').at(-1)
  return `【${labelOf(field, type.options.labels)}】格式不正确`
}

/**
 * The field holding an object that redefines what every object has ({"toString": 1}, a
 * "__proto__" or "constructor" key), or null; at the top, the key itself. No text can be made of
 * such an object and code that asks it what any object answers is misled: no record takes one.
 */
function shadowingField(value, field) {
  if (value === null || typeof value !== 'object') return null
  if (!Array.isArray(value)) {
    const own = Object.keys(value).find((key) => key in Object.prototype)
    if (own !== undefined) return field || own
  }
  for (const [key, inner] of Object.entries(value)) {
    const found = shadowingField(inner, Array.isArray(value) ? field : key)
    if (found !== null) return found
  }
  return null
}

/**
 * Why a JSON body cannot be read at all, or '': an object in it redefines what every object has.
 * Asked of every body before any handler; `labels` are the record type's own names for fields.
 */
export function unreadableBodyProblem(body, labels) {
  const field = shadowingField(body, '')
  return field === null ? '' : `【${labelOf(field, labels)}】格式不正确`
}

export const NOT_A_RECORD = '请求体必须是一条记录'
export const NOT_A_LIST = '请求体必须是一个列表'

// Members of lists and texts that a record lacks: reading one from a record means the handler took
// it for a list or a text.
const isListOrTextMember = (key) => (key in Array.prototype || key in String.prototype) && !(key in Object.prototype)
// Names JSON.stringify and promises look up on any object: not fields a handler reads.
const PROBES = new Set(['toJSON', 'then'])

/** The refusal for a value at `path` (field names and list positions) used as another kind. */
function misuse(path, list) {
  const field = path.filter((part) => typeof part === 'string').at(-1)
  if (field !== undefined) return new Refusal(`【${labelOf(field)}】格式不正确`)
  if (path.length) return new Refusal('请求体中的列表项格式不正确')
  return new Refusal(list ? NOT_A_RECORD : NOT_A_LIST)
}

function guarded(value, path, reads, seen) {
  if (value === null || typeof value !== 'object') return value
  if (seen.has(value)) return seen.get(value)
  const list = Array.isArray(value)
  const proxy = new Proxy(value, {
    get(target, key, receiver) {
      if (key === Symbol.toPrimitive)
        return () => {
          throw misuse(path, list)
        }
      if (typeof key === 'symbol') {
        if (key === Symbol.iterator && !list) throw misuse(path, list)
        return Reflect.get(target, key, receiver)
      }
      // a JSON body is never an upload, whatever it says
      if (!path.length && key === 'multipart') return undefined
      if (Object.hasOwn(target, key)) {
        if (!list) reads.add([...path, key].join('.'))
        // every position of a list is read as its first: one field, however long the list
        return guarded(target[key], [...path, list ? 0 : key], reads, seen)
      }
      if (key in target) return Reflect.get(target, key, receiver)
      if (PROBES.has(key)) return undefined
      if (list ? !/^\d+$/.test(key) : isListOrTextMember(key)) throw misuse(path, list)
      if (!list) reads.add([...path, key].join('.'))
      return undefined
    },
  })
  seen.set(value, proxy)
  return proxy
}

/** A body that is no record nor list (a number, a text, null): it reads as text and nothing else. */
function boxed(value, reads) {
  const notARecord = () => {
    throw new Refusal(NOT_A_RECORD)
  }
  return new Proxy(Object.create(null), {
    get(_, key) {
      if (key === Symbol.toPrimitive || key === 'toJSON') return value === null ? notARecord : () => value
      if (key === Symbol.iterator) throw new Refusal(NOT_A_LIST)
      if (typeof key === 'symbol' || key === 'multipart' || key === 'then') return undefined
      reads.add(key)
      return notARecord()
    },
    has: notARecord,
    ownKeys: notARecord,
  })
}

/**
 * The body as a handler gets it: nothing stays nothing, every other body is checked as the
 * handler uses it (see the head of this file). The record fields the handler read, in the order
 * it read them, are added to `reads`.
 */
export function guardBody(body, reads = new Set()) {
  if (body === undefined) return undefined
  if (body !== null && typeof body === 'object') return guarded(body, [], reads, new WeakMap())
  return boxed(body, reads)
}

/** The text of a body sent as text (not JSON), or null. */
export function bodyText(body) {
  try {
    const text = body?.[Symbol.toPrimitive]?.()
    return typeof text === 'string' ? text : null
  } catch {
    return null
  }
}
