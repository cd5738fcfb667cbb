// One-line and batch quick add, and the voice task entry, in a browser on a fixed clock against
// the stand-in service: chips, Enter, undo, the add form prefilled for a line to confirm, pasted
// lines in the batch dialog, and a spoken sentence reaching the add form from a stand-in microphone.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { captureToasts, waitUntil } from '../lib/harness.mjs'
import { toneHeardFor, toneMicrophone } from '../lib/helpers.mjs'
import { useHarness } from '../lib/suite.mjs'
import { QUICK_ADD_LINES, QUICK_ADD_NOW, answerOf, previewOf } from './quickadd-fixtures.mjs'

// Wednesday 16 December 2026, 10:00 in Shanghai
const NOW = '2026-12-16 10:00:00'
const h = useHarness({ resetEach: true, fixture: { name: 'quickadd', at: '/__fixtures/quickadd/' } })

/* global window, document, DataTransfer, ClipboardEvent */
async function openQuickAdd({ refuseMicrophone = false, clock = NOW } = {}) {
  const { page, errors } = await h.newPage({ signedIn: true, clock })
  await page.addInitScript(toneMicrophone, refuseMicrophone)
  // every toast is recorded when it appears, however briefly it stays
  const toasts = await captureToasts(page)
  await page.goto(`${h.service.url}/__fixtures/quickadd/index.html`)
  await page.waitForSelector('body[data-ready="1"]')
  return { page, errors, toasts, input: page.locator('.quick-add__input input') }
}
const quick = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.__quick)))
const chips = (page) => page.locator('[data-chip]').allTextContents()
const nameField = (dialog) =>
  dialog
    .locator('.el-form-item')
    .filter({ has: dialog.page().locator('label:text-is("任务名称")') })
    .first()
    .locator('input')

test('"明天下午3点开会" shows its chips, Enter adds the task and "撤销" deletes it', async () => {
  const { page, errors, toasts, input } = await openQuickAdd()
  await input.fill('明天下午3点开会')
  await waitUntil(async () => (await chips(page)).length === 1)
  assert.deepEqual(await chips(page), ['12月17日 15:00'])
  assert.equal(
    await page
      .locator('[data-quick-add-chips]')
      .textContent()
      .then((t) => t.includes('以提交结果为准')),
    true,
  )
  await input.press('Enter')
  const created = await waitUntil(async () => (await quick(page)).created[0], { message: 'no task created' })
  assert.deepEqual(
    h.service.requests('/pro/voicetask/quickAdd').map((r) => r.body),
    [{ text: '明天下午3点开会' }],
  )
  const task = h.service.records.type('/personaltask/task/').get(created, null)
  assert.equal(task.name, '开会')
  assert.equal(await input.inputValue(), '')

  await page.locator('[data-quick-add-undo] [data-action="undo"]').click()
  await waitUntil(async () => (await quick(page)).undone[0] === created, { message: 'undo never reported' })
  const removal = h.service.calls('DELETE', '/pro/personaltask/task/*')[0]
  assert.ok(removal.path.startsWith(`/pro/personaltask/task/${created}`))
  assert.equal(h.service.records.type('/personaltask/task/').get(created, null), null)
  await toasts.waitFor('已撤销')
  assert.equal(await page.locator('[data-quick-add-undo]').count(), 0)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a range and an evening typed in the box are stored as their chips show', async () => {
  const { page, errors, input } = await openQuickAdd()
  const cases = [
    ['周日下午2点到4点打球', ['12月20日 14:00', '2 小时'], ['打球', '2026-12-20 14:00:00', '2026-12-20 16:00:00']],
    ['今晚8点看电影', ['12月16日 20:00'], ['看电影', '2026-12-16 20:00:00', '2026-12-16 21:00:00']],
  ]
  for (const [i, [line, shown, stored]] of cases.entries()) {
    await input.pressSequentially(line)
    await waitUntil(async () => JSON.stringify(await chips(page)) === JSON.stringify(shown), {
      message: `chips of ${line}`,
    })
    await input.press('Enter')
    const id = await waitUntil(async () => (await quick(page)).created[i], { message: `no task for ${line}` })
    const task = h.service.records.type('/personaltask/task/').get(id, null)
    assert.deepEqual([task.name, task.startTime, task.endTime], stored, line)
  }
  assert.deepEqual(
    h.service.requests('/pro/voicetask/quickAdd').map((r) => r.body.text),
    cases.map(([line]) => line),
  )
  assert.deepEqual(errors, [])
  await page.close()
})

// Everyday lines a literal reading got wrong, typed on a Thursday afternoon: each shows the chips of
// its reading and is stored as a careful reader takes it, its reminder included.
test('everyday lines typed in the box are stored as a careful reader reads them', async () => {
  const { page, errors, input } = await openQuickAdd({ clock: QUICK_ADD_NOW })
  const lines = [
    '明晚8点聚餐',
    '明早7点跑步',
    '今晚12点守岁',
    '明天9:30-11:00开会',
    '明天15:00到17:00开会',
    '明天下午三点三刻开会',
    '明天 下午 3 点 开会',
    '明天下午3点开会，提醒我',
    '今晚11点到明天凌晨1点值班',
    '周五晚8点聚餐',
  ]
  const tasks = h.service.records.type('/personaltask/task/')
  const reminders = h.service.records.type('/personaltask/taskReminder/')
  for (const [i, line] of lines.entries()) {
    const entry = QUICK_ADD_LINES.find(([text]) => text === line)
    const preview = previewOf(entry)
    const shown = [preview.timeLabel, preview.durationLabel, preview.reminder && '提醒'].filter(Boolean)
    await input.pressSequentially(line)
    await waitUntil(async () => JSON.stringify(await chips(page)) === JSON.stringify(shown), {
      message: `chips of ${line}`,
    })
    await input.press('Enter')
    const id = await waitUntil(async () => (await quick(page)).created[i], { message: `no task for ${line}` })
    const task = tasks.get(id, null)
    const { name, startTime, endTime, reminder } = answerOf(entry)
    assert.deepEqual(
      [task.name, task.startTime, task.endTime, reminders.query({ taskId: id }, null).length > 0],
      [name, startTime, endTime, reminder],
      line,
    )
  }
  assert.deepEqual(
    h.service.requests('/pro/voicetask/quickAdd').map((r) => r.body.text),
    lines,
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('a line that is only a time opens the add form, which asks for the name', async () => {
  const { page, errors, input } = await openQuickAdd({ clock: QUICK_ADD_NOW })
  await input.pressSequentially('明天下午1点到3点')
  await waitUntil(async () => JSON.stringify(await chips(page)) === JSON.stringify(['12月18日 13:00', '2 小时']))
  await input.press('Enter')
  await page.locator('.el-dialog', { hasText: '解析成功，已自动填充任务信息' }).waitFor()
  const dialog = page.locator('.el-dialog:visible').first()
  assert.equal(await nameField(dialog).inputValue(), '')
  await dialog.getByRole('button', { name: '保存' }).click()
  await dialog.locator('.el-form-item__error', { hasText: '【名称】不能为空' }).waitFor()
  assert.equal(h.service.calls('POST', '/pro/personaltask/task/').length, 0)

  await nameField(dialog).fill('评审')
  await dialog.getByRole('button', { name: '保存' }).click()
  const saved = await waitUntil(() => h.service.records.type('/personaltask/task/').all(null)[0])
  assert.deepEqual([saved.name, saved.startTime, saved.endTime], ['评审', '2026-12-18 13:00:00', '2026-12-18 15:00:00'])
  assert.deepEqual(errors, [])
  await page.close()
})

// A time typed without a day: the service places it on the day it next comes and hands the line
// back to confirm, and the add form opens with the time, length and reminder the line gave.
test('a time without a day opens the add form with its time, length and reminder, saved as shown', async () => {
  const { page, errors, input } = await openQuickAdd({ clock: QUICK_ADD_NOW })
  const fieldInput = (dialog, label) =>
    dialog
      .locator('.el-form-item')
      .filter({ has: page.locator(`label:text-is("${label}")`) })
      .first()
      .locator('input')
  const lines = ['下午三点三刻开会', '提醒我下午5点取快递', '晚上8点跑步30分钟']
  for (const [i, line] of lines.entries()) {
    const entry = QUICK_ADD_LINES.find(([text]) => text === line)
    const { name, startTime, endTime, plannedHours, reminder } = answerOf(entry)
    await input.pressSequentially(line)
    await input.press('Enter')
    await waitUntil(async () => (await quick(page)).prefills === i + 1, { message: `no add form for ${line}` })
    const dialog = page.locator('.el-dialog:visible', { hasText: '创建任务' })
    await waitUntil(async () => (await fieldInput(dialog, '开始时间').inputValue()) === startTime, {
      message: `start of ${line}`,
    })
    assert.deepEqual(
      [
        await nameField(dialog).inputValue(),
        await fieldInput(dialog, '结束时间').inputValue(),
        await fieldInput(dialog, '计划时长').inputValue(),
        await dialog.locator('.task-reminder .el-tag', { hasText: '准时' }).count(),
      ],
      [name, endTime, String(plannedHours ?? 0), reminder ? 1 : 0],
      line,
    )
    await dialog.getByRole('button', { name: '保存' }).click()
    await waitUntil(() => h.service.calls('POST', '/pro/personaltask/task/').length === i + 1, {
      message: `${line} never saved`,
    })
    const body = h.service.calls('POST', '/pro/personaltask/task/')[i].body
    assert.deepEqual(
      [body.name, body.startTime, body.endTime, Number(body.plannedDuration) || null, body.reminderList],
      [
        name,
        startTime,
        endTime,
        plannedHours,
        reminder
          ? [{ taskId: '', remindType: 'AT_TIME', remindLeadValue: null, remindLeadUnit: null, atTime: null }]
          : [],
      ],
      line,
    )
    await dialog.waitFor({ state: 'hidden' })
  }
  // each line was handed back to confirm, none created by the service at once
  assert.deepEqual(
    h.service.requests('/pro/voicetask/quickAdd').map((r) => r.body.text),
    lines,
  )
  assert.deepEqual((await quick(page)).created, [])
  assert.deepEqual(errors, [])
  await page.close()
})

test('a line the service asks to confirm opens the add form prefilled', async () => {
  const { page, errors, input } = await openQuickAdd()
  await input.fill('下周整理书架')
  await input.press('Enter')
  // the success hint shows for 3 s only: the dialog is found by it, then kept as the visible one
  await page.locator('.el-dialog', { hasText: '解析成功，已自动填充任务信息' }).waitFor()
  const dialog = page.locator('.el-dialog:visible').first()
  assert.equal(await nameField(dialog).inputValue(), '下周整理书架')
  assert.equal((await quick(page)).prefills, 1)
  assert.deepEqual(errors, [])
  await page.close()
})

test('three pasted lines open the batch dialog with the rows that need a time flagged', async () => {
  const { page, errors, toasts, input } = await openQuickAdd()
  await input.click()
  await page.evaluate(() => {
    const data = new DataTransfer()
    data.setData('text/plain', '明天下午3点开会\n8点跑步\n\n整理书架\n')
    document
      .querySelector('.quick-add__input input')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }))
  })
  const rows = page.locator('[data-batch-row]')
  await waitUntil(async () => (await rows.count()) === 3)
  assert.deepEqual(await page.locator('[data-batch-error]').allTextContents(), ['', '需补全时间或删除', ''])
  assert.equal(await input.inputValue(), '', 'the paste itself is cancelled')

  await page.click('[data-action="create"]')
  await toasts.waitFor('请先处理标记为「需补全」的行')
  assert.equal(h.service.requests('/pro/voicetask/quickAdd/batch').length, 0)

  // the service flags a line it cannot read: the dialog stays with that row marked
  await rows.nth(1).locator('[data-action="remove-row"]').click()
  h.service.fault({
    method: 'POST',
    path: '/pro/voicetask/quickAdd/batch',
    status: 200,
    body: { data: { created: 0, failedLine: 2, message: '第 2 行需要补全' }, message: '' },
    times: 1,
  })
  await page.click('[data-action="create"]')
  await toasts.waitFor('第 2 行需要补全')
  assert.deepEqual(await page.locator('[data-batch-error]').allTextContents(), ['', '需补全时间或删除'])

  await rows.nth(1).locator('input').fill('后天整理书架')
  await page.click('[data-action="create"]')
  await waitUntil(async () => (await quick(page)).batchCreated[0] === 2, { message: 'batch never created' })
  assert.deepEqual(h.service.requests('/pro/voicetask/quickAdd/batch').at(-1).body, {
    lines: ['明天下午3点开会', '后天整理书架'],
  })
  await toasts.waitFor('已创建 2 条任务')
  assert.deepEqual(errors, [])
  await page.close()
})

test('a spoken sentence reaches the add form, and the microphone is released', async () => {
  const { page, errors } = await openQuickAdd()
  const entry = page.locator('[data-voice-task-entry]')
  await entry.click()
  await waitUntil(async () => (await entry.textContent()).includes('结束录音'), { message: 'never recording' })
  await toneHeardFor(page, 0.3)
  await entry.click()
  const dialog = page.locator('.el-dialog', { hasText: '解析成功，已自动填充任务信息' })
  // encoding, the upload, the parse and the add form's first load: over 20 s on a busy machine
  await dialog.waitFor({ timeout: 60000 })
  const upload = h.service.requests('/pro/voicetask/voiceTask/parse')[0]
  assert.equal(upload.status, 200, 'the service took the upload as a WAV file')
  assert.equal(upload.body.files[0].filename, 'voice.wav')
  assert.equal(await nameField(dialog).inputValue(), '开会')
  const mic = await page.evaluate(() => ({ grants: window.__micGrants, stops: window.__micStops }))
  assert.deepEqual(mic, { grants: 1, stops: 1 })
  assert.deepEqual(errors, [])
  await page.close()
})

test('a refused microphone opens the empty add form with its warning', async () => {
  const { page, errors, toasts } = await openQuickAdd({ refuseMicrophone: true })
  await page.locator('[data-voice-task-entry]').click()
  await toasts.waitFor('需要麦克风权限才能语音建任务，可手动填写')
  await waitUntil(async () => (await quick(page)).prefills === 1)
  const dialog = page.locator('.el-dialog:visible').first()
  await dialog.waitFor()
  assert.equal(await nameField(dialog).inputValue(), '')
  assert.equal(h.service.requests('/pro/voicetask/voiceTask/parse').length, 0)
  assert.deepEqual(errors, [])
  await page.close()
})
