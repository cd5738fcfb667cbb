// The shared form widgets in a browser against the stand-in service: tables pasted into the
// Markdown editor, a file sent in three chunks and merged, listed, downloaded and deleted, and a
// cron expression read into the graphic editor and applied back.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import { waitUntil } from '../lib/harness.mjs'
import { useHarness } from '../lib/suite.mjs'

const h = useHarness({ resetEach: true, fixture: { name: 'core-widgets', at: '/__fixtures/widgets/' } })

async function openWidgets(query = '') {
  const { page, errors } = await h.newPage({ signedIn: true })
  await page.goto(`${h.service.url}/__fixtures/widgets/index.html${query}`)
  await page.waitForSelector('body[data-ready="1"]')
  await page.waitForSelector('.cm-content')
  return { page, errors }
}

/* global document, window, DataTransfer, ClipboardEvent */
async function paste(page, { text = '', html = '' }) {
  await page.click('.cm-content')
  return page.evaluate(
    ({ text, html }) => {
      const data = new DataTransfer()
      data.setData('text/plain', text)
      if (html) data.setData('text/html', html)
      // a paste the editor converts stops at its container; any other goes on to the editing surface
      let reachedSurface = false
      const mark = () => (reachedSurface = true)
      const surface = document.querySelector('.cm-content')
      surface.addEventListener('paste', mark, { capture: true, once: true })
      surface.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }))
      surface.removeEventListener('paste', mark, { capture: true })
      return reachedSurface
    },
    { text, html },
  )
}
const note = (page) => page.evaluate(() => window.__widgets.note)

test('a table pasted from a spreadsheet or a web page becomes a Markdown table', async () => {
  const { page, errors } = await openWidgets()
  assert.equal(await paste(page, { text: '姓名\t年龄\t城市\n张三\t20\t北京\n李四\t30\t上海' }), false)
  await waitUntil(async () => (await note(page)).includes('| 李四 |'), {
    message: 'spreadsheet rows never became a table',
  })
  assert.equal(
    await note(page),
    '| 姓名 | 年龄 | 城市 |\n| --- | --- | --- |\n| 张三 | 20 | 北京 |\n| 李四 | 30 | 上海 |',
  )

  // a web page's table after the text already there: set apart by a blank line, bars escaped
  await paste(page, {
    text: 'x y',
    html: '<meta charset="utf-8"><table><tr><th>键</th><th>值</th></tr><tr><td>a|b</td><td>1</td></tr></table>',
  })
  await waitUntil(async () => (await note(page)).includes('| 键 | 值 |'))
  assert.equal(
    await note(page),
    '| 姓名 | 年龄 | 城市 |\n| --- | --- | --- |\n| 张三 | 20 | 北京 |\n| 李四 | 30 | 上海 |\n\n| 键 | 值 |\n| --- | --- |\n| a\\|b | 1 |',
  )

  // plain text, HTML without a table and a single tab-separated line go to the editor unchanged
  assert.equal(await paste(page, { text: 'plain words', html: '<p>plain <b>words</b></p>' }), true)
  assert.equal(await paste(page, { text: 'a\tb' }), true)
  assert.deepEqual(errors, [])
  await page.close()
})

test('a file of three chunks uploads, merges, lists, downloads byte for byte and deletes', async () => {
  const { page, errors } = await openWidgets('?chunkSize=1024&entityId=rec-9')
  const bytes = Buffer.alloc(3 * 1024 + 500)
  for (let i = 0; i < bytes.length; i += 1) bytes[i] = (i * 7 + 3) % 256
  await page.setInputFiles('[data-attachment-uploader] input[type=file]', {
    name: '计划.bin',
    mimeType: 'application/octet-stream',
    buffer: bytes,
  })

  const merge = await waitUntil(() => h.service.requests('/pro/support/attachment/mergeChunks')[0], {
    message: 'no merge request',
  })
  const chunks = h.service.requests('/pro/support/attachment/uploadChunk')
  assert.equal(chunks.length, 3)
  for (const chunk of chunks) {
    assert.equal(chunk.status, 200)
    assert.ok(chunk.headers['x-token'], 'every chunk carries the session token')
    assert.deepEqual(
      {
        entityId: chunk.body.fields.entityId,
        entityType: chunk.body.fields.entityType,
        moduleCode: chunk.body.fields.moduleCode,
        totalChunks: chunk.body.fields.totalChunks,
      },
      { entityId: 'rec-9', entityType: 'notice', moduleCode: 'support', totalChunks: '3' },
    )
  }
  assert.deepEqual(chunks.map((c) => c.body.fields.chunkNumber).sort(), ['1', '2', '3'])
  assert.match(merge.body.identifier, /^[\w-]{10}-$/)
  assert.deepEqual(
    {
      filename: merge.body.filename,
      moduleCode: merge.body.moduleCode,
      entityType: merge.body.entityType,
      entityId: merge.body.entityId,
      totalSize: merge.body.totalSize,
    },
    { filename: '计划.bin', moduleCode: 'support', entityType: 'notice', entityId: 'rec-9', totalSize: bytes.length },
  )

  const row = page.locator('[data-attachment-manager] .el-table__row', { hasText: '计划.bin' })
  await row.waitFor()
  const [download] = await Promise.all([page.waitForEvent('download'), row.locator('[data-action="download"]').click()])
  assert.equal(download.suggestedFilename(), '计划.bin')
  assert.ok(
    Buffer.from(fs.readFileSync(await download.path())).equals(bytes),
    'the downloaded file is the uploaded one',
  )

  await row.locator('[data-action="remove"]').click()
  await page.locator('.el-message-box').getByRole('button', { name: '确定' }).click()
  await waitUntil(() => h.service.calls('DELETE', '/pro/support/attachment/*').some((r) => r.status === 200), {
    message: 'no delete',
  })
  await page.locator('[data-attachment-manager] .el-table__row').first().waitFor({ state: 'detached' })
  assert.deepEqual(errors, [])
  await page.close()
})

test('the count limit refuses a file beyond it with its message and sends nothing', async () => {
  h.service.records
    .type('/support/attachment/')
    .insert({ name: '旧.txt', size: '1B', length: 1, entityId: 'rec-2' }, null)
  h.service.records
    .type('/support/attachment/')
    .insert({ name: '旧2.txt', size: '1B', length: 1, entityId: 'rec-2' }, null)
  const { page } = await openWidgets('?entityId=rec-2')
  await page.locator('[data-attachment-manager] .el-table__row').nth(1).waitFor()
  await page.setInputFiles('[data-attachment-uploader] input[type=file]', {
    name: 'new.txt',
    mimeType: 'text/plain',
    buffer: Buffer.from('x'),
  })
  await page.locator('.el-message', { hasText: '附件数量不能超过 2 个' }).waitFor()
  assert.equal(h.service.requests('/pro/support/attachment/uploadChunk').length, 0)
  await page.close()
})

test('a cron expression round-trips through the graphic editor', async () => {
  const { page, errors } = await openWidgets()
  await page.click('[data-action="cron-toggle"]')
  const cells = page.locator('[data-cron-preview] td')
  await waitUntil(async () => (await cells.allTextContents()).join(' ') === '0 0 8 ? * 2-6 ')
  // week tab: "本月第 2 周，星期 5" gives 6#2; the day stays "不指定"
  await page.locator('.el-tabs__item', { hasText: '周' }).click()
  const week = page.locator('[data-cron-field="week"]')
  await week.locator('.el-radio', { hasText: '指定周' }).click()
  const numbers = week.locator('.cron-field__row', { hasText: '指定周' }).locator('.el-input-number input')
  await numbers.nth(0).fill('2')
  await numbers.nth(0).blur()
  await numbers.nth(1).fill('5')
  await numbers.nth(1).blur()
  await waitUntil(async () => (await cells.nth(5).textContent()) === '6#2')
  await page.click('[data-action="cron-apply"]')
  await waitUntil(async () => (await page.evaluate(() => window.__widgets.cron)) === '0 0 8 ? * 6#2')
  assert.equal(await page.inputValue('[data-cron-expression] input'), '0 0 8 ? * 6#2')

  // both day and week "不指定" is refused and changes nothing
  await page.click('[data-action="cron-toggle"]')
  await page.locator('[data-cron-field="week"] .el-radio', { hasText: '不指定' }).click()
  await page.click('[data-action="cron-apply"]')
  await page.locator('.el-message', { hasText: '日期与星期不可以同时为“不指定”' }).waitFor()
  assert.equal(await page.evaluate(() => window.__widgets.cron), '0 0 8 ? * 6#2')
  assert.deepEqual(errors, [])
  await page.close()
})
