// The stand-in's task lists with a heavy user's year: a list of 1,500 tasks reads the tasks (for
// their parents' names) and the categories once per answer, not once per row.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { startService } from '../service/server.mjs'
import { seedHeavyYear } from '../service/data/heavy-year.mjs'

let service
let token

before(async () => {
  service = await startService()
  service.seedDemo()
  seedHeavyYear(service)
  token = service.signIn('demo').token
})
after(() => service?.close())

const TASK = '/personaltask/task/'
// a week of the heavy year with logs of tasks planned in it and of others
const WEEK = '2026-11-23'
const LISTS = [
  ['任务看板, 任务清单', '/pro/personaltask/task/listWithChildren'],
  ['任务日历', '/pro/personaltask/task/listWithScope?startTime=2026-01-01%2000:00:00&endTime=2027-01-01%2000:00:00'],
  ['收集箱', '/pro/personaltask/task/getCollectionBoxList'],
  ['长期任务', '/pro/personaltask/task/getLongTermList'],
  // 周计划: the week's tasks, each with its hours logged in the week
  ['周计划', `/pro/personaltask/task/listByWeek?date=${WEEK}`],
  ['周计划 (other records)', `/pro/personaltask/task/listExtraByWeek?date=${WEEK}`],
]

test('a task list reads the tasks and the categories a few times per answer, not once per row', async (t) => {
  const { all, get } = service.store
  const reads = new Map()
  const count = (url) => reads.set(url, (reads.get(url) || 0) + 1)
  service.store.all = (url) => (count(url), all(url))
  service.store.get = (url, id) => (count(url), get(url, id))
  t.after(() => Object.assign(service.store, { all, get }))

  const parents = new Set(service.store.all(TASK).map((task) => task.parentId))
  for (const [pages, address] of LISTS) {
    reads.clear()
    const res = await fetch(`${service.url}${address}`, { headers: { 'X-Token': token } })
    assert.equal(res.status, 200, address)
    const { data } = await res.json()
    assert.ok(data.length > 5, `${pages}: ${data.length} tasks`)
    // the answer still names each task's parent
    const named = data.filter((task) => task.parentId)
    for (const task of named) assert.ok(parents.has(task.parentId) && task.parentIdName, `${pages}: ${task.id}`)
    for (const [table, times] of reads)
      assert.ok(times <= 5, `${pages}: ${table} read ${times}× for ${data.length} tasks`)
  }
})
