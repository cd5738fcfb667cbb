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
    [rule('and', group('or', when('name', 'LK', "O'Brien"), when('startTime', 'GE', '2026-12-01'))), "(name LIKE '%O''Brien%' OR start_time >= '2026-12-01')"],
    [rule('or', group('and', when('name', 'RL', 'a')), group('and', when('name', 'LL', 'b'), when('days', 'NN'))), "(name LIKE 'a%') OR (name LIKE '%b' AND days IS NOT NULL)"],
    [rule('and', group('and', when('organization', 'IN', ['{@CurrentDepartment@}', 'org-rd']))), "(organization IN ({@CurrentDepartment@}, 'org-rd'))"],
    [rule('and', group('and', when('{@CurrentUserGroup@}', 'CT', ['ug-admin']))), "({@CurrentUserGroup@} IN ('ug-admin'))"],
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

test('a view\'s fields: added once from a property, ordered from 0, cleared', async () => {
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
  await call('PUT', 'viewProperty/ev-modify/updateSort', [{ index: 0, code: 'days' }, { index: 1, code: 'name' }])
  const listed = await call('GET', 'viewProperty/ev-modify/list')
  assert.deepEqual(listed.data.map((f) => f.code).slice(0, 2), ['days', 'name'])
  const batch = await call('POST', 'viewProperty/ev-modify/addBatchFromModelProperty')
  assert.equal(batch.data, 1) // only 状态 was missing of the six
  await call('DELETE', 'viewProperty/ev-modify/clear')
  assert.deepEqual((await call('GET', 'viewProperty/ev-modify/list')).data, [])
  // another view keeps its fields
  assert.equal((await call('GET', 'viewProperty/ev-add/list')).data.length, 3)
})
