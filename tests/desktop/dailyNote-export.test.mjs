// The daily notes in the real program: a typed note saves itself ten seconds later on the web
// view's own clock, and the look-back export goes through the native save dialog, which opens on
// the downloads folder with the file name, into a file holding the Markdown of the notes.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { waitUntil, signInAndReload, withProgramAtHome, acceptSaveDialog } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()

const dayText = (d) =>
  `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`

test('导出 Markdown is saved through the save dialog into the chosen file', async () => {
  const today = new Date()
  const first = dayText(new Date(today.getFullYear(), today.getMonth(), 1))
  const end = dayText(today)
  const month = end.slice(0, 7)
  service.store.seed('/dailyNote/note/', [{ id: 'n1', noteDate: first, content: '月初的一句\n- 第二行' }])
  const user = service.signIn('demo')
  await withProgramAtHome(service, {}, async ({ session, home }) => {
    await signInAndReload(session, user, { hash: `#/dailyNote/note?view=lookback&start=${first}&end=${end}` })
    await waitUntil(
      () =>
        session.execute(
          'return !window.__beforeReload && !!document.querySelector(`.dn-lookback__card[data-date="${arguments[0]}"]`)',
          [first],
        ),
      { message: 'waiting for the note in the look-back view', timeout: 60000 },
    ).catch(async (error) => {
      console.log(await session.execute('return location.href + " | " + document.body.innerText.slice(0, 600)'))
      await session.screenshot('dailyNote-export-debug')
      throw error
    })
    await session.execute('document.querySelector(".dn-lookback__export").click()')

    await acceptSaveDialog(session, 'dailyNote-export-dialog')

    const saved = path.join(home, 'Downloads', `日悟-${month}.md`)
    await waitUntil(() => fs.existsSync(saved) && fs.statSync(saved).size > 0, {
      message: `waiting for the file ${saved}`,
      timeout: 15000,
    })
    assert.equal(fs.readFileSync(saved, 'utf8'), `# 日悟 ${first} ~ ${end}\n\n## ${first}\n\n月初的一句\n- 第二行\n`)
    const toast = await waitUntil(
      () =>
        session.execute(
          'return [...document.querySelectorAll(".el-message")].map((n) => n.textContent.trim()).find((t) => t.startsWith("下载完成"))',
        ),
      { message: 'waiting for the saved toast', timeout: 10000 },
    )
    assert.equal(toast, `下载完成：${saved}`)
  })
})

test('a note typed in the program saves itself ten seconds later: 待保存 turns 已保存', async () => {
  const user = service.signIn('demo')
  const dayBefore = dayText(new Date())
  await withProgramAtHome(service, { downloads: false }, async ({ session }) => {
    await signInAndReload(session, user, { hash: '#/dailyNote/note' })
    const stateText = () =>
      session.execute('return document.querySelector(".dn-editor__state")?.textContent.trim() ?? ""')
    await waitUntil(
      () => session.execute('return !window.__beforeReload && !!document.querySelector(".dn-editor__text textarea")'),
      { message: 'waiting for the note editor', timeout: 60000 },
    )
    // typed as the text area's own input event, the way a key press reaches it
    await session.execute(
      `const area = document.querySelector('.dn-editor__text textarea')
      area.value = arguments[0]
      area.dispatchEvent(new Event('input', { bubbles: true }))`,
      ['在程序里写下的一句'],
    )
    await waitUntil(async () => (await stateText()) === '待保存', { message: 'never 待保存', timeout: 10000 })
    const saved = await waitUntil(() => service.requests('/pro/dailyNote/note/save').find((r) => r.status === 200), {
      message: 'the note was never saved',
      timeout: 40000,
    })
    // the note belongs to the day the page opened on: one of two days when midnight passed meanwhile
    assert.equal(saved.body.content, '在程序里写下的一句')
    assert.ok([dayBefore, dayText(new Date())].includes(saved.body.noteDate), saved.body.noteDate)
    assert.deepEqual(Object.keys(saved.body).sort(), ['content', 'noteDate', 'revision'])
    await waitUntil(async () => (await stateText()) === '已保存', { message: 'never 已保存', timeout: 10000 })
  })
})
