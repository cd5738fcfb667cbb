// The stand-in holding a heavy user's year (the demo plus 1,500 of each record): the seeding is
// whole and consistent, and a list reads each table its rows show names or figures from once, not
// once per row (reading a whole table per row made a page of 20 users take seconds, the goals 15).
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { startService } from '../service/server.mjs'
import { seedHeavyYear, HEAVY_FAMILIES, HABITS_WITH_A_YEAR } from '../service/data/heavy-year.mjs'

const COUNT = 1500
let service
let token
let held

before(async () => {
  service = await startService()
  service.seedDemo()
  held = seedHeavyYear(service, { count: COUNT })
  token = service.signIn('demo').token
})
after(() => service?.close())

test('the heavy year: every family at its count, each copy pointing at records that exist', () => {
  for (const url of Object.keys(HEAVY_FAMILIES)) assert.equal(held[url], COUNT, url)
  const ids = (url) => new Set(service.store.all(url).map((r) => r.id))
  const tasks = service.store.all('/personaltask/task/')
  const taskIds = ids('/personaltask/task/')
  const subtasks = tasks.filter((t) => t.parentId)
  assert.ok(subtasks.length > 100, 'tasks with subtasks')
  for (const t of subtasks) assert.ok(taskIds.has(t.parentId), `${t.id} under ${t.parentId}`)
  // the copies stay the demo account's own
  assert.ok(tasks.every((t) => (t.ownerId ?? 'u-demo') === 'u-demo'))
  const types = ids('/system/dictionaryType/')
  for (const item of service.store.all('/system/dictionaryItem/')) assert.ok(types.has(item.dictionaryType), item.id)
  const habits = ids('/habit/habit/')
  const checkins = service.store.all('/habit/habitCheckin/')
  for (const c of checkins) assert.ok(habits.has(c.habitId), c.id)
  assert.ok(new Set(checkins.map((c) => c.habitId)).size >= HABITS_WITH_A_YEAR)
  // one note a day, as the service keeps them
  const days = service.store.all('/dailyNote/note/').map((n) => n.noteDate)
  assert.equal(new Set(days).size, days.length)
})

test('a list reads each table its rows show names or figures from at most once', async (t) => {
  const cases = [
    ['/pro/system/user/page?pageNum=1&pageSize=20', ['/system/dictionaryItem/', '/system/dictionaryType/']],
    [
      '/pro/system/user/page?pageNum=1&pageSize=20&organization=org-hq&ignoreParent=true',
      ['/system/dictionaryItem/', '/system/organization/'],
    ],
    ['/pro/system/organization/page?pageNum=1&pageSize=20', ['/system/dictionaryItem/']],
    ['/pro/system/permissionItem/page?pageNum=1&pageSize=20', ['/system/dictionaryItem/']],
    ['/pro/system/log/page?pageNum=1&pageSize=20', ['/system/dictionaryItem/']],
    ['/pro/system/module/page?pageNum=1&pageSize=20', ['/system/dictionaryItem/']],
    // every goal shows its progress over its tasks, every series its items' counts
    ['/pro/goal/goal/page?pageNum=1&pageSize=20', ['/personaltask/task/']],
    ['/pro/goal/goal/list', ['/personaltask/task/']],
    ['/pro/learning/learningSeries/list', ['/learning/learningItem/']],
    ['/pro/learning/learningSeries/statistics', ['/learning/learningItem/']],
    // six weeks of days, each looked up among the days entered
    ['/pro/system/holiday/calendar?start=2026-11-30&end=2027-01-10', ['/system/holiday/']],
  ]
  const all = service.store.all
  const reads = new Map()
  service.store.all = (url) => {
    reads.set(url, (reads.get(url) || 0) + 1)
    return all(url)
  }
  t.after(() => (service.store.all = all))
  for (const [address, tables] of cases) {
    reads.clear()
    const res = await fetch(`${service.url}${address}`, { headers: { 'X-Token': token } })
    assert.equal(res.status, 200, address)
    const { data } = await res.json()
    assert.ok((data.records ?? data.days ?? data).length ?? Object.keys(data).length, address)
    // a dictionary read once per code it names (a status and a kind at most), a tree once
    for (const table of tables)
      assert.ok((reads.get(table) || 0) <= 3, `${address}: ${table} read ${reads.get(table)}×`)
  }
})

test('the coming anniversaries are counted once while they and the day stay as they are', async (t) => {
  const BASE = '/anniversary/anniversary/'
  const all = service.store.all
  let reads = 0
  service.store.all = (url) => {
    if (url === BASE) reads += 1
    return all(url)
  }
  t.after(() => (service.store.all = all))
  const ask = async () => {
    const res = await fetch(`${service.url}/pro${BASE}listUpcoming`, { headers: { 'X-Token': token } })
    assert.equal(res.status, 200)
    return (await res.json()).data
  }
  const first = await ask()
  assert.ok(first.length >= COUNT)
  assert.deepEqual(await ask(), first)
  assert.equal(reads, 1, 'the second ask read the anniversaries again')
  // a change is seen at the next ask
  const [one] = first
  const res = await fetch(`${service.url}/pro${BASE}${one.id}/changeStatus?status=ARCHIVED`, {
    method: 'PUT',
    headers: { 'X-Token': token },
  })
  assert.equal(res.status, 200)
  const after = await ask()
  assert.equal(after.length, first.length - 1)
  assert.ok(!after.some((a) => a.id === one.id))
})

test('the coming and the archived anniversaries are worked out in one reading of them', async (t) => {
  const BASE = '/anniversary/anniversary/'
  const ask = async (address) => {
    const res = await fetch(`${service.url}/pro${BASE}${address}`, { headers: { 'X-Token': token } })
    assert.equal(res.status, 200, address)
    return (await res.json()).data
  }
  // a change first, so that nothing is kept from an earlier test, and one archived to list
  const [one] = await ask('listUpcoming')
  const res = await fetch(`${service.url}/pro${BASE}${one.id}/changeStatus?status=ARCHIVED`, {
    method: 'PUT',
    headers: { 'X-Token': token },
  })
  assert.equal(res.status, 200)
  const all = service.store.all
  let reads = 0
  service.store.all = (url) => {
    if (url === BASE) reads += 1
    return all(url)
  }
  t.after(() => (service.store.all = all))
  const upcoming = await ask('listUpcoming')
  const archived = await ask('list?status=ARCHIVED')
  const every = await ask('list')
  assert.equal(reads, 1, 'the anniversaries were read once per answer')
  assert.ok(archived.some((a) => a.id === one.id && a.status === 'ARCHIVED'))
  assert.ok(archived.every((a) => a.status === 'ARCHIVED'))
  assert.equal(upcoming.length + archived.length, every.length)
  assert.ok(!upcoming.some((a) => a.id === one.id))
})

test("a whole list shows its rows' organisations and parents without a store read per row", async (t) => {
  const { get, all } = service.store
  const reads = { get: 0, all: 0 }
  service.store.get = (...args) => (reads.get++, get(...args))
  service.store.all = (...args) => (reads.all++, all(...args))
  t.after(() => Object.assign(service.store, { get, all }))
  for (const [address, parent, family] of [
    ['/pro/system/user/list', 'organization', '/system/organization/'],
    ['/pro/system/organization/list', 'organization', '/system/organization/'],
    ['/pro/system/userGroup/list', 'userGroup', '/system/userGroup/'],
    ['/pro/system/permissionItem/list', 'permissionItem', '/system/permissionItem/'],
  ]) {
    const names = new Map(all(family).map((r) => [r.id, r.name]))
    Object.assign(reads, { get: 0, all: 0 })
    const res = await fetch(`${service.url}${address}`, { headers: { 'X-Token': token } })
    const rows = (await res.json()).data
    assert.equal(rows.length, COUNT, address)
    const named = rows.filter((r) => names.has(r[parent]))
    assert.ok(named.length > 0, address)
    for (const row of named) assert.equal(row[`${parent}Name`], names.get(row[parent]), `${address} ${row.id}`)
    // the session and the request's own lookups, never one per row
    assert.ok(reads.get + reads.all <= 100, `${address}: ${reads.get} reads of one record, ${reads.all} of a table`)
  }
})
