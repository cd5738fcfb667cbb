// The media-to-text tools against the stand-in: the short-video extraction (checks, text, parse,
// download, records newest first with their view), the recognition tool (format refusal, a real
// one-second WAV uploaded straight to the stand-in storage without the session token, both texts,
// a storage refusal) and the plain upload page with its link opened outside.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { captureToasts, waitUntil } from '../lib/helpers.mjs'
import { NAME_BYTES, titledName } from '../service/file-name.mjs'

const h = useHarness()
beforeEach(() => h.service.reset())

const NOW = '2025-06-15 10:00:00'
const BASE = '/pro/contentextraction/shortVedioContentExtraction/'
const LINK = 'https://www.bilibili.com/video/BV1xx411c7mD?p=1'

async function open(hash, options = {}) {
  const { page, errors, shell } = await h.newPage({ signedIn: true, clock: NOW, ...options })
  await page.setViewportSize({ width: 1200, height: 900 })
  const toasts = await captureToasts(page)
  const logs = []
  page.on('console', (message) => logs.push(message.text()))
  await page.goto(`${h.service.url}/index.html#${hash}`)
  return { page, errors, shell, toasts, logs }
}

/** A one-second, 8 kHz, 16-bit mono WAV of a quiet tone. */
function oneSecondWav() {
  const rate = 8000
  const samples = Buffer.alloc(rate * 2)
  for (let i = 0; i < rate; i += 1)
    samples.writeInt16LE(Math.round(Math.sin((i / rate) * 2 * Math.PI * 440) * 3000), i * 2)
  const header = Buffer.alloc(44)
  header.write('RIFF', 0)
  header.writeUInt32LE(36 + samples.length, 4)
  header.write('WAVEfmt ', 8)
  header.writeUInt32LE(16, 16)
  header.writeUInt16LE(1, 20)
  header.writeUInt16LE(1, 22)
  header.writeUInt32LE(rate, 24)
  header.writeUInt32LE(rate * 2, 28)
  header.writeUInt16LE(2, 32)
  header.writeUInt16LE(16, 34)
  header.write('data', 36)
  header.writeUInt32LE(samples.length, 40)
  return Buffer.concat([header, samples])
}

// The text areas carry their field name themselves.
const box = (page, field) => page.locator(`textarea[data-field="${field}"]`)
const click = (page, action) => page.click(`[data-action="${action}"]`)

test('extraction: checks first, then the text, the parsed video, its download and the records newest first', async () => {
  h.service.store.seed('/contentextraction/shortVedioContentExtraction/', [
    {
      id: '1000',
      ownerId: 'u-demo',
      inputContent: 'https://www.bilibili.com/video/BV1GJ411x7h7',
      extractionTime: '2025-06-01 08:00:00',
      duration: 40,
      finishFlag: 'YES',
      successFlag: 'YES',
      content: '较早的文本',
      message: '提取成功',
    },
    {
      id: '0999',
      ownerId: 'u-demo',
      inputContent: 'javascript:alert(1)',
      extractionTime: '2025-05-31 08:00:00',
      duration: 0,
      finishFlag: 'YES',
      successFlag: 'NO',
      content: '',
      message: '未识别到哔哩哔哩视频链接，请检查地址',
    },
  ])
  const { page, errors, toasts } = await open('/contentextraction/extraction')
  await page.waitForSelector('[data-page="extraction"]')

  // empty (or blank) boxes send nothing
  await click(page, 'extract')
  await toasts.waitFor('请输入短视频地址', { type: 'info' })
  // a message still on screen is not shown twice: the blank box is tried once the first one has gone
  await page.locator('.el-message').waitFor({ state: 'detached' })
  await box(page, 'inputContent').fill('   ')
  await click(page, 'parse')
  await waitUntil(async () => (await toasts.texts('info')).filter((t) => t === '请输入短视频地址').length === 2)
  assert.equal(await page.locator('[data-action="correct"]').isDisabled(), true)
  await box(page, 'content').fill('  ')
  await click(page, 'correct')
  await toasts.waitFor('请先提取内容', { type: 'info' })
  assert.equal(h.service.requests(BASE).length, 0)

  await box(page, 'inputContent').fill(LINK)
  await click(page, 'extract')
  await waitUntil(async () => (await box(page, 'content').inputValue()).startsWith('大家好 这是视频BV1xx411c7mD'), {
    message: 'no text',
  })
  await click(page, 'correct')
  await waitUntil(async () => (await box(page, 'correctContent').count()) === 1)
  assert.match(await box(page, 'correctContent').inputValue(), /^大家好，这是视频BV1xx411c7mD的内容，.*。$/)
  assert.equal(await page.locator('[data-role="video-info"]').count(), 0)
  assert.equal(await page.locator('[data-action="downloadVideo"]').isDisabled(), true)

  // parsing replaces the record: the text is gone, the video card and downloads appear
  await click(page, 'parse')
  await page.locator('[data-role="video-info"]', { hasText: '示例视频 BV1xx411c7mD' }).waitFor()
  assert.equal(await box(page, 'content').inputValue(), '')
  assert.equal(await page.locator('[data-action="downloadVideo"]').isDisabled(), false)
  assert.equal(await page.locator('[data-action="downloadAudio"]').isDisabled(), false)
  const [download] = await Promise.all([page.waitForEvent('download'), click(page, 'downloadVideo')])
  assert.equal(download.suggestedFilename(), '示例视频 BV1xx411c7mD.mp4')
  const [asked] = h.service.requests(`${BASE}downloadVideo`)
  assert.deepEqual(asked.query, {
    url: 'https://media.stand-in.invalid/BV1xx411c7mD/video.mp4',
    videoUrl: 'https://www.bilibili.com/video/BV1xx411c7mD',
    title: '示例视频 BV1xx411c7mD',
  })

  await page.click('[data-action="records"]')
  await page.waitForSelector('.crud-list .el-table__body tr')
  await waitUntil(async () => (await page.locator('.crud-list .el-table__body tr').count()) === 3, {
    message: 'three records expected',
  })
  const first = (await page.locator('.crud-list .el-table__body tr').first().locator('td').allTextContents()).map((t) =>
    t.trim(),
  )
  assert.ok(first.includes('2025-06-15 10:00:00'), first.join('|'))
  const [listed] = h.service.requests(`${BASE}page`)
  assert.equal(listed.query.sort_field, 'id')
  assert.equal(listed.query.sort_sortType, 'descending')

  await page.locator('.crud-list .el-table__body tr').nth(1).locator('.crud-row__view').click()
  const view = page.locator('.extraction-view')
  await view.waitFor()
  assert.equal(await view.locator('textarea[data-field="content"]').inputValue(), '较早的文本')
  // a web address of a record may be opened outside; any other text is no link
  assert.equal(await page.locator('[data-action="open-link"]').count(), 1)
  await page.click('[data-action="close"]')
  await view.waitFor({ state: 'detached' })
  await page.locator('.crud-list .el-table__body tr').nth(2).locator('.crud-row__view').click()
  await page.locator('.extraction-view').waitFor()
  await waitUntil(
    async () => (await page.locator('.extraction-view textarea').first().inputValue()) === 'javascript:alert(1)',
  )
  assert.equal(await page.locator('[data-action="open-link"]').count(), 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a name made from a title keeps the whole title: its separators become a harmless character', () => {
  const long = '长'.repeat(200)
  const cases = [
    ['Vue3/React 对比 上集', 'mp4', 'Vue3_React 对比 上集.mp4'],
    ['C:\\videos\\第1集', 'm4a', 'C:_videos_第1集.m4a'],
    ['../../etc/passwd', 'mp4', '.._.._etc_passwd.mp4'],
    ['/', 'mp4', '_.mp4'],
    ['  标题  ', 'mp4', '标题  .mp4'],
    ['\u202etxt.exe', 'mp4', 'txt.exe.mp4'],
    ['行一\n行二', 'mp4', '行一行二.mp4'],
    [long, 'mp4', `${'长'.repeat(Math.floor((NAME_BYTES - 4) / 3))}.mp4`],
  ]
  for (const [title, extension, name] of cases) assert.equal(titledName(title, extension), name, JSON.stringify(title))
})

test('a video titled with a "/" downloads under its whole title, in the browser and inside the shell', async () => {
  const id = 'BV1Vu411c7aZ'
  const title = 'Vue3/React 对比 上集'
  const link = `https://www.bilibili.com/video/${id}`
  const parsed = async (page) => {
    await box(page, 'inputContent').fill(link)
    await click(page, 'parse')
    await page.locator('[data-role="video-info"]', { hasText: title }).waitFor()
  }
  h.service.videoTitles.set(id, title)

  const browser = await open('/contentextraction/extraction')
  await browser.page.waitForSelector('[data-page="extraction"]')
  await parsed(browser.page)
  for (const [action, name] of [
    ['downloadVideo', 'Vue3_React 对比 上集.mp4'],
    ['downloadAudio', 'Vue3_React 对比 上集.m4a'],
  ]) {
    const [download] = await Promise.all([browser.page.waitForEvent('download'), click(browser.page, action)])
    assert.equal(download.suggestedFilename(), name)
  }
  for (const action of ['downloadVideo', 'downloadAudio']) {
    assert.deepEqual(
      h.service.requests(`${BASE}${action}`).map((r) => r.query.title),
      [title],
      `${action} sent the title as it is`,
    )
  }
  assert.deepEqual(browser.errors, [])

  const chosen = '/home/demo/Downloads/Vue3_React 对比 上集.mp4'
  const inShell = await open('/contentextraction/extraction', {
    shell: { answers: { 'dialog|save': chosen, 'core:path|resolve_directory': '/home/demo/Downloads' } },
  })
  await inShell.page.waitForSelector('[data-page="extraction"]')
  await parsed(inShell.page)
  await click(inShell.page, 'downloadVideo')
  await inShell.toasts.waitFor(`下载完成：${chosen}`)
  const [dialog] = await inShell.shell.calls('dialog|save')
  assert.equal(dialog.args.defaultPath, chosen)
  const [write] = await inShell.shell.calls('fs|write_file')
  assert.equal(write.args.path, chosen)
  assert.deepEqual(inShell.errors, [])
})

test('recognition: note.txt is refused; a one-second WAV goes to storage without the token and both texts come back', async () => {
  const { page, errors, toasts, logs } = await open('/contentextraction/asr')
  await page.waitForSelector('[data-page="asr"]')
  const input = page.locator('[data-role="drop-zone"] input[type="file"]')

  await input.setInputFiles({ name: 'note.txt', mimeType: 'text/plain', buffer: Buffer.from('hello') })
  await toasts.waitFor('不支持的文件格式', { type: 'error' })
  assert.equal(
    await page
      .locator('[data-role="chosen-file"]')
      .textContent()
      .then((t) => t.includes('note.txt')),
    true,
  )
  assert.equal(h.service.requests('/pro/contentextraction/').length, 0)

  await input.setInputFiles({ name: 'talk.WAV', mimeType: 'audio/wav', buffer: oneSecondWav() })
  await toasts.waitFor('语音识别处理成功', { type: 'success' })
  await waitUntil(async () => (await page.locator('[data-role="origin"] textarea').inputValue()) !== '')
  assert.equal(
    await page.locator('[data-role="origin"] textarea').inputValue(),
    '这是talk.WAV的识别结果 共1秒 录音里说今天下午三点开会',
  )
  assert.equal(
    await page.locator('[data-role="fixed"] textarea').inputValue(),
    '这是talk.WAV的识别结果，共1秒，录音里说今天下午三点开会。',
  )
  assert.equal((await page.locator('[data-role="duration"]').textContent()).trim(), '⏱ 0分1秒')

  const [credentials] = h.service.requests('/pro/contentextraction/oss/getUploadCredentials')
  assert.equal(credentials.query.fileName, 'talk.WAV')
  const [posted] = h.service.storage.requests
  assert.equal(posted.method, 'POST')
  assert.equal(posted.path, '/upload')
  assert.equal(posted.headers['x-token'], undefined)
  assert.equal(posted.headers['x-platform'], undefined)
  assert.deepEqual(
    posted.fields.map(([name]) => name),
    ['key', 'policy', 'OSSAccessKeyId', 'success_action_status', 'signature', 'file'],
  )
  assert.equal(posted.status, 200)
  const [recognised] = h.service.requests('/pro/contentextraction/dashscope/processFile')
  const key = [...h.service.storage.objects.keys()][0]
  assert.deepEqual(recognised.query, {
    fileUrl: `https://media-storage.internal/${key}`,
    fileName: 'talk.WAV',
    fileDuration: '1',
  })
  // the console names the file and key, never the signed credentials
  assert.ok(
    logs.some((line) => line.includes(key)),
    logs.join('\n'),
  )
  const secret = h.service.storage.credentialsFor(key)
  assert.ok(!logs.some((line) => line.includes(secret.signature) || line.includes(secret.accessKeyId)))
  assert.deepEqual(errors, [])
  await page.close()
})

test('recognition: a 403 from storage stops before recognition', async () => {
  const { page, errors, toasts } = await open('/contentextraction/asr')
  await page.waitForSelector('[data-page="asr"]')
  h.service.storage.fail(403)
  await page
    .locator('[data-role="drop-zone"] input[type="file"]')
    .setInputFiles({ name: 'talk.wav', mimeType: 'audio/wav', buffer: oneSecondWav() })
  await toasts.waitFor('上传失败：上传失败，状态码：403', { type: 'error' })
  assert.equal(h.service.requests('/pro/contentextraction/dashscope/processFile').length, 0)
  assert.equal(await page.locator('[data-role="origin"] textarea').inputValue(), '')
  // the drop zone takes the next file
  await waitUntil(async () => (await page.locator('[data-role="busy-text"]').count()) === 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('recognition: the service refusing an unknown object puts its message in the raw box', async () => {
  h.routeForTest('POST', '/pro/contentextraction/dashscope/processFile', () => ({
    status: 400,
    message: '识别服务繁忙，请稍后再试',
  }))
  h.expectRefusal({ method: 'POST', path: '/pro/contentextraction/dashscope/processFile', status: 400 })
  const { page, errors } = await open('/contentextraction/asr')
  await page.waitForSelector('[data-page="asr"]')
  await page
    .locator('[data-role="drop-zone"] input[type="file"]')
    .setInputFiles({ name: 'talk.mp3', mimeType: 'audio/mpeg', buffer: Buffer.from('not really audio') })
  await waitUntil(
    async () => (await page.locator('[data-role="origin"] textarea').inputValue()) === '识别服务繁忙，请稍后再试',
    { message: 'the message never reached the box' },
  )
  assert.equal(await page.locator('[data-role="fixed"] textarea').inputValue(), '')
  // an unreadable duration is sent as 1
  assert.equal(h.service.requests('/pro/contentextraction/dashscope/processFile')[0].query.fileDuration, '1')
  assert.deepEqual(errors, [])
  await page.close()
})

test('recognition: an answer of 200 that says it failed is shown as a failure with its message, never as a success', async () => {
  h.routeForTest('POST', '/pro/contentextraction/dashscope/processFile', () => ({
    raw: {
      status: 200,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: JSON.stringify({ data: null, message: '音频内容无法识别', success: false }),
    },
  }))
  const { page, errors, toasts } = await open('/contentextraction/asr')
  await page.waitForSelector('[data-page="asr"]')
  await page
    .locator('[data-role="drop-zone"] input[type="file"]')
    .setInputFiles({ name: 'talk.wav', mimeType: 'audio/wav', buffer: oneSecondWav() })
  await toasts.waitFor('语音识别处理失败：音频内容无法识别', { type: 'error' })
  assert.equal(await page.locator('[data-role="origin"] textarea').inputValue(), '音频内容无法识别')
  assert.equal(await page.locator('[data-role="fixed"] textarea').inputValue(), '')
  assert.ok(!(await toasts.texts()).includes('语音识别处理成功'), 'no success for a failed recognition')
  assert.deepEqual(errors, [])
  await page.close()
})

test('plain upload: the file goes to storage, its address opens outside the program', async () => {
  const { page, errors, toasts, shell } = await open('/contentextraction/upload', { shell: { answers: {} } })
  await page.waitForSelector('[data-page="oss-upload"]')
  await click(page, 'upload')
  await toasts.waitFor('请选择文件', { type: 'warning' })
  await page
    .locator('[data-role="chooser"] input[type="file"]')
    .setInputFiles({ name: '会议.m4a', mimeType: 'audio/mp4', buffer: Buffer.from('m4a bytes') })
  await page.locator('[data-role="file-tip"]', { hasText: '会议.m4a' }).waitFor()
  await click(page, 'upload')
  await toasts.waitFor('文件上传成功', { type: 'success' })
  const link = page.locator('[data-role="file-url"]')
  await link.waitFor()
  const address = (await link.textContent()).trim()
  assert.ok(address.startsWith(`${h.service.storage.url}/object/asr/2025-06-15/`), address)
  await link.click()
  await waitUntil(async () => (await shell.calls('shell|open')).length === 1, {
    message: 'the address was not handed to the shell',
  })
  assert.equal((await shell.calls('shell|open'))[0].args.url, address)
  assert.equal(h.service.storage.objects.size, 1)
  assert.equal(h.service.storage.requests[0].headers['x-token'], undefined)
  assert.deepEqual(errors, [])
  await page.close()
})

test('the storage refuses a request that carries the session token', async () => {
  const { token } = h.service.signIn('demo')
  const form = new FormData()
  form.append('file', new Blob(['x']), 'a.wav')
  const res = await fetch(`${h.service.storage.url}/upload`, {
    method: 'POST',
    headers: { 'X-Token': token },
    body: form,
  })
  assert.equal(res.status, 400)
  assert.equal(await res.text(), '存储服务不接受会话令牌')
  assert.equal(h.service.storage.objects.size, 0)
})
