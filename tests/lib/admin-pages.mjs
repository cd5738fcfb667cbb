// Helpers of the administration page tests: open a generated list against the stand-in with its
// administration records, find dialogs, form items, rows and message boxes by their texts.
import { captureToasts } from './helpers.mjs'

/**
 * A signed-in page at `hash` on the seeded administration records; `signedIn` names the account,
 * `buttons`/`extraButtons` replace or extend its codes on the page's side only.
 */
export async function openAdminPage(
  h,
  hash,
  { signedIn = true, buttons, extraButtons = [], clock = '2026-12-14 09:00:00' } = {},
) {
  h.service.reset()
  h.service.seedSystem()
  const { page, errors, user } = await h.newPage({ signedIn, buttons, extraButtons, clock })
  const toasts = await captureToasts(page)
  await page.goto(`${h.service.url}/index.html#${hash}`)
  await page.waitForSelector('.crud-list .el-table')
  return { page, errors, user, toasts }
}

export const requestsTo = (h, method, path) => h.service.calls(method, path)
export const dialog = (page, title) =>
  page.locator('.el-dialog').filter({ has: page.locator(`.v-dialog-header:text-is("${title}")`) })
// the label's text may sit in an element of its own (designed forms)
export const formItem = (scope, label) =>
  scope
    .locator('.el-form-item')
    .filter({ has: scope.page().locator('.el-form-item__label', { hasText: new RegExp(`^\\s*${label}\\s*$`) }) })
export const tableRow = (scope, text) => scope.locator('.el-table__body-wrapper tr').filter({ hasText: text }).first()
export const rowTexts = (scope) => scope.locator('.el-table__body-wrapper tr').allInnerTexts()

/** The open message box: its text, and its confirm and cancel buttons. */
export function messageBox(page) {
  const box = page.locator('.el-message-box')
  return {
    text: () => box.locator('.el-message-box__message').innerText(),
    title: () => box.locator('.el-message-box__title').innerText(),
    confirm: () => box.locator('.el-message-box__btns .el-button--primary').click(),
    cancel: () => box.locator('.el-message-box__btns .el-button:not(.el-button--primary)').click(),
    waitFor: () => box.waitFor(),
  }
}

/** Waits until the rows of `scope`'s table satisfy `predicate` (run in the page). */
export async function waitForRows(scope, predicate, selector = '.crud-list') {
  const page = scope.page ? scope.page() : scope
  await page.waitForFunction(
    ([src, sel]) => {
      const rows = [...document.querySelectorAll(`${sel} .el-table__body-wrapper tr`)].map((r) => r.innerText)
      return new Function('rows', `return (${src})(rows)`)(rows)
    },
    [predicate.toString(), selector],
  )
}

/** Chooses options of an element select inside `item` by their texts. */
export async function choose(page, item, ...labels) {
  await item.locator('.el-select__wrapper').click()
  for (const label of labels)
    await page
      .locator('.el-select-dropdown:visible .el-select-dropdown__item')
      .filter({ hasText: label })
      .first()
      .click()
  await page.keyboard.press('Escape')
}
