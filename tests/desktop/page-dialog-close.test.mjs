// A page shown as a dialog in the real program: closed with its ×, its tab goes once the dialog's
// leave is over; a menu entry clicked during that leave opens its page, which keeps its tab.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil, withSignedInProgram } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'
import { showPage } from '../lib/menu-walk.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
const PAGE_WAIT = { timeout: 120000 }
const BOARD = '/personaltask/quadrantBoard'
const ENTRY = '/personaltask/listByStatus'

// The leave is held until the clicked page is shown, then ended, as a real leave of 300 ms ends
// after a page that opens at once (a loaded machine could not click inside it).
const HOLD_LEAVE = `
  const style = document.createElement('style')
  style.textContent = '.dialog-fade-leave-active { animation-duration: 600s !important; }'
  document.head.append(style)`
// Closes the board with its × and, once its leave is under way (its end awaited from the frame
// that sets the final class), clicks the menu entry at once.
const CLOSE_THEN_CLICK = `
  const [entry, done] = arguments
  document.querySelector('.quadrant-board .el-dialog__headerbtn').click()
  const clickOnceLeaving = () => {
    const leaving = document.querySelector('.dialog-fade-leave-to')
    if (!leaving) return requestAnimationFrame(clickOnceLeaving)
    window.__boardLeaving = leaving
    document.querySelector('.el-menu-item[data-menu-path="' + entry + '"]').click()
    done(true)
  }
  clickOnceLeaving()`
const STATE = `
  const tab = (path) => !!document.querySelector('[data-tab-path="' + path + '"]')
  return {
    shown: document.querySelector('.tags-view__tab.is-active')?.innerText.trim() + ' ' + location.hash,
    boardTab: tab(arguments[0]),
    clickedTab: tab(arguments[1]),
  }`

test('a menu click during the leave of 任务四象限 closed with × opens the clicked page and keeps its tab', async () => {
  service.seedDemo()
  const user = service.signIn('demo')
  await withSignedInProgram(service, user, PAGE_WAIT, async ({ session }) => {
    await showPage(session, BOARD, PAGE_WAIT)
    // the board is open once its enter is over
    await waitUntil(
      () =>
        session.execute(
          `return !!document.querySelector('.quadrant-board') && !document.querySelector('.dialog-fade-enter-active')`,
        ),
      { message: 'waiting for 任务四象限', ...PAGE_WAIT },
    )
    await session.execute(HOLD_LEAVE)
    assert.equal(await session.executeAsync(CLOSE_THEN_CLICK, [ENTRY]), true)

    const state = () => session.execute(STATE, [BOARD, ENTRY])
    await waitUntil(
      async () => {
        const { shown, clickedTab } = await state()
        return shown === `任务看板 #${ENTRY}` && clickedTab
      },
      { message: 'waiting for 任务看板 to be shown with its tab', ...PAGE_WAIT },
    )
    assert.equal(
      await session.execute(`return window.__boardLeaving.classList.contains('dialog-fade-leave-active')`),
      true,
      'the leave of 任务四象限 was over before 任务看板 was shown',
    )

    // The leave ends (its element left the page with its tab, so its animation's end never comes).
    await session.execute(`window.__boardLeaving.dispatchEvent(new Event('animationend'))`)
    await waitUntil(
      async () => {
        const { boardTab, clickedTab } = await state()
        return !boardTab || !clickedTab
      },
      { message: 'neither tab closed after the leave of 任务四象限', ...PAGE_WAIT },
    )
    assert.deepEqual(await state(), { shown: `任务看板 #${ENTRY}`, boardTab: false, clickedTab: true })
  })
})
