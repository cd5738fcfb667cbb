// The first look at a record body sent to add or change a record: every field the record type
// knows must be of the kind its schema allows (a text or number, a list, an object) before any of
// the service's code reads it. An object where a text belongs ({"toString": "EQ"}) cannot even be
// turned into text, and a list's operations on an object fail: both are the sender's fault, and
// the answer names the field, whatever route of the family takes the body.
import { FIELD_LABELS } from './data/field-labels.mjs'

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
  return `【${type.options.labels?.[field] ?? FIELD_LABELS[field] ?? field}】格式不正确`
}
