// A daily note saved elsewhere, in the real program: 日悟 put aside for 桌面 shows the note another
// device saved meanwhile when it is shown again, and an autosave that meets a note saved elsewhere
// replaces nothing: the program says so once and keeps both texts when asked.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil, signInAndReload, withProgramAtHome } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'
import { jsonCalls } from '../lib/helpers.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()

const dayText = (d) =>
  `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`

test('日悟 shown again shows the note saved elsewhere; an autosave that meets another text keeps both when asked', async () => {
  const today = dayText(new Date())
  service.store.seed('/dailyNote/note/', [{ id: 'n1', noteDate: today, content: '晨跑' }])
  const user = service.signIn('demo')
  const { data } = jsonCalls(
    () => service,
    () => user.token,
  )
  const stored = async () => (await data('GET', `/dailyNote/note/getByDate?date=${today}`))?.content ?? ''
  /** Another device reads the day and saves its own text on what it read. */
  async function saveElsewhere(content) {
    const note = await data('GET', `/dailyNote/note/getByDate?date=${today}`)
    await data('POST', '/dailyNote/note/save', { noteDate: today, content, revision: note?.revision ?? '' })
  }

  await withProgramAtHome(service, { downloads: false }, async ({ session }) => {
    await signInAndReload(session, user, { hash: '#/dailyNote/note' })
    const shownText = () => session.execute('return document.querySelector(".dn-editor__text textarea")?.value ?? null')
    await waitUntil(
      async () => !(await session.execute('return !!window.__beforeReload')) && (await shownText()) === '晨跑',
      {
        message: 'waiting for the note in the editor',
        timeout: 60000,
      },
    )

    await session.execute('location.hash = "#/desktop/index"')
    await waitUntil(() => session.execute('return !document.querySelector(".dn-page")?.isConnected'), {
      message: 'the note page never went aside',
      timeout: 20000,
    })
    await saveElsewhere('晨跑，手机上补了一句')
    await session.execute('location.hash = "#/dailyNote/note"')
    await waitUntil(async () => (await shownText()) === '晨跑，手机上补了一句', {
      message: 'the editor kept the old text when shown again',
      timeout: 20000,
    })

    // typed as the text area's own input event, the way a key press reaches it; another device
    // saves within the ten seconds before the autosave
    await session.execute(
      `const area = document.querySelector('.dn-editor__text textarea')
      area.value = arguments[0]
      area.dispatchEvent(new Event('input', { bubbles: true }))`,
      ['晚上又跑了一次'],
    )
    await saveElsewhere('手机上又改了')
    const notice = await waitUntil(
      () => session.execute('return document.querySelector(".dn-editor__notice--conflict span")?.textContent.trim()'),
      { message: 'the conflict was never told', timeout: 40000 },
    )
    assert.equal(notice, '这一天的日悟已在别处修改，请选择保留哪一份')
    assert.equal(await stored(), '手机上又改了')
    await session.execute('document.querySelector(".dn-editor__keep-both").click()')
    await waitUntil(async () => (await stored()) === '手机上又改了\n\n晚上又跑了一次', {
      message: 'both texts were never saved',
      timeout: 40000,
    })
    // the program's own saves: the one refused, then both texts
    const saves = service.requests('/pro/dailyNote/note/save').filter((r) => r.headers['x-platform'])
    assert.deepEqual(
      saves.map((r) => r.status),
      [409, 200],
    )
  })
})
