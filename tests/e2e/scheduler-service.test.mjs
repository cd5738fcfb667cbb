// The stand-in's scheduled jobs: a timetable is stored only when it fires at some time from the
// service's now on, whether it is added or set by a modify; a refused one leaves nothing behind.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useService } from '../lib/suite.mjs'
import { serviceCalls } from '../lib/helpers.mjs'

const service = useService()
let token

const URL = '/scheduler/schedulerJob/'
const NEVER = '【调度触发】不会在任何时间触发'
const row = { job: 'job-cleanup', name: '夜间清理', status: 'NORMAL' }

beforeEach(() => {
  service.seedDemo()
  token = service.signIn().token
  service.clock.set('2026-12-16 15:00:00') // a Wednesday
})

const { call, data } = serviceCalls(
  () => service,
  () => token,
)

// [timetable, refusal or '' when it is stored]
const TIMETABLES = [
  ['0 0 0 30 2 ?', NEVER], // 30 February
  ['0 0 0 31 4 ?', NEVER], // 31 April
  ['0 0 0 31 6 ?', NEVER], // 31 June
  ['0 0 12 31 APR,JUN,SEP,NOV ?', NEVER],
  ['0 0 0 29 2 ? 2097-2099', NEVER], // no leap year among them
  ['0 0 9 * * ? 2020-2025', NEVER], // years gone by
  ['0 0 10 16 12 ? 2026', NEVER], // this morning, the only time it names
  ['0 0 0 ? 2 2#5 2027', NEVER], // February 2027 has four Mondays
  ['0 0 0 L-3 * ?', '【调度触发】的写法无效：0 0 0 L-3 * ?'], // a form the scheduler does not read
  ['0 0 0 29 2 ? 2096-2099', ''], // 2096 is a leap year
  ['0 0 0 29 2 ?', ''],
  ['0 0 16 16 12 ? 2026', ''], // this afternoon
  ['0 0 0 31 * ?', ''],
  ['0 0 0 L 2 ?', ''],
  ['0 0 0 ? 2 2#4 2027', ''],
  ['0 0 8 ? * MON-FRI', ''],
  ['0 0 12 1 JAN,JUL ?', ''],
  ['* * * ? * *', ''],
]

test('a timetable is stored by add and by modify only when it fires again; a refused one stores nothing', async () => {
  const before = () => service.store.get(URL, 'sj-cleanup')
  for (const [cronExpression, refusal] of TIMETABLES) {
    const added = await call('POST', URL, { body: { ...row, name: `作业 ${cronExpression}`, cronExpression } })
    const stored = service.store.all(URL).filter((r) => r.name === `作业 ${cronExpression}`)
    const modified = await call('PUT', URL, { body: { ...before(), cronExpression } })
    if (refusal) {
      assert.deepEqual([added.status, added.body.message], [400, refusal], `add ${cronExpression}`)
      assert.deepEqual([modified.status, modified.body.message], [400, refusal], `modify ${cronExpression}`)
      assert.deepEqual(stored, [], `add ${cronExpression} stored nothing`)
      assert.equal(before().cronExpression, '0 0 3 * * ?', `modify ${cronExpression} kept the old timetable`)
    } else {
      assert.equal(added.status, 200, `add ${cronExpression}: ${added.body.message}`)
      assert.deepEqual(
        stored.map((r) => r.cronExpression),
        [cronExpression],
      )
      assert.equal(modified.status, 200, `modify ${cronExpression}: ${modified.body.message}`)
      assert.equal(before().cronExpression, cronExpression)
      await data('PUT', URL, { body: { ...before(), cronExpression: '0 0 3 * * ?' } })
    }
  }
})

test('a job whose timetable has run its course can still be paused, resumed and edited; a new timetable must fire', async () => {
  const job = await data('POST', URL, { body: { ...row, name: '年末盘点', cronExpression: '0 0 18 31 12 ? 2026' } })
  service.clock.set('2027-01-02 09:00:00')
  await data('PUT', `${URL}${job.id}/pause`)
  await data('PUT', `${URL}${job.id}/resume`)
  const edited = await data('PUT', URL, { body: { ...service.store.get(URL, job.id), remark: '已结束' } })
  assert.deepEqual([edited.remark, edited.cronExpression], ['已结束', '0 0 18 31 12 ? 2026'])
  const refused = await call('PUT', URL, {
    body: { ...service.store.get(URL, job.id), cronExpression: '0 0 18 30 12 ? 2026' },
  })
  assert.deepEqual([refused.status, refused.body.message], [400, NEVER])
  assert.equal(service.store.get(URL, job.id).cronExpression, '0 0 18 31 12 ? 2026')
})
