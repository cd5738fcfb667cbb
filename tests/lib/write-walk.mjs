// Saving every dialog of the demo menus as a user would: on each menu page, the first record's
// modify dialog saved unchanged, each add dialog saved with its required fields filled, and each
// row action that writes taken once. Every write must be accepted; what is refused is named by the
// page, the action and the service's answer.
import assert from 'node:assert/strict'
import { menuPages, showPage, waitPageSettled, watchPageFaults } from './menu-walk.mjs'
import { waitUntil } from './helpers.mjs'

export const WALK_CLOCK = '2026-12-16 10:00:00' // a Wednesday morning
const WRITES = new Set(['POST', 'PUT', 'DELETE'])
// Row actions of the generated lists that write (navigation and deletion are left out).
const WRITING_ROW_ACTIONS = ['enable', 'disable', 'setTop', 'cancelTop', 'pause', 'resume', 'execute', 'unlock']

/** The menu pages whose path starts with one of `prefixes`, in menu order. */
export function menuGroup(...prefixes) {
  return menuPages().filter((p) => prefixes.some((prefix) => p.path.startsWith(prefix)))
}

// The menu walk's page scripts take `arguments` as WebDriver's execute does.
const sessionOf = (page) => ({
  execute: (script, args = []) =>
    page.evaluate(([body, values]) => new Function(body).apply(null, values), [script, args]),
})

/**
 * A signed-in 1200×800 page on the demo data as `make run` seeds it, on the desktop, with its
 * writes recorded. Answers the walk's context.
 */
export async function openDemoWalk(h) {
  h.service.reset()
  const { page, errors } = await h.newPage({ signedIn: true, clock: WALK_CLOCK })
  h.service.seedDemo()
  await page.setViewportSize({ width: 1200, height: 800 })
  const writes = []
  page.on('response', (response) => {
    const request = response.request()
    const url = new URL(response.url())
    if (!WRITES.has(request.method()) || !url.pathname.startsWith('/pro/')) return
    writes.push({
      method: request.method(),
      path: url.pathname,
      status: response.status(),
      message: response.json().then(
        (body) => body?.message ?? '',
        () => '',
      ),
    })
  })
  await page.goto(`${h.service.url}/index.html#/desktop/index`)
  await page.locator('.tags-view__tab.is-active').waitFor()
  const session = sessionOf(page)
  await watchPageFaults(session)
  return { h, page, errors, writes, session, problems: [], done: [] }
}

/** Shows a menu page and waits until it is drawn and settled. */
export async function showMenuPage(walk, { path, title }) {
  await showPage(walk.session, path)
  await waitPageSettled(walk.session, title)
}

/** Waits until every request the page sent is answered (see watchPageFaults). */
const requestsAnswered = (page, message) =>
  waitUntil(() => page.evaluate(() => window.__walkPending === 0), { message })

/**
 * Runs one user action that should write: `fn` clicks its way to the save. Waits for the writes
 * it sends to be answered; notes each refused one, or that none was sent (with the form's errors).
 */
export async function act(walk, where, action, fn, { expectWrite = true } = {}) {
  const { page, writes } = walk
  const from = writes.length
  const label = `${where} · ${action}`
  // the refused writes of the action: the first cause to name when the action stalled too
  const refusals = async () => {
    const named = []
    for (const write of writes.slice(from))
      if (write.status >= 400)
        named.push(`${label}: ${write.method} ${write.path} → ${write.status} ${await write.message}`)
    return named
  }
  try {
    await fn()
    if (expectWrite)
      await waitUntil(() => writes.length > from, { message: `${label}: no write was sent`, timeout: 15000 })
    await requestsAnswered(page, `${label}: requests still open`)
  } catch (error) {
    const refused = await refusals()
    const shown = await page
      .locator('.el-form-item__error:visible, .el-message--error:visible, .el-message--warning:visible')
      .allInnerTexts()
      .catch(() => [])
    walk.problems.push(
      ...refused,
      `${label}: ${error.message.split('\n')[0]}${shown.length ? ` (shown: ${shown.join('；')})` : ''}`,
    )
    await closeDialogs(page)
    return false
  }
  const refused = await refusals()
  walk.problems.push(...refused)
  if (!refused.length) walk.done.push(label)
  return !refused.length
}

/** Closes what a failed action left open: message boxes, then dialogs. */
async function closeDialogs(page) {
  const open = page.locator('.el-message-box:visible, .el-dialog:visible, .el-drawer:visible')
  for (let left = await open.count(); left > 0; left -= 1) {
    await page.keyboard.press('Escape')
    await waitUntil(async () => (await open.count()) < left, { message: 'a dialog stays open', timeout: 5000 }).catch(
      () => {},
    )
  }
}

/** Confirms a question box when one opens (the generated actions ask first). */
async function confirmIfAsked(page) {
  const box = page.locator('.el-message-box:visible')
  try {
    await box.waitFor({ timeout: 3000 })
  } catch {
    return
  }
  await box.locator('.el-message-box__btns .el-button--primary').click()
}

const rowTexts = (scope) => scope.locator('.el-table__body-wrapper tr.el-table__row').allInnerTexts()

// Required text fields that take a number.
const NUMBER_LABEL = /长度|宽度|高度|当前值|数量|次数|天数|排序|步长/
let serial = 0
/** A text accepted by names, codes and accounts alike: a lower-case letter, then letters and digits. */
const freshText = () => `walk${Date.now() % 100000}${++serial}`

/** Fills the required fields of a dialog that are still empty with valid values. */
export async function fillRequired(page, dialog) {
  const items = dialog.locator('.el-form-item.is-required:visible')
  const count = await items.count()
  const openLists = page.locator('.el-select-dropdown:visible')
  for (let i = 0; i < count; i++) {
    const item = items.nth(i)
    const content = item.locator('.el-form-item__content').first()
    const label = (await item.locator('.el-form-item__label').first().innerText()).trim()
    await content.locator('*').first().waitFor() // a widget loaded on demand is drawn first
    if (await content.locator('[data-editor]').count()) {
      // the Markdown editor: typed into as a user does
      // (its code view's editable line area: the first editable element may be a toolbar's)
      const editor = content.locator('.cm-content[contenteditable="true"]').first()
      await editor.waitFor()
      // an empty editor shows its placeholder as text of its line
      const empty = (await editor.locator('.cm-placeholder').count()) > 0 || !(await editor.innerText()).trim()
      if (empty) {
        await editor.click()
        await page.keyboard.insertText(freshText())
      }
    } else if (await content.locator('.reference-field').count()) {
      if (!(await content.locator('.reference-field input').first().inputValue())) await pickReference(page, content)
    } else if (await content.locator('.cron-expression').count()) {
      const input = content.locator('.cron-expression input').first()
      if (!(await input.inputValue())) await input.fill('0 0 3 * * ?')
    } else if (await content.locator('.el-select:not(.is-disabled)').count()) {
      if (await content.locator('.el-select__selected-item:not(.is-transparent) span, .el-tag').count()) continue
      await content.locator('.el-select__wrapper').first().click()
      await openLists.locator('.el-select-dropdown__item:not(.is-disabled)').first().click()
      await page.keyboard.press('Escape')
      // the list fades out: until it is gone, the next select's first item would be found in it
      await waitUntil(async () => (await openLists.count()) === 0, { message: 'a select list stays open' })
    } else if (await content.locator('.el-radio-group').count()) {
      // plain radios or radio buttons
      if (!(await content.locator('.el-radio.is-checked, .el-radio-button.is-active').count()))
        await content.locator('.el-radio, .el-radio-button').first().click()
    } else if (await content.locator('.el-date-editor').count()) {
      const input = content.locator('input').first()
      if (await input.inputValue()) continue
      const withTime = (await input.getAttribute('placeholder'))?.includes('时间')
      await input.fill(withTime ? '2026-12-20 09:00:00' : '2026-12-20')
      await input.press('Enter')
    } else if (await content.locator('.el-input-number').count()) {
      const input = content.locator('input').first()
      if (!(await input.inputValue())) await input.fill('1')
    } else if (await content.locator('textarea:visible, input:visible').count()) {
      const input = content.locator('textarea:visible, input:visible').first()
      if (!(await input.inputValue())) await input.fill(NUMBER_LABEL.test(label) ? '1' : freshText())
    }
  }
}

/** Chooses the first record in a reference picker's dialog. */
async function pickReference(page, content) {
  const before = await page.locator('.el-dialog:visible').count()
  await content.locator('.reference-field__open, .el-button').first().click()
  await waitUntil(async () => (await page.locator('.el-dialog:visible').count()) > before, {
    message: 'the picker did not open',
  })
  const picker = page.locator('.el-dialog:visible').last()
  await picker.locator('.el-table__body-wrapper tr.el-table__row').first().click()
  await picker.locator('.el-button--primary', { hasText: '确定' }).click()
  await waitUntil(async () => (await page.locator('.el-dialog:visible').count()) === before, {
    message: 'the picker did not close',
  })
}

/** Saves the open form dialog and waits until it closed. */
async function saveDialog(page, dialog) {
  await dialog.locator('.crud-form__save, .el-dialog__footer .el-button--primary').first().click()
}

/** The generated list of the page shown: modify the first record unchanged, add one, row writes. */
export async function walkCrudList(walk, { title }) {
  const { page } = walk
  const list = page.locator('.crud-list:visible').first()
  if (!(await list.count())) return false
  const rowsBefore = await rowTexts(list)
  const firstRow = list.locator('.el-table__body-wrapper tr.el-table__row').first()
  // A row action: the link in the row, or an entry of the row's "更多" menu (opened on each use).
  const more = firstRow.locator('.crud-row__more').first()
  const menuEntry = (name) => page.locator(`.el-dropdown-menu:visible .crud-row__${name}`).first()
  const inMenu = new Map()
  if (await more.count()) {
    await more.click()
    const menu = page.locator('.el-dropdown-menu:visible').first()
    await menu.waitFor()
    for (const entry of await menu.locator('[class*="crud-row__"]').all()) {
      const name = /crud-row__(\w+)/.exec(await entry.getAttribute('class'))[1]
      inMenu.set(name, (await entry.innerText()).trim())
    }
    await more.click()
    await menu.waitFor({ state: 'hidden' })
  }
  const rowAction = async (name) => {
    const direct = firstRow.locator(`.crud-row__${name}:visible`).first()
    if (await direct.count()) return { label: (await direct.innerText()).trim(), run: () => direct.click() }
    if (!inMenu.has(name)) return null
    return {
      label: inMenu.get(name),
      run: async () => {
        await more.click()
        await menuEntry(name).click()
      },
    }
  }
  // A form dialog: the generated one, or a page's own (its save is the footer's primary button).
  const dialogs = page
    .locator('.el-dialog:visible')
    .filter({ has: page.locator('.el-dialog__footer .el-button--primary') })
  let openBefore = 0
  const dialogOpened = async () => {
    await waitUntil(async () => (await dialogs.count()) > openBefore, { message: 'no dialog opened' })
    return dialogs.last()
  }
  const dialogClosed = () =>
    waitUntil(async () => (await dialogs.count()) === openBefore, { message: 'the dialog stayed open' })
  openBefore = await dialogs.count()

  if (rowsBefore.length) {
    const modify = await rowAction('modify')
    if (modify) {
      const saved = await act(walk, title, '修改（不改动保存）', async () => {
        await modify.run()
        const dialog = await dialogOpened()
        await requestsAnswered(page, 'the dialog loads')
        await saveDialog(page, dialog)
        await dialogClosed()
      })
      if (saved) {
        await waitPageSettled(walk.session, title)
        const rowsAfter = await rowTexts(list)
        if (JSON.stringify([...rowsAfter].sort()) !== JSON.stringify([...rowsBefore].sort()))
          walk.problems.push(
            `${title} · 修改（不改动保存）: the list changed\n  before: ${rowsBefore}\n  after:  ${rowsAfter}`,
          )
      }
    }
  }
  const add = list.locator('.crud-list__add:visible')
  if (await add.count()) {
    await act(walk, title, '新增', async () => {
      await add.first().click()
      const dialog = await dialogOpened()
      await requestsAnswered(page, 'the dialog loads')
      await fillRequired(page, dialog)
      await saveDialog(page, dialog)
      await dialogClosed()
    })
    await waitPageSettled(walk.session, title)
  }
  for (const name of WRITING_ROW_ACTIONS) {
    const action = await rowAction(name)
    if (!action) continue
    await act(walk, title, action.label, async () => {
      await action.run()
      await confirmIfAsked(page)
    })
    await waitPageSettled(walk.session, title)
  }
  return true
}

// ---- Steps of the pages that are not generated lists (walkPages' `own`) ----
// Each step is `(walk, {title}) => …`; the moves below make the usual ones. Their selectors may use
// the driver's own forms (`:has-text()`, `:text-is()`); a list of them is taken in turn, each
// clicked at its first visible match (a menu's entry shows once its button was clicked), and an
// entry may be a move of its own, `(page) => …` (typing a line, see `typeLine`).

const visibleFirst = (page, selector) => page.locator(selector).filter({ visible: true }).first()
async function clickInTurn(page, moves) {
  for (const move of [moves].flat()) {
    if (typeof move === 'function') await move(page)
    else await visibleFirst(page, move).click()
  }
}

/** A move typing `text` into the line `input` and sending it with `key` (none: only typed). */
export const typeLine = (input, text, key = 'Enter') =>
  async function typed(page) {
    const line = visibleFirst(page, input)
    await line.fill(text)
    if (key) await line.press(key)
  }

/** A move pointing at `selector` (what shows its tools only while pointed at). */
export const hover = (selector) =>
  function pointed(page) {
    return visibleFirst(page, selector).hover()
  }

/**
 * Saves a form as a user does: `open` taken, the form (`form`: a dialog or a page's own form)
 * loaded, `fill` typed in (selector inside the form → text), the required fields still empty
 * filled, `save` clicked; done once the form went away, and `then` taken (leaving the drawer the
 * form was opened from).
 */
export const saveForm =
  (action, { open, form, fill = {}, save = '.el-dialog__footer .el-button--primary', then = [] }) =>
  (walk, { title }) =>
    act(walk, title, action, async () => {
      const { page } = walk
      await clickInTurn(page, open)
      const shown = visibleFirst(page, form)
      await shown.waitFor()
      await requestsAnswered(page, 'the form loads')
      for (const [selector, text] of Object.entries(fill)) {
        const input = shown.locator(selector).first()
        await input.fill(text)
        // a date picker takes a typed date on Enter
        if (await input.evaluate((el) => Boolean(el.closest('.el-date-editor')))) await input.press('Enter')
      }
      await fillRequired(page, shown)
      await shown.locator(save).first().click()
      await shown.waitFor({ state: 'hidden' })
      await clickInTurn(page, then)
    })

/** Takes `moves` for a write; done once `shows` is shown, when given, and `then` taken. */
export const press =
  (action, moves, { shows, then = [] } = {}) =>
  (walk, { title }) =>
    act(walk, title, action, async () => {
      await clickInTurn(walk.page, moves)
      if (shows) await visibleFirst(walk.page, shows).waitFor()
      await clickInTurn(walk.page, then)
    })

/**
 * Drags `from` onto the lower edge of `to` as a hand does. The target is scrolled into view first:
 * a list that scrolls while the button is down drops nothing.
 */
export const drag =
  (action, { from, to }) =>
  (walk, { title }) =>
    act(walk, title, action, async () => {
      const target = visibleFirst(walk.page, to)
      await target.scrollIntoViewIfNeeded()
      const box = await target.boundingBox()
      await visibleFirst(walk.page, from).dragTo(target, { targetPosition: { x: 20, y: box.height - 4 } })
    })

/**
 * Walks `pages` (menu pages {path, title}): the generated list where the page has one, then the
 * page's own steps from `own` (path → a step or a list of steps, taken in order). Answers the walk.
 */
export async function walkPages(walk, pages, own = {}) {
  for (const info of pages) {
    await showMenuPage(walk, info)
    await walkCrudList(walk, info)
    for (const step of [own[info.path] ?? []].flat()) await step(walk, info)
  }
  return walk
}

/** Fails unless every write of the walk was accepted and the page threw nothing; names what was. */
export function assertEverythingKept(walk) {
  assert.deepEqual(
    walk.problems,
    [],
    `refused or stalled:\n${walk.problems.join('\n')}\ndone:\n${walk.done.join('\n')}`,
  )
  assert.deepEqual(walk.errors, [])
}
