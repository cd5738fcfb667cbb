// Quick add and voice entry. The stand-in reads a line with the page's own rule-based reader: a
// line with a date and a time of day is created at once; any other line is handed back for the
// user to confirm in the add form. Voice uploads must be WAV files; the "transcript" is the
// `transcript` field a test sends along (a stand-in cannot hear).
import { parseQuickAddText } from '../../../web/modules/personaltask/components/quickadd/parseQuickAddText.js'

const TASK = '/personaltask/task/'
const CONFIRM_MESSAGE = '解析成功，已自动填充任务信息'

const pad = (n) => String(n).padStart(2, '0')
const stamp = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:00`

function startOf(preview, now) {
  const m = /^(\d{1,2})月(\d{1,2})日 (\d{2}):(\d{2})$/.exec(preview.timeLabel || '')
  if (!m) return null
  const at = new Date(now.getFullYear(), Number(m[1]) - 1, Number(m[2]), Number(m[3]), Number(m[4]))
  if (at < new Date(now.getFullYear(), now.getMonth(), now.getDate())) at.setFullYear(at.getFullYear() + 1)
  return at
}

function intentOf(text, now) {
  const preview = parseQuickAddText(text, now)
  const start = startOf(preview, now)
  return {
    name: preview.name || text,
    startTime: start ? stamp(start) : '',
    endTime: start ? stamp(new Date(start.getTime() + 3600 * 1000)) : '',
    remindFlag: preview.reminder ? 'YES' : 'NO',
    reliable: true,
  }
}

function wavOf(body) {
  if (!body?.multipart) return null
  const file = body.files.find((f) => f.field === 'file')
  if (!file || body.fields?.voiceFormat !== 'wav') return null
  return file.data.subarray(0, 4).toString('latin1') === 'RIFF' && file.data.subarray(8, 12).toString('latin1') === 'WAVE' ? file : null
}

export default function register(service) {
  service.route('POST', '/pro/voicetask/quickAdd', ({ body, user }) => {
    const text = String(body?.text ?? '').trim()
    if (!text) return { status: 400, message: '内容不能为空' }
    const now = service.clock.now()
    const intent = intentOf(text, now)
    if (intent.startTime) {
      const created = service.records.type(TASK).insert({ name: intent.name, startTime: intent.startTime, endTime: intent.endTime, status: 'TO_DO' }, user)
      return { data: { status: 'CREATED', taskId: created.id, message: '已添加', originalText: text } }
    }
    return { data: { status: 'CONFIRM', intent, message: CONFIRM_MESSAGE, originalText: text } }
  })

  service.route('POST', '/pro/voicetask/quickAdd/batch', ({ body, user }) => {
    const lines = Array.isArray(body?.lines) ? body.lines.map((l) => String(l).trim()) : null
    if (!lines || !lines.length) return { status: 400, message: '没有可创建的内容' }
    const now = service.clock.now()
    const intents = lines.map((line) => intentOf(line, now))
    // the service refuses the whole batch at the first line it cannot read
    const failed = lines.findIndex((line) => {
      const preview = parseQuickAddText(line, now)
      return preview.hasTimeHint && !preview.timeLabel
    })
    if (failed >= 0) return { data: { created: 0, failedLine: failed + 1, message: `第 ${failed + 1} 行无法识别时间` } }
    const tasks = service.records.type(TASK)
    for (const intent of intents) tasks.insert({ name: intent.name, startTime: intent.startTime || null, endTime: intent.endTime || null, status: 'TO_DO' }, user)
    return { data: { created: intents.length } }
  })

  service.route('POST', '/pro/voicetask/voiceTask/parse', ({ body }) => {
    const file = wavOf(body)
    if (!file) return { status: 400, message: '请上传 WAV 录音' }
    const transcript = String(body.fields.transcript ?? '明天下午3点开会')
    return { data: { transcript, degraded: false, message: '', intent: intentOf(transcript, service.clock.now()) } }
  })

  service.route('POST', '/pro/voicetask/voiceDictation/transcribe', ({ body }) => {
    const file = wavOf(body)
    if (!file) return { status: 400, message: '请上传 WAV 录音' }
    return { data: { transcript: String(body.fields.transcript ?? '这是一段语音输入'), degraded: false, message: '' } }
  })
}
