// A burst of pushed messages in the real program: a few pop-up windows at most (each boots the
// whole page application), the main window keeps answering its menu, and the bell counts them all.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { visibleWindowIds, waitUntil, withSignedInProgram } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
const POPUP_TITLE = 'Orvela提醒'
const BURST = 100
const MAX_POPUPS = 3
const MENU_ANSWER_MS = 2000
// Two menu items in submenus of their own, clicked in turn: each click changes the page.
const MENU_ITEMS = [
  { parent: '/tool', path: '/tool/tomatoClock' },
  { parent: '/mconfig', path: '/mconfig/taskCategory' },
]

// Pop-up windows that exist, shown or still hidden, and those shown.
const popupWindowCount = async () => (await visibleWindowIds(POPUP_TITLE, { hidden: true })).length
const shownPopupCount = async () => (await visibleWindowIds(POPUP_TITLE)).length

const unreadCount = (session) =>
  session.execute(
    `return document.querySelector('#app').__vue_app__.config.globalProperties.$pinia._s.get('notification')
       .unreadMessageCount`,
  )

// Clicks the menu item (opening its submenu first) and answers how long the page took to show it.
async function clickMenu(session, { parent, path }) {
  const started = Date.now()
  await session.execute(
    `const [parent, path] = arguments
     const item = document.querySelector('[data-menu-path="' + path + '"]')
     if (!item || item.offsetParent === null) document.querySelector('[data-menu-path="' + parent + '"] > .el-sub-menu__title').click()`,
    [parent, path],
  )
  await waitUntil(
    () =>
      session.execute(
        `const item = document.querySelector('[data-menu-path="' + arguments[0] + '"]')
         if (item?.offsetParent == null) return false
         item.click()
         return true`,
        [path],
      ),
    { message: `waiting for the menu item ${path}`, timeout: MENU_ANSWER_MS, interval: 50 },
  )
  await waitUntil(() => session.execute('return location.hash === arguments[0]', [`#${path}`]), {
    message: `waiting for the page ${path} after its menu click`,
    timeout: MENU_ANSWER_MS,
    interval: 50,
  })
  return Date.now() - started
}

test('a hundred pushed messages open three pop-ups at most while the menu answers and the bell counts all', async () => {
  service.seedDemo()
  const user = service.signIn('demo')
  await withSignedInProgram(service, user, {}, async ({ session }) => {
    await waitUntil(() => service.sseClientCount > 0, {
      message: 'waiting for the server-event stream',
      timeout: 20000,
    })
    // The page is drawn once before the burst, so the clicks below time the menu, not a first load.
    for (const item of MENU_ITEMS) await clickMenu(session, item)
    const before = await unreadCount(session)

    const pushedAt = Date.now()
    for (let n = 0; n < BURST; n++) service.push({ title: `消息 ${n + 1}`, content: `第 ${n + 1} 条` })
    assert.ok(Date.now() - pushedAt < 1000, 'the burst went out within a second')

    // Throughout: until a pop-up has been shown and every pop-up has closed again.
    let most = 0
    let seenShown = false
    let round = 0
    const slowest = []
    await waitUntil(
      async () => {
        most = Math.max(most, await popupWindowCount())
        seenShown ||= (await shownPopupCount()) > 0
        slowest.push(await clickMenu(session, MENU_ITEMS[round++ % MENU_ITEMS.length]))
        most = Math.max(most, await popupWindowCount())
        return seenShown && most > 0 && (await popupWindowCount()) === 0
      },
      { message: 'waiting for the pop-ups to show and close again', timeout: 90000, interval: 200 },
    )
    assert.ok(most <= MAX_POPUPS, `at most ${MAX_POPUPS} pop-up windows existed at once, saw ${most}`)
    assert.ok(Math.max(...slowest) <= MENU_ANSWER_MS, `menu answers: ${slowest.join(', ')} ms`)
    await waitUntil(async () => (await unreadCount(session)) === before + BURST, {
      message: `waiting for the bell to count ${BURST} more than ${before}`,
    })
  })
})
