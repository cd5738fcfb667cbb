// Quick add and voice entry. The stand-in reads a line with its own reader (quickadd-reader.mjs):
// a line that places a named task at a time of day on a day (a date, or a repetition's first
// occurrence) is created at once, with an on-time reminder when the line asks for one; any other
// line is handed back for the user to confirm in the add form, with all that was read (a time on
// no named day on the day it next comes). Voice
// uploads must be WAV files; the "transcript" is the `transcript` field a test sends along (a
// stand-in cannot hear).
import { readTaskLine } from '../quickadd-reader.mjs'
import { TASK_REMINDER } from './01-personal-records.mjs'
import { Refusal } from '../records.mjs'

const TASK = '/personaltask/task/'
const CONFIRM_MESSAGE = '解析成功，已自动填充任务信息'

// The parsed task as the add form takes it over.
function intentOf(text, now) {
  const read = readTaskLine(text, now)
  const intent = {
    name: read.name,
    startTime: read.startTime,
    endTime: read.endTime,
    remindFlag: read.remindFlag,
    reliable: true,
  }
  if (read.recurrenceRule) Object.assign(intent, { recurrenceRule: read.recurrenceRule, recurrenceEndType: 'NEVER' })
  if (read.plannedHours != null) intent.plannedHours = read.plannedHours
  return { intent, read }
}

// A line the service creates at once: a named task at a time of day.
const createsAtOnce = ({ read }) => read.timed && Boolean(read.name)

// The task record a read line gives.
function taskOf({ intent }) {
  const task = {
    name: intent.name,
    startTime: intent.startTime || null,
    endTime: intent.endTime || null,
    status: 'TO_DO',
  }
  if (intent.recurrenceRule)
    Object.assign(task, { recurringFlag: 'YES', recurrenceRule: intent.recurrenceRule, recurrenceEndType: 'NEVER' })
  if (intent.plannedHours != null) task.plannedDuration = intent.plannedHours
  return task
}

function wavOf(body) {
  if (!body?.multipart) return null
  const file = body.files.find((f) => f.field === 'file')
  if (!file || body.fields?.voiceFormat !== 'wav') return null
  return file.data.subarray(0, 4).toString('latin1') === 'RIFF' &&
    file.data.subarray(8, 12).toString('latin1') === 'WAVE'
    ? file
    : null
}

export default function register(service) {
  // the task, and the on-time reminder the line asked for ("提醒我", "记得")
  const insertTask = (parsed, user) => {
    const created = service.records.type(TASK).insert(taskOf(parsed), user)
    if (parsed.intent.remindFlag === 'YES')
      service.records.type(TASK_REMINDER).insert({ taskId: created.id, remindType: 'AT_TIME' }, user)
    return created
  }

  service.route('POST', '/pro/voicetask/quickAdd', ({ body, user }) => {
    const text = String(body?.text ?? '').trim()
    if (!text) return { status: 400, message: '内容不能为空' }
    const now = service.clock.now()
    const parsed = intentOf(text, now)
    if (createsAtOnce(parsed)) {
      const created = insertTask(parsed, user)
      return { data: { status: 'CREATED', taskId: created.id, message: '已添加', originalText: text } }
    }
    return { data: { status: 'CONFIRM', intent: parsed.intent, message: CONFIRM_MESSAGE, originalText: text } }
  })

  service.route('POST', '/pro/voicetask/quickAdd/batch', ({ body, user }) => {
    const lines = Array.isArray(body?.lines) ? body.lines.map((l) => String(l).trim()) : null
    if (!lines || !lines.length) return { status: 400, message: '没有可创建的内容' }
    const now = service.clock.now()
    const parsed = lines.map((line) => intentOf(line, now))
    // the service refuses the whole batch at the first line it cannot read
    const failed = parsed.findIndex((p) => !p.read.readable || !p.read.name)
    if (failed >= 0) {
      const why = parsed[failed].read.readable ? '缺少任务名称' : '无法识别时间'
      return { data: { created: 0, failedLine: failed + 1, message: `第 ${failed + 1} 行${why}` } }
    }
    // a line whose task the service refuses (a name over 200 characters) refuses the whole batch,
    // naming the line; nothing of it is kept
    for (const [i, p] of parsed.entries()) {
      try {
        insertTask(p, user)
      } catch (error) {
        if (!(error instanceof Refusal)) throw error
        return { status: error.status, message: error.message, data: { created: 0, failedLine: i + 1 } }
      }
    }
    return { data: { created: parsed.length } }
  })

  service.route('POST', '/pro/voicetask/voiceTask/parse', ({ body }) => {
    const file = wavOf(body)
    if (!file) return { status: 400, message: '请上传 WAV 录音' }
    const transcript = String(body.fields.transcript ?? '明天下午3点开会')
    return {
      data: { transcript, degraded: false, message: '', intent: intentOf(transcript, service.clock.now()).intent },
    }
  })

  service.route('POST', '/pro/voicetask/voiceDictation/transcribe', ({ body }) => {
    const file = wavOf(body)
    if (!file) return { status: 400, message: '请上传 WAV 录音' }
    return { data: { transcript: String(body.fields.transcript ?? '这是一段语音输入'), degraded: false, message: '' } }
  })
}
