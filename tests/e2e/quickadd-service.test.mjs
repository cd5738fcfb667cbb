// The stand-in's reading of quick-add lines, one at a time and in a batch, on a fixed clock: the
// day, time, repetition and duration each line gives its task, and the lines it cannot place.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useService } from '../lib/suite.mjs'
import { QUICK_ADD_LINES, QUICK_ADD_NOW, answerOf } from './quickadd-fixtures.mjs'

const TASK = '/personaltask/task/'
const TASK_REMINDER = '/personaltask/taskReminder/'
// Wednesday 16 December 2026, 10:00
const WEDNESDAY = '2026-12-16 10:00:00'
const service = useService()
let token

beforeEach(() => {
  token = service.signIn().token
  service.clock.set(WEDNESDAY)
})

async function post(path, body) {
  const res = await fetch(`${service.url}/pro${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Token': token },
    body: JSON.stringify(body),
  })
  assert.equal(res.status, 200)
  return (await res.json()).data
}

const fields = (t) => [t.name, t.startTime, t.endTime, t.recurrenceRule || '', Number(t.plannedDuration) || 0]

test('a batch places each line on its day, with its time, repetition and duration', async () => {
  const cases = [
    // a daily time already past today starts tomorrow; one still ahead starts today
    ['每天早上8点跑步', ['跑步', '2026-12-17 08:00:00', '2026-12-17 09:00:00', 'DAILY', 0]],
    ['每天晚上9点读书30分钟', ['读书', '2026-12-16 21:00:00', '2026-12-16 21:30:00', 'DAILY', 0.5]],
    ['周一交周报', ['交周报', '2026-12-21 00:00:00', '2026-12-22 00:00:00', '', 0]],
    ['周三下午3点开会', ['开会', '2026-12-16 15:00:00', '2026-12-16 16:00:00', '', 0]],
    ['下周三交报告', ['交报告', '2026-12-23 00:00:00', '2026-12-24 00:00:00', '', 0]],
    ['每周一晨跑', ['晨跑', '2026-12-21 00:00:00', '2026-12-22 00:00:00', 'WEEKLY', 0]],
    ['明天上午十点半面试 1个半小时', ['面试', '2026-12-17 10:30:00', '2026-12-17 12:00:00', '', 1.5]],
    ['3月1日体检', ['体检', '2027-03-01 00:00:00', '2027-03-02 00:00:00', '', 0]],
    ['整理书架', ['整理书架', null, null, '', 0]],
  ]
  const answer = await post('/voicetask/quickAdd/batch', { lines: cases.map(([line]) => line) })
  assert.equal(answer.created, cases.length)
  const tasks = service.records.type(TASK).all(null)
  for (const [line, expected] of cases) {
    const task = tasks.find((t) => t.name === expected[0])
    assert.ok(task, `no task for ${line}`)
    assert.deepEqual(fields(task), expected, line)
    if (expected[3]) assert.deepEqual([task.recurringFlag, task.recurrenceEndType], ['YES', 'NEVER'], line)
  }
})

test('a batch with a line that names no day is refused at that line, creating nothing', async () => {
  for (const [lines, failedLine] of [
    [['明天下午3点开会', '8点开会'], 2],
    [['下周整理书架', '明天开会'], 1],
  ]) {
    const answer = await post('/voicetask/quickAdd/batch', { lines })
    assert.deepEqual(
      [answer.created, answer.failedLine, answer.message],
      [0, failedLine, `第 ${failedLine} 行无法识别时间`],
    )
  }
  // a line that is only a time names no task
  const unnamed = await post('/voicetask/quickAdd/batch', { lines: ['明天开会', '明天下午1点到3点'] })
  assert.deepEqual([unnamed.created, unnamed.failedLine, unnamed.message], [0, 2, '第 2 行缺少任务名称'])
  assert.equal(service.records.type(TASK).all(null).length, 0)
})

test('a batch with a line whose task the service refuses is refused with 400 naming that line, creating nothing', async () => {
  const res = await fetch(`${service.url}/pro/voicetask/quickAdd/batch`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Token': token },
    body: JSON.stringify({ lines: ['明天下午3点开会', `后天上午9点${'长'.repeat(201)}`] }),
  })
  assert.equal(res.status, 400)
  assert.deepEqual(await res.json(), {
    data: { created: 0, failedLine: 2 },
    message: '【名称】不能超过 200 个字符',
  })
  assert.equal(service.records.type(TASK).all(null).length, 0)
})

test('one line is created when it places a time on a day, else handed back to confirm', async () => {
  const created = await post('/voicetask/quickAdd', { text: '每天早上8点跑步' })
  assert.equal(created.status, 'CREATED')
  const task = service.records.type(TASK).get(created.taskId, null)
  assert.deepEqual(fields(task), ['跑步', '2026-12-17 08:00:00', '2026-12-17 09:00:00', 'DAILY', 0])

  const confirm = await post('/voicetask/quickAdd', { text: '周一记得交周报' })
  assert.equal(confirm.status, 'CONFIRM')
  assert.deepEqual(
    [confirm.intent.name, confirm.intent.startTime, confirm.intent.endTime, confirm.intent.remindFlag],
    ['交周报', '2026-12-21 00:00:00', '2026-12-22 00:00:00', 'YES'],
  )
  assert.equal((await post('/voicetask/quickAdd', { text: '下周整理书架' })).intent.name, '下周整理书架')
})

test('each line of the shared table is stored, or handed back to confirm, as a careful reader reads it', async (t) => {
  for (const entry of QUICK_ADD_LINES) {
    await t.test(entry[0], async () => {
      service.clock.set(QUICK_ADD_NOW)
      const answer = await post('/voicetask/quickAdd', { text: entry[0] })
      let got
      if (answer.status === 'CREATED') {
        const task = service.records.type(TASK).get(answer.taskId, null)
        const reminders = service.records.type(TASK_REMINDER).query({ taskId: answer.taskId }, null)
        // the reminder asked for is one at the task's start
        assert.ok(reminders.every((r) => r.remindType === 'AT_TIME'))
        got = {
          status: answer.status,
          name: task.name,
          startTime: task.startTime,
          endTime: task.endTime,
          plannedHours: Number(task.plannedDuration) || null,
          recurrenceRule: task.recurrenceRule ?? '',
          reminder: reminders.length === 1,
        }
      } else {
        const { intent } = answer
        got = {
          status: answer.status,
          name: intent.name,
          startTime: intent.startTime,
          endTime: intent.endTime,
          plannedHours: intent.plannedHours ?? null,
          recurrenceRule: intent.recurrenceRule ?? '',
          reminder: intent.remindFlag === 'YES',
        }
      }
      assert.deepEqual(got, answerOf(entry))
    })
  }
})
