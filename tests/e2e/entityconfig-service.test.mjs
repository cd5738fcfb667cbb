// The stand-in's low-code rules: the SQL fragment of a data-permission rule (values quoted,
// symbolic values left for the back end, property codes that are not plain words refused) and
// the order and uniqueness of a view's fields.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useService } from '../lib/suite.mjs'
import { sqlOfRule } from '../service/routes/entityconfig.mjs'

const service = useService()
const group = (logicalOperator, ...conditions) => ({ conditions, logicalOperator })
const rule = (logicalOperator, ...filters) => ({ filters, logicalOperator })
const when = (property, operator, value) => ({ property, operator, value })

test('the SQL fragment of a rule', () => {
  const cases = [
    [rule('and', group('and', when('name', 'EQ', 'x'))), "(name = 'x')"],
    [
      rule('and', group('or', when('name', 'LK', "O'Brien"), when('startTime', 'GE', '2026-12-01'))),
      "(name LIKE '%O''Brien%' ESCAPE '!' OR start_time >= '2026-12-01')",
    ],
    [
      rule('or', group('and', when('name', 'RL', 'a')), group('and', when('name', 'LL', 'b'), when('days', 'NN'))),
      "(name LIKE 'a%' ESCAPE '!') OR (name LIKE '%b' ESCAPE '!' AND days IS NOT NULL)",
    ],
    // "%", "_" and the escape character itself match themselves
    [rule('and', group('and', when('name', 'LK', '50%_off!'))), "(name LIKE '%50!%!_off!!%' ESCAPE '!')"],
    [
      rule('and', group('and', when('days', 'GT', 3), when('name', 'RL', "a'"))),
      "(days > '3' AND name LIKE 'a''%' ESCAPE '!')",
    ],
    [
      rule('and', group('and', when('organization', 'IN', ['{@CurrentDepartment@}', 'org-rd']))),
      "(organization IN ({@CurrentDepartment@}, 'org-rd'))",
    ],
    [
      rule('and', group('and', when('{@CurrentUserGroup@}', 'CT', ['ug-admin']))),
      "({@CurrentUserGroup@} IN ('ug-admin'))",
    ],
    [rule('and', group('and', when('status', ['select', 'NQ'], 'NORMAL'))), "(status <> 'NORMAL')"],
    [rule('and', group('and')), ''],
    [{}, ''],
  ]
  for (const [input, sql] of cases) assert.equal(sqlOfRule(input), sql)
  for (const property of ['name; DROP TABLE leave', 'a b', '1abc', '']) {
    assert.throws(() => sqlOfRule(rule('and', group('and', when(property, 'EQ', 'x')))), /不能用于数据权限/, property)
  }
  assert.throws(() => sqlOfRule(rule('and', group('and', when('name', 'XX', 'x')))), /不支持的运算符/)
})

test('a value never leaves its string literal, and a rule of another shape is refused', () => {
  // where "\\" escapes, 'x\' followed by ' OR 1=1 -- ' would close the literal early
  for (const value of ['x\\', "x\\' OR 1=1 -- ", 'a\u0000b', 'line\nbreak']) {
    for (const operator of ['EQ', 'LK', 'IN']) {
      assert.throws(
        () => sqlOfRule(rule('and', group('and', when('name', operator, value)))),
        /不能用于数据权限的字符/,
        `${operator} ${JSON.stringify(value)}`,
      )
    }
  }
  const malformed = [
    ['filters not a list', { filters: 'x' }],
    ['a rule that is a list', []],
    ['a group that is text', { filters: ['x'] }],
    ['conditions as text', { filters: [{ conditions: 'name = 1' }] }],
    ['a condition that is text', rule('and', group('and', 'name = 1'))],
    ['an object value', rule('and', group('and', when('name', 'EQ', { toString: 'x' })))],
    ['a list of objects', rule('and', group('and', when('name', 'IN', [{ a: 1 }])))],
    ['an empty IN', rule('and', group('and', when('name', 'IN', [])))],
    ['a property that is not text', rule('and', group('and', when(['name'], 'EQ', 'x')))],
    // objects no text can be made of, where the rule holds a text
    ['an object property', rule('and', group('and', when({ toString: 'name' }, 'EQ', 'x'))), 'property'],
    ['an object operator', rule('and', group('and', when('name', { toString: 'EQ' }, 'x'))), 'operator'],
    [
      'an object as the chosen operator',
      rule('and', group('and', when('name', ['select', { toString: 'EQ' }], 'x'))),
      'operator',
    ],
    ['an object joining a group', rule('and', group({ toString: 'or' }, when('name', 'EQ', 'x'))), 'logicalOperator'],
    [
      'an object joining the groups',
      rule({ toString: 'or' }, group('and', when('name', 'EQ', 'x'))),
      'logicalOperator',
    ],
  ]
  for (const [what, input, field = ''] of malformed)
    assert.throws(
      () => sqlOfRule(input),
      (error) => error.status === 400 && error.message.includes(field),
      what,
    )
})

test('生成SQL answers 400 for a rule it cannot read; a property code unfit for rules is refused when saved', async () => {
  service.seedSystem()
  service.seedEntityConfig()
  const { token } = service.signIn('demo')
  const call = async (method, path, body) => {
    const res = await fetch(`${service.url}/pro/entityconfig/${path}`, {
      method,
      headers: { 'X-Token': token, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    })
    return { status: res.status, ...(await res.json()) }
  }
  const [property] = service.store.all('/entityconfig/entityModelProperty/')
  const model = property.entityModel
  for (const text of [
    '{"filters": "x"}',
    '{"filters": [{"conditions": "a"}]}',
    JSON.stringify(rule('and', group('and', when('name', 'EQ', { a: 1 })))),
    JSON.stringify(rule('and', group('and', when('name', 'EQ', 'x\\')))),
  ]) {
    const res = await call('POST', `entityModelDataPermission/${model}/generateSqlPart`, text)
    assert.equal(res.status, 400, text)
  }
  const sql = await call(
    'POST',
    `entityModelDataPermission/${model}/generateSqlPart`,
    JSON.stringify(rule('and', group('and', when('name', 'EQ', 'x')))),
  )
  assert.deepEqual([sql.status, sql.data], [200, "(name = 'x')"])
  const before = JSON.stringify(service.store.all('/entityconfig/entityModelProperty/'))
  for (const code of ['name; DROP TABLE leave', 'a b', '1abc']) {
    const added = await call('POST', 'entityModelProperty/', { ...property, id: undefined, code, name: '坏属性' })
    assert.deepEqual([added.status, added.message], [400, `属性【${code}】不能用于数据权限`], code)
    const changed = await call('PUT', 'entityModelProperty/', { ...property, code })
    assert.equal(changed.status, 400, code)
  }
  assert.equal(JSON.stringify(service.store.all('/entityconfig/entityModelProperty/')), before)
  assert.equal(
    (await call('POST', 'entityModelProperty/', { ...property, id: undefined, code: 'leaveDays', name: '请假天数' }))
      .status,
    200,
  )
})

test("a view's fields: added once from a property, ordered from 0, cleared", async () => {
  service.seedSystem()
  service.seedEntityConfig()
  const { token } = service.signIn('demo')
  const call = async (method, path, body) => {
    const res = await fetch(`${service.url}/pro/entityconfig/${path}`, {
      method,
      headers: { 'X-Token': token, ...(body === undefined ? {} : { 'Content-Type': 'application/json' }) },
      body: body === undefined ? undefined : JSON.stringify(body),
    })
    return { status: res.status, ...(await res.json()) }
  }
  assert.equal((await call('POST', 'viewProperty/ev-modify/addFromModelProperty/days')).status, 200)
  const again = await call('POST', 'viewProperty/ev-modify/addFromModelProperty/days')
  assert.deepEqual([again.status, again.message], [400, '【天数】已存在'])
  assert.equal((await call('POST', 'viewProperty/ev-modify/addFromModelProperty/nothing')).status, 400)
  await call('PUT', 'viewProperty/ev-modify/updateSort', [
    { index: 0, code: 'days' },
    { index: 1, code: 'name' },
  ])
  const listed = await call('GET', 'viewProperty/ev-modify/list')
  assert.deepEqual(listed.data.map((f) => f.code).slice(0, 2), ['days', 'name'])
  const batch = await call('POST', 'viewProperty/ev-modify/addBatchFromModelProperty')
  assert.equal(batch.data, 1) // only 状态 was missing of the six
  await call('DELETE', 'viewProperty/ev-modify/clear')
  assert.deepEqual((await call('GET', 'viewProperty/ev-modify/list')).data, [])
  // another view keeps its fields
  assert.equal((await call('GET', 'viewProperty/ev-add/list')).data.length, 3)
})

test('a designed form is refused with a message when it holds a reserved field name, an endless list or a "{{…}}" text', async () => {
  service.seedSystem()
  service.seedEntityConfig()
  const { token } = service.signIn('demo')
  const save = async (rule, option = {}) => {
    const res = await fetch(`${service.url}/pro/entityconfig/entityView/updateAdvanceConfig`, {
      method: 'PUT',
      headers: { 'X-Token': token, 'Content-Type': 'application/json' },
      body: JSON.stringify({
        id: 'ev-template-modify',
        advanceConfigRule: JSON.stringify(rule),
        advanceConfigOption: JSON.stringify(option),
      }),
    })
    return { status: res.status, ...(await res.json()) }
  }
  const stored = () => service.store.get('/entityconfig/entityView/', 'ev-template-modify').advanceConfigRule
  const before = stored()
  const field = (extra) => ({ type: 'input', field: 'name', title: '名称', ...extra })
  const inColumn = (rule) => [
    { type: 'fcRow', children: [{ type: 'col', props: { span: 12 }, children: [field(), rule] }] },
  ]
  const options = Array.from({ length: 20000 }, (_, i) => ({ label: `选项${i}`, value: i }))
  for (const [rule, message] of [
    [inColumn(field({ field: '__proto__' })), '【表单规则】字段名“__proto__”是保留名'],
    [inColumn(field({ field: 'constructor' })), '【表单规则】字段名“constructor”是保留名'],
    [[field({ field: 'constructor' })], '【表单规则】字段名“constructor”是保留名'],
    [inColumn({ type: 'select', field: 'city', title: '城市', options }), '【表单规则】列表不能超过 1000 项'],
    [
      inColumn(field({ field: 'x', title: '{{$t.constructor}}' })),
      '【表单规则】文本不能含有“{{ }}”：{{$t.constructor}}',
    ],
  ]) {
    const res = await save(rule)
    assert.deepEqual([res.status, res.message], [400, message])
  }
  assert.equal(stored(), before, 'nothing refused was stored')
  assert.deepEqual(
    [await save([], { form: { labelSuffix: '{{$cookie.x}}' } })].map((r) => [r.status, r.message]),
    [[400, '【表单选项】文本不能含有“{{ }}”：{{$cookie.x}}']],
  )
  // within the bounds it is stored
  const fine = inColumn({ type: 'select', field: 'city', title: '城市 {x}', options: options.slice(0, 1000) })
  assert.equal((await save(fine)).status, 200)
  assert.deepEqual(JSON.parse(stored()), fine)
})
