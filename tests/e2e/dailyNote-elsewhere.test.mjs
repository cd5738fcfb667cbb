// A daily note saved elsewhere (another window or device, here straight at the stand-in with the
// user's own session) is never overwritten unseen: the stand-in refuses a save made on an older
// revision (409, with the note it holds); the page, shown again with nothing unsaved, shows the
// stored note; an autosave that meets the other text tells the user once and lets them choose, and
// neither text is lost.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { advanceClock, jsonCalls, waitUntil } from '../lib/helpers.mjs'

const h = useHarness({ resetEach: true, closePages: true })
const NOW = '2025-06-15 09:00:00'
const TODAY = '2025-06-15'
const SAVE = '/pro/dailyNote/note/save'
const NOTES = '/dailyNote/note'
const DESKTOP = '/desktop/index'
const CHANGED = '这一天的日悟已在别处修改，请选择保留哪一份'

// the page's own saves (the other device's carry no platform header)
const pageSaves = () => h.service.requests(SAVE).filter((r) => r.headers['x-platform'])
const show = (page, hash) => page.evaluate((to) => (location.hash = to), `#${hash}`)
const textarea = (page) => page.locator('.dn-editor__text textarea')
const stateText = async (page) => (await page.textContent('.dn-editor__state')).trim()

async function openNotes() {
  const opened = await h.openPage(NOTES, {
    signedIn: true,
    clock: NOW,
    clockRunning: true,
    viewport: { width: 1200, height: 800 },
    ready: '.dn-page__tabs',
  })
  await textarea(opened.page).waitFor()
  const { data } = jsonCalls(
    () => h.service,
    () => opened.user.token,
  )
  /** Another device reads the day and saves its own text on what it read. */
  async function saveElsewhere(content) {
    const note = await data('GET', `${NOTES}/getByDate?date=${TODAY}`)
    await data('POST', `${NOTES}/save`, { noteDate: TODAY, content, revision: note?.revision ?? '' })
  }
  const stored = async () => (await data('GET', `${NOTES}/getByDate?date=${TODAY}`))?.content ?? ''
  return { ...opened, saveElsewhere, stored }
}

test('the stand-in: a save on the revision read goes through, one on an older revision is refused with the stored note, one without a revision writes as before', async () => {
  const token = h.service.signIn().token
  h.service.clock.set(NOW)
  const { call, data } = jsonCalls(
    () => h.service,
    () => token,
  )
  const save = (content, revision) => call('POST', `${NOTES}/save`, { noteDate: TODAY, content, revision })
  assert.equal(await data('GET', `${NOTES}/getByDate?date=${TODAY}`), null)

  const first = await save('第一句', '')
  assert.equal(first.status, 200)
  const read = first.body.data.revision
  assert.match(read, /\S/)
  const second = await save('第一句。第二句', read)
  assert.equal(second.status, 200)
  assert.notEqual(second.body.data.revision, read)

  const table = [
    ['an older revision', read],
    ['"no note" while there is one', ''],
  ]
  for (const [name, revision] of table) {
    const refused = await save('从旧版本写的', revision)
    assert.equal(refused.status, 409, name)
    assert.equal(refused.body.message, CHANGED, name)
    assert.equal(refused.body.data.content, '第一句。第二句', name)
    assert.equal(refused.body.data.revision, second.body.data.revision, name)
  }
  assert.equal((await data('GET', `${NOTES}/getByDate?date=${TODAY}`)).content, '第一句。第二句')

  // emptied elsewhere: the day has no note, and a save on the old revision is refused too
  assert.equal((await save('', second.body.data.revision)).status, 200)
  assert.equal((await save('晚了一步', second.body.data.revision)).status, 409)
  // a caller that sends no revision writes as before
  assert.equal((await save('老的调用方式')).status, 200)
  assert.equal((await data('GET', `${NOTES}/getByDate?date=${TODAY}`)).content, '老的调用方式')
})

test('shown again with nothing unsaved, 日悟 shows the note saved elsewhere meanwhile, and what is typed next saves over it', async () => {
  h.service.store.seed(`${NOTES}/`, [{ id: 'n1', noteDate: TODAY, content: '晨跑' }])
  const { page, errors, saveElsewhere, stored } = await openNotes()
  await waitUntil(async () => (await textarea(page).inputValue()) === '晨跑', { message: 'the note never showed' })

  await show(page, DESKTOP)
  await page.locator('.dn-page').waitFor({ state: 'hidden' })
  await saveElsewhere('晨跑，手机上补了一句')
  await show(page, NOTES)
  await waitUntil(async () => (await textarea(page).inputValue()) === '晨跑，手机上补了一句', {
    message: 'the editor kept the old text',
  })
  assert.equal(await stateText(page), '已保存')

  await textarea(page).fill('晨跑，手机上补了一句。晚上又跑了一次')
  await advanceClock(page, h.service, 10000)
  await waitUntil(() => pageSaves().length === 1, { message: 'never saved' })
  await waitUntil(async () => (await stateText(page)) === '已保存', { message: 'never 已保存' })
  assert.equal(await stored(), '晨跑，手机上补了一句。晚上又跑了一次')
  assert.deepEqual(errors, [])
})

test('an autosave that meets a note saved elsewhere replaces nothing: told once, the user keeps both texts or takes the other, and the own text stays as the draft', async () => {
  for (const choice of ['keep both', 'take theirs']) {
    h.service.reset()
    h.service.store.seed(`${NOTES}/`, [{ id: 'n1', noteDate: TODAY, content: '晨跑' }])
    const { page, errors, saveElsewhere, stored } = await openNotes()
    await waitUntil(async () => (await textarea(page).inputValue()) === '晨跑', { message: 'the note never showed' })
    h.expectRefusal({ method: 'POST', path: SAVE, status: 409 })

    await textarea(page).fill('晨跑 5 公里')
    await saveElsewhere('手机上写的')
    await advanceClock(page, h.service, 10000)
    const notice = page.locator('.dn-editor__notice--conflict')
    await notice.waitFor()
    assert.equal((await notice.textContent()).split('两段都保留')[0].trim(), CHANGED)
    assert.equal(await stored(), '手机上写的')
    // told once: typing on and waiting sends nothing more
    await textarea(page).fill('晨跑 5 公里，配速 6 分')
    await advanceClock(page, h.service, 10000)
    assert.deepEqual(
      pageSaves().map((r) => r.status),
      [409],
    )
    assert.equal(await stateText(page), '未保存')

    if (choice === 'keep both') {
      await notice.locator('.dn-editor__keep-both').click()
      assert.equal(await textarea(page).inputValue(), '手机上写的\n\n晨跑 5 公里，配速 6 分')
      await advanceClock(page, h.service, 10000)
      await waitUntil(async () => (await stored()) === '手机上写的\n\n晨跑 5 公里，配速 6 分', {
        message: 'both texts were never saved',
      })
    } else {
      await notice.locator('.dn-editor__take-theirs').click()
      assert.equal(await textarea(page).inputValue(), '手机上写的')
      await page.locator('.dn-editor__notice--draft').waitFor()
      const draft = await page.evaluate(
        (key) => JSON.parse(localStorage.getItem(key)).content,
        `dn_draft:demo:${TODAY}`,
      )
      assert.equal(draft, '晨跑 5 公里，配速 6 分')
      assert.equal(await stored(), '手机上写的')
    }
    await waitUntil(async () => (await stateText(page)) === '已保存', { message: 'never 已保存' })
    assert.equal(await notice.count(), 0)
    assert.deepEqual(errors, [])
    await page.close()
  }
})
