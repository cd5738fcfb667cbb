// A name of blanks is no name: every create route of the stand-in refuses a required text of blanks
// only (spaces, full-width spaces, tabs) with 400 naming the field, as it refuses an empty one.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useService } from '../lib/suite.mjs'
import { serviceCalls } from '../lib/helpers.mjs'

const service = useService()
let token
const { call } = serviceCalls(
  () => service,
  () => token,
)

const BLANKS = ['   ', '\u3000\u3000\u3000', '\t \t']
const complaints = (message) => new Set(String(message ?? '').match(/【[^】]+】不能为空/g) ?? [])

/** The required texts of each record family that has a create route: strings of at least one character. */
function requiredTexts() {
  const rows = []
  for (const [serveUrl, type] of service.records.types) {
    const properties = type.options.schema?.properties ?? {}
    if (!type.operations?.has('add')) continue
    for (const [field, schema] of Object.entries(properties))
      if ([].concat(schema?.type ?? []).includes('string') && schema.minLength >= 1) rows.push([serveUrl, field])
  }
  return rows
}

test('every create route refuses a required text of blanks with 400 naming the field', async () => {
  token = service.signIn().token
  const rows = requiredTexts()
  assert.ok(rows.length > 80, `only ${rows.length} required texts found`)
  const passed = []
  for (const [serveUrl, field] of rows) {
    // the same body with the field filled: the complaint that goes away is the one naming the field
    const filled = await call('POST', serveUrl, { body: { [field]: '有内容' } })
    for (const blank of BLANKS) {
      const refused = await call('POST', serveUrl, { body: { [field]: blank } })
      assert.equal(refused.status, 400, `${serveUrl} ${field} ${JSON.stringify(blank)}: ${refused.status}`)
      const named = [...complaints(refused.body.message)].filter((c) => !complaints(filled.body?.message).has(c))
      assert.equal(named.length, 1, `${serveUrl} ${field} ${JSON.stringify(blank)}: ${refused.body.message}`)
    }
    passed.push(`${serveUrl}${field}`)
  }
  assert.equal(passed.length, rows.length)
})

test('目标 → 新建目标 with three spaces in 名称 is refused; a name with blanks around it is kept as typed', async () => {
  token = service.signIn().token
  const goal = { startTime: '2025-06-01 00:00:00', endTime: '2025-06-30 00:00:00', status: 'IN_PROGRESS' }
  const refused = await call('POST', '/goal/goal/', { body: { ...goal, name: '   ' } })
  assert.equal(refused.status, 400)
  assert.equal(refused.body.message, '【名称】不能为空')
  const modified = await call('POST', '/goal/goal/', { body: { ...goal, name: ' 读完三本书 ' } })
  assert.equal(modified.status, 200)
  assert.equal(modified.body.data.name, ' 读完三本书 ')
  const renamed = await call('PUT', '/goal/goal/', { body: { ...modified.body.data, name: '\u3000' } })
  assert.equal(renamed.status, 400)
  assert.equal(renamed.body.message, '【名称】不能为空')
})
