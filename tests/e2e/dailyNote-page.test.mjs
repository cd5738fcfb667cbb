// The daily-note page against the stand-in on a fixed clock (Sunday 2025-06-15): the autosave,
// a failed save with its draft, the route's date, and the look-back view with its export. The
// autosave and the dictation's message also run once on the real clock: a fake clock replaces the
// window's timers and so cannot see a timer the engine refuses to call.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { advanceClock, toneHeardFor, toneMicrophone, waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
beforeEach(() => h.service.reset())

const NOW = '2025-06-15 09:00:00'
const SAVE = '/pro/dailyNote/note/save'

const openNotes = (hash = '', { shell } = {}) =>
  h.openPage(`/dailyNote/note${hash}`, {
    signedIn: true,
    clock: NOW,
    clockRunning: true,
    shell,
    viewport: { width: 1200, height: 800 },
    ready: '.dn-page__tabs',
  })

const text = async (page, selector) => (await page.textContent(selector)).trim()
const waitText = (page, selector, want) =>
  waitUntil(async () => (await page.locator(selector).count()) > 0 && (await text(page, selector)) === want, {
    message: `${selector} never read ${want}`,
  })
const seedNotes = (notes) =>
  h.service.store.seed(
    '/dailyNote/note/',
    notes.map((n, i) => ({ id: `n${i}`, ...n })),
  )

test('typing shows 待保存, ten seconds later the note is saved, 已保存 shows and the day gets its dot', async () => {
  const { page, errors } = await openNotes()
  await waitText(page, '.dn-editor__title', '今天 · 6月15日 周日')
  await page.locator('.dn-editor__text textarea').waitFor()
  await page.fill('.dn-editor__text textarea', '晨跑 5 公里')
  await waitText(page, '.dn-editor__state', '待保存')
  assert.equal(await page.locator('td[data-date="2025-06-15"] .dn-dot').count(), 0)

  await advanceClock(page, h.service, 10000)
  await waitUntil(() => h.service.requests(SAVE).length === 1, { message: 'the note was never saved' })
  const [sent] = h.service.requests(SAVE)
  // the day had no note: the save says so (revision '') and the stand-in checks it
  assert.deepEqual(sent.body, { noteDate: '2025-06-15', content: '晨跑 5 公里', revision: '' })
  assert.equal(sent.query.showInfo, 'false')
  await waitText(page, '.dn-editor__state', '已保存')
  await page.locator('td[data-date="2025-06-15"] .dn-dot').waitFor()
  // the draft went with the save
  assert.equal(await page.evaluate(() => localStorage.getItem('dn_draft:demo:2025-06-15')), null)
  assert.deepEqual(errors, [])
  await page.close()
})

test('on the real clock the note saves itself ten seconds after typing: 待保存 turns 已保存', async () => {
  const { page, errors } = await h.openPage('/dailyNote/note', {
    signedIn: true,
    viewport: { width: 1200, height: 800 },
    ready: '.dn-page__tabs',
  })
  const textarea = page.locator('.dn-editor__text textarea')
  await textarea.waitFor()
  const typedAt = Date.now()
  await textarea.fill('晨跑 5 公里')
  await waitText(page, '.dn-editor__state', '待保存')
  await waitText(page, '.dn-editor__state', '已保存')
  // the save came from the ten-second timer, not from an earlier event
  assert.ok(Date.now() - typedAt >= 9900, `saved after ${Date.now() - typedAt} ms`)
  const saves = h.service.requests(SAVE)
  assert.equal(saves.length, 1)
  assert.equal(saves[0].status, 200)
  assert.equal(saves[0].body.content, '晨跑 5 公里')
  assert.deepEqual(errors, [])
  await page.close()
})

test('on the real clock a dictation cut at 3000 characters is kept with its message, which then goes; a full note takes nothing more', async () => {
  const { page, errors } = await h.openPage('/dailyNote/note', {
    signedIn: true,
    viewport: { width: 1200, height: 800 },
    ready: '.dn-page__tabs',
    beforeOpen: (p) => p.addInitScript(toneMicrophone, false),
  })
  const textarea = page.locator('.dn-editor__text textarea')
  await textarea.waitFor()
  const typed = '记'.repeat(2995)
  await textarea.fill(typed)
  const dictate = async () => {
    const button = page.locator('.dn-editor__tools [data-voice-dictation]')
    await button.click()
    await waitUntil(async () => (await button.getAttribute('class')).includes('is-recording'), {
      message: 'never recording',
    })
    await toneHeardFor(page, 0.3)
    await button.click()
  }
  // the stand-in hears "这是一段语音输入"; a line break and its first four characters fit
  await dictate()
  await waitText(page, '.dn-page__message', '超出 3000 字上限，已截断')
  assert.equal(await textarea.inputValue(), `${typed}\n这是一段`)
  await waitUntil(async () => (await page.locator('.dn-page__message').count()) === 0, {
    message: 'the message never went',
  })
  await waitUntil(() => h.service.requests(SAVE).some((r) => r.body.content === `${typed}\n这是一段`), {
    message: 'the cut text was never saved',
  })

  await dictate()
  await waitText(page, '.dn-page__message', '已达 3000 字上限，识别内容未追加')
  assert.equal(await textarea.inputValue(), `${typed}\n这是一段`)
  await waitUntil(async () => (await page.locator('.dn-page__message').count()) === 0, {
    message: 'the second message never went',
  })
  assert.equal(h.service.requests('/pro/voicetask/voiceDictation/transcribe').length, 2)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a failed save shows 未保存; leaving the day offers 恢复, and a reload offers the draft', async () => {
  seedNotes([{ noteDate: '2025-06-14', content: '昨天的日悟' }])
  // the autosave and the save on leaving the day both fail
  h.service.fault({ method: 'POST', path: SAVE, status: 500, times: 2 })
  const { page, errors } = await openNotes()
  await page.locator('.dn-editor__text textarea').waitFor()
  await page.fill('.dn-editor__text textarea', '没存上的一句')
  await advanceClock(page, h.service, 10000)
  await waitText(page, '.dn-editor__state', '未保存')
  assert.equal(
    JSON.parse(await page.evaluate(() => localStorage.getItem('dn_draft:demo:2025-06-15'))).content,
    '没存上的一句',
  )

  // switching day: the page remembers the unsaved day
  await page.click('td[data-date="2025-06-14"]')
  await waitText(page, '.dn-editor__title', '昨天 · 6月14日 周六')
  await waitUntil(async () => (await page.inputValue('.dn-editor__text textarea')) === '昨天的日悟')
  await waitText(page, '.dn-page__pending', '2025-06-15 有未保存的内容 恢复')
  await page.click('.dn-page__pending-restore')
  await waitText(page, '.dn-editor__title', '今天 · 6月15日 周日')
  await waitText(page, '.dn-editor__notice--draft span', '该日有未保存的内容')

  // a reload offers the draft again
  await page.reload()
  await waitText(page, '.dn-editor__notice--draft span', '该日有未保存的内容')
  assert.equal(await page.inputValue('.dn-editor__text textarea'), '')
  await page.click('.dn-editor__restore-draft')
  assert.equal(await page.inputValue('.dn-editor__text textarea'), '没存上的一句')
  await advanceClock(page, h.service, 10000)
  await waitUntil(() => h.service.requests(SAVE).some((r) => r.status === 200 && r.body.content === '没存上的一句'), {
    message: 'the restored draft was never saved',
  })
  await waitText(page, '.dn-editor__state', '已保存')
  assert.deepEqual(errors, [])
  await page.close()
})

test('the route date opens that day; a future or impossible date opens today', async () => {
  const { page, errors } = await openNotes('?date=2099-01-01')
  await waitText(page, '.dn-editor__title', '今天 · 6月15日 周日')
  for (const [hash, title] of [
    ['?date=2025-06-01', '2025-06-01 周日'],
    ['?date=2025-02-30', '今天 · 6月15日 周日'],
    ['?date=2025-06-14', '昨天 · 6月14日 周六'],
  ]) {
    await page.goto(`${h.service.url}/index.html#/dailyNote/note${hash}`)
    await waitText(page, '.dn-editor__title', title)
  }
  // each address loads its day once
  const loaded = () => h.service.requests('/pro/dailyNote/note/getByDate').map((r) => r.query.date)
  await waitUntil(() => loaded().length >= 4, { message: 'the last day was never loaded' })
  assert.deepEqual(loaded(), ['2025-06-15', '2025-06-01', '2025-06-15', '2025-06-14'])
  assert.deepEqual(errors, [])
  await page.close()
})

test('回望 counts the written days of this week and 导出 Markdown downloads the month file', async () => {
  seedNotes([
    { noteDate: '2025-06-15', content: '晨跑 **5 公里**' },
    { noteDate: '2025-06-01', content: '六月第一天' },
  ])
  const { page, errors } = await openNotes()
  await page.locator('.dn-page__tabs label', { hasText: '回望' }).click()
  await waitText(page, '.dn-lookback__coverage', '本周 7 天写了 1 天')
  assert.equal(await text(page, '.dn-lookback__span'), '2025-06-09 ~ 2025-06-15')
  const [listed] = h.service.requests('/pro/dailyNote/note/listByRange')
  assert.deepEqual({ ...listed.query }, { start: '2025-06-09', end: '2025-06-15', source: 'lookback' })
  // the note is shown through the Markdown preview; six unwritten days follow
  assert.equal(await text(page, '.dn-lookback__card[data-date="2025-06-15"] strong'), '5 公里')
  assert.equal(await page.locator('.dn-lookback__gap').count(), 6)

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('.dn-lookback__export')])
  assert.equal(download.suggestedFilename(), '日悟-2025-06.md')
  const chunks = []
  for await (const chunk of await download.createReadStream()) chunks.push(chunk)
  assert.equal(
    Buffer.concat(chunks).toString('utf8'),
    '# 日悟 2025-06-09 ~ 2025-06-15\n\n## 2025-06-15\n\n晨跑 **5 公里**\n',
  )

  // a gap row leads to that day in the calendar view
  await page.click('.dn-lookback__gap[data-date="2025-06-10"]')
  await waitText(page, '.dn-editor__title', '2025-06-10 周二')
  assert.deepEqual(errors, [])
  await page.close()
})

test('inside the program the export goes through the save dialog with the same bytes', async () => {
  seedNotes([{ noteDate: '2025-06-15', content: '晨跑' }])
  const target = '/home/tester/Downloads/日悟-2025-06.md'
  const { page, errors, shell } = await openNotes('', { shell: { answers: { 'dialog|save': target } } })
  await page.locator('.dn-page__tabs label', { hasText: '回望' }).click()
  await waitText(page, '.dn-lookback__coverage', '本周 7 天写了 1 天')
  await page.click('.dn-lookback__export')
  await waitUntil(async () => (await shell.calls('fs|write_file')).length === 1, { message: 'nothing was written' })
  const [dialog] = await shell.calls('dialog|save')
  assert.match(dialog.args.defaultPath, /日悟-2025-06\.md$/)
  const [write] = await shell.calls('fs|write_file')
  assert.equal(write.args.path, target)
  assert.equal(
    Buffer.from(write.args.contents).toString('utf8'),
    '# 日悟 2025-06-09 ~ 2025-06-15\n\n## 2025-06-15\n\n晨跑\n',
  )
  assert.deepEqual(errors, [])
  await page.close()
})

test('view=lookback with a valid span opens the look-back view on it; an end after today stays in the calendar', async () => {
  seedNotes([
    { noteDate: '2025-05-03', content: '五月三日' },
    {
      noteDate: '2025-05-04',
      content: '<img src="x" onerror="window.__noteScript = 1">看<script>window.__noteScript = 2</script>',
    },
  ])
  const { page, errors } = await openNotes('?view=lookback&start=2025-05-01&end=2025-05-20')
  await waitText(page, '.dn-lookback__span', '2025-05-01 ~ 2025-05-20')
  assert.equal(await text(page, '.dn-lookback__presets .is-active'), '自定义')
  await page.locator('.dn-lookback__card[data-date="2025-05-03"]').waitFor()
  // a note's text is inert: no element of it runs script
  const hostile = page.locator('.dn-lookback__card[data-date="2025-05-04"]')
  await hostile.waitFor()
  assert.equal(await hostile.locator('img[onerror], script').count(), 0)
  assert.equal(await page.evaluate(() => window.__noteScript), undefined)

  assert.equal(await page.locator('.dn-page__calendar-view').isVisible(), false)
  assert.deepEqual(errors, [])
  await page.close()

  const later = await openNotes('?view=lookback&start=2025-06-01&end=2025-06-20')
  await waitText(later.page, '.dn-editor__title', '今天 · 6月15日 周日')
  assert.equal(await later.page.locator('.dn-page__calendar-view').isVisible(), true)
  assert.equal(await later.page.locator('.dn-lookback').isVisible(), false)
  assert.deepEqual(later.errors, [])
  await later.page.close()
})
