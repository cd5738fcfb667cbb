// Media to text: the short-video extraction (parse a link of the video site, extract and correct
// its text, download its video or audio) with a record of every extraction, and the recognition
// of recordings uploaded to the stand-in storage (media-storage.mjs). The stand-in fetches
// nothing from outside: media, texts and covers are made up from the link.
import { randomUUID } from 'node:crypto'
import { deflateSync } from 'node:zlib'
import { textField, numberField, yesNoField } from '../records.mjs'
import { startStorage } from './media-storage.mjs'
import { titledName } from '../file-name.mjs'

const EXTRACTION = '/contentextraction/shortVedioContentExtraction/'
const BASE = `/pro${EXTRACTION}`
const VIDEO_LINK = /https?:\/\/(?:www\.|m\.)?bilibili\.com\/video\/(BV[0-9A-Za-z]{10})/
const SHORT_LINK = /https?:\/\/b23\.tv\/([0-9A-Za-z]{4,12})/
const NOT_A_VIDEO = '未识别到哔哩哔哩视频链接，请检查地址'

const yesNoName = (flag) => (flag === 'YES' ? '是' : flag === 'NO' ? '否' : '')

/** The video id of a pasted text, or null. */
function videoIdOf(text) {
  const text_ = String(text ?? '')
  const long = VIDEO_LINK.exec(text_)
  if (long) return long[1]
  const short = SHORT_LINK.exec(text_)
  return short ? `BV1${short[1].padEnd(9, 'x').slice(0, 9)}` : null
}

/** What the back end finds for a video: its page, title, cover and media addresses. */
function videoRecord(id, service) {
  return {
    url: `https://www.bilibili.com/video/${id}`,
    title: service.videoTitles.get(id) ?? `示例视频 ${id}`,
    myCover: `${service.url}${BASE}cover/${id}.png`,
    videoUrl: `https://media.stand-in.invalid/${id}/video.mp4`,
    audioUrl: `https://media.stand-in.invalid/${id}/audio.m4a`,
  }
}

/** The spoken text of a video, made up from its id (the same id gives the same text). */
function spokenText(id) {
  return `大家好 这是视频${id}的内容,今天聊一聊如何安排一天的时间 先列出最重要的三件事,再给每件事留出整块时间`
}

/** The corrected text: spaces between sentences become commas, ASCII commas full-width, a full stop at the end. */
function correctText(text) {
  const fixed = String(text ?? '')
    .trim()
    .replace(/\s+/g, '，')
    .replace(/,/g, '，')
  return fixed && !/[。！？]$/.test(fixed) ? `${fixed}。` : fixed
}

// A solid 16×9 PNG in a colour taken from the id (covers without fetching anything).
function coverPng(id) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1
    return c >>> 0
  })
  const crc = (buf) => {
    let c = 0xffffffff
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8)
    return (c ^ 0xffffffff) >>> 0
  }
  const chunk = (type, data) => {
    const len = Buffer.alloc(4)
    len.writeUInt32BE(data.length)
    const body = Buffer.concat([Buffer.from(type), data])
    const sum = Buffer.alloc(4)
    sum.writeUInt32BE(crc(body))
    return Buffer.concat([len, body, sum])
  }
  const [w, h] = [16, 9]
  const hash = [...id].reduce((n, ch) => (n * 31 + ch.charCodeAt(0)) % 0xffffff, 7)
  const rgb = [hash >> 16, (hash >> 8) & 0xff, hash & 0xff]
  const rows = Buffer.concat(
    Array.from({ length: h }, () => Buffer.from([0, ...Array.from({ length: w }, () => rgb).flat()])),
  )
  const header = Buffer.alloc(13)
  header.writeUInt32BE(w, 0)
  header.writeUInt32BE(h, 4)
  header.set([8, 2, 0, 0, 0], 8)
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ])
}

export default async function register(service) {
  const storage = await startStorage({
    allowedOrigins: () => service.ownOrigins(),
    now: () => service.clock.now(),
    recording: service.testControls,
  })
  service.storage = storage
  const close = service.close
  service.close = async () => {
    await storage.close()
    await close()
  }
  service.onReset(() => storage.reset())
  // Titles a test gives videos (a video site's titles hold any text); the others are made up from the id.
  service.videoTitles = new Map()
  service.onReset(() => service.videoTitles.clear())

  const extractions = service.records.define(EXTRACTION, {
    schema: {
      properties: {
        inputContent: textField,
        extractionTime: textField,
        duration: numberField,
        finishFlag: yesNoField,
        successFlag: yesNoField,
        content: textField,
        message: textField,
      },
    },
    shown: (r) => ({ finishFlagName: yesNoName(r.finishFlag), successFlagName: yesNoName(r.successFlag) }),
    sort: [['extractionTime', -1]],
    filters: {
      extractionTimeBeginForQuery: (r, value) => !value || String(r.extractionTime ?? '') >= value,
      extractionTimeEndForQuery: (r, value) => !value || String(r.extractionTime ?? '') <= value,
    },
  })

  const inputOf = (body) => String(body?.inputContent ?? '').trim()
  // Ids that grow with every extraction, so that the list's "id descending" shows the newest first.
  let lastId = 0
  const nextId = () => {
    lastId = Math.max(lastId + 1, service.clock.millis() * 1000)
    return String(lastId)
  }
  const record = (fields, user) => extractions.insert({ id: nextId(), ...fields }, user, { keepId: true })

  service.route('POST', `${BASE}parse`, ({ body }) => {
    const input = inputOf(body)
    if (!input) return { status: 400, message: '请输入短视频地址' }
    const id = videoIdOf(input)
    if (!id) return { status: 400, message: NOT_A_VIDEO }
    return { data: { inputContent: input, ...videoRecord(id, service) }, message: '解析成功' }
  })

  service.route('POST', `${BASE}extract`, ({ body, user }) => {
    const input = inputOf(body)
    if (!input) return { status: 400, message: '请输入短视频地址' }
    const id = videoIdOf(input)
    const base = { inputContent: input.slice(0, 500), extractionTime: service.clock.text(), finishFlag: 'YES' }
    if (!id) {
      record({ ...base, duration: 0, successFlag: 'NO', content: '', message: NOT_A_VIDEO }, user)
      return { status: 400, message: NOT_A_VIDEO }
    }
    const text = spokenText(id)
    record(
      { ...base, duration: 30 + (id.charCodeAt(5) % 30), successFlag: 'YES', content: text, message: '提取成功' },
      user,
    )
    return { data: text, message: '提取成功' }
  })

  service.route('POST', `${BASE}textCorrect`, ({ body }) => {
    const text = String(body?.data ?? '')
    if (!text.trim()) return { status: 400, message: '请先提取内容' }
    return { data: correctText(text), message: '纠错完成' }
  })

  // Covers are images the page shows without its token.
  service.open(new RegExp(`^${BASE}cover/`))
  service.route('GET', `${BASE}cover/:name`, ({ params }) => {
    const id = /^(BV[0-9A-Za-z]{10})\.png$/.exec(params.name)?.[1]
    if (!id) return { status: 404, message: '封面不存在' }
    return {
      raw: {
        status: 200,
        headers: { 'Content-Type': 'image/png', 'X-Content-Type-Options': 'nosniff' },
        body: coverPng(id),
      },
    }
  })

  const media =
    (kind, extension, mimeType) =>
    ({ query }) => {
      const match = /^https:\/\/media\.stand-in\.invalid\/(BV[0-9A-Za-z]{10})\//.exec(String(query.url ?? ''))
      if (!match) return { status: 400, message: '媒体地址无效' }
      // the video's whole title names the file
      const name = titledName(query.title || match[1], extension) || `${match[1]}.${extension}`
      const body = Buffer.from(`${kind}:${match[1]}:${'0'.repeat(2048)}`)
      return {
        raw: {
          status: 200,
          headers: {
            'Content-Type': mimeType,
            'Content-Length': body.length,
            'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(name)}`,
          },
          body,
        },
      }
    }
  service.route('GET', `${BASE}downloadVideo`, media('video', 'mp4', 'video/mp4'))
  service.route('GET', `${BASE}downloadAudio`, media('audio', 'm4a', 'audio/mp4'))

  // ---- recognition of uploaded recordings ----

  service.route('GET', '/pro/contentextraction/oss/getUploadCredentials', ({ query }) => {
    const name = String(query.fileName ?? '').trim()
    if (!name) return { status: 400, message: '文件名不能为空' }
    const safe = name.replace(/[^\w.\u4e00-\u9fa5-]/g, '_').slice(-80)
    return { data: storage.credentialsFor(`asr/${service.clock.today()}/${randomUUID()}-${safe}`) }
  })

  service.route('POST', '/pro/contentextraction/dashscope/processFile', ({ query }) => {
    let key = ''
    try {
      const address = new URL(String(query.fileUrl ?? ''))
      key = address.protocol === 'https:' ? decodeURI(address.pathname.slice(1)) : ''
    } catch {
      key = ''
    }
    const object = storage.objects.get(key)
    if (!object) return { status: 400, message: '文件不存在或尚未上传完成' }
    const seconds = Math.max(1, Number(query.fileDuration) || 1)
    const origin = `这是${query.fileName || object.fileName}的识别结果 共${seconds}秒 录音里说今天下午三点开会`
    return {
      raw: {
        status: 200,
        headers: { 'Content-Type': 'application/json; charset=utf-8' },
        body: JSON.stringify({
          data: { originContent: origin, fixedContent: correctText(origin) },
          message: '处理成功',
          success: true,
        }),
      },
    }
  })

  service.onDemo(() =>
    service.store.seed(
      EXTRACTION,
      [
        ['BV1xx411c7mD', '2025-06-10 09:12:30', 42, 'YES', 'YES', spokenText('BV1xx411c7mD'), '提取成功'],
        ['BV1GJ411x7h7', '2025-06-12 20:05:11', 57, 'YES', 'YES', spokenText('BV1GJ411x7h7'), '提取成功'],
        ['not-a-link', '2025-06-13 08:00:02', 0, 'YES', 'NO', '', NOT_A_VIDEO],
      ].map(([id, extractionTime, duration, finishFlag, successFlag, content, message], i) => ({
        id: String(1749500000000000 + i),
        inputContent: id.startsWith('BV') ? `https://www.bilibili.com/video/${id}` : '一段不是链接的文字',
        extractionTime,
        duration,
        finishFlag,
        successFlag,
        content,
        message,
      })),
    ),
  )
}
