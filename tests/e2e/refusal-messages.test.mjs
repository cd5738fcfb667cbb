// A refusal says its reason. When the service refuses an action with 400 and a message, the user
// reads that message, once: the page's own failure text of the action is for a failure without a
// reason (no connection, 5xx, no answer) and says nothing here, unless it says the reason too. A
// batch that the service refuses for one line flags that line.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { actionDone, countPendingRequests, waitUntil } from '../lib/helpers.mjs'
import { dailyHabit } from '../lib/records.mjs'

const h = useHarness({ closePages: true })
const NOW = '2026-12-14 10:00:00' // a Monday
const REASON = '今日已达到上限，请明天再试'
const refused = (method, path) => ({ method, path, status: 400, body: { data: null, message: REASON } })
// a task name one character over the service's limit: the service's own refusal, no scripted fault
const LONG_NAME = '长'.repeat(201)
const TOO_LONG = '【名称】不能超过 200 个字符'

const HABIT = dailyHabit('drink', '喝水')

async function quickAdd(page, box, line) {
  const input = page.locator(`${box} .quick-add__input input`)
  await input.fill(line)
  await input.press('Enter')
}

/* global document, DataTransfer, ClipboardEvent */
async function pasteLines(page, box, text) {
  await page.locator(`${box} .quick-add__input input`).click()
  await page.evaluate(
    ([selector, pasted]) => {
      const data = new DataTransfer()
      data.setData('text/plain', pasted)
      document
        .querySelector(selector)
        .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }))
    },
    [`${box} .quick-add__input input`, text],
  )
}

// each: the page, what shows it is ready, its records, the scripted refusal (none: the service's own
// refusal of a quick add), the action, what the user reads, and what else holds afterwards
const ACTIONS = [
  {
    name: '任务清单: a quick-add line whose name is too long',
    hash: '/taskList',
    ready: '.task-list-page__quick-add .quick-add__input input',
    act: (page) => quickAdd(page, '.task-list-page__quick-add', `明天下午3点${LONG_NAME}`),
    reads: TOO_LONG,
    // the line stays in its box to be mended
    after: async (page) =>
      assert.equal(
        await page.locator('.task-list-page__quick-add .quick-add__input input').inputValue(),
        `明天下午3点${LONG_NAME}`,
      ),
  },
  {
    name: '任务日历: a quick-add line whose name is too long',
    hash: '/personaltask/listByCalendar',
    ready: '.task-calendar__quick-add .quick-add__input input',
    act: (page) => quickAdd(page, '.task-calendar__quick-add', `明天下午3点${LONG_NAME}`),
    reads: TOO_LONG,
  },
  {
    name: '任务清单: a batch whose second line names a task too long flags that line',
    hash: '/taskList',
    ready: '.task-list-page__quick-add .quick-add__input input',
    act: async (page) => {
      await pasteLines(page, '.task-list-page__quick-add', `明天下午3点开会\n后天上午9点${LONG_NAME}`)
      const dialog = page.locator('[data-dialog="quick-add-batch"]')
      await dialog.locator('[data-action="create"]').click()
    },
    reads: TOO_LONG,
    after: async (page) => {
      const dialog = page.locator('[data-dialog="quick-add-batch"]')
      assert.ok(await dialog.isVisible(), 'the dialog stays open')
      assert.deepEqual(await dialog.locator('[data-batch-error]').allTextContents(), ['', TOO_LONG])
      // the whole batch was refused: no task of it is kept
      assert.equal(
        h.service.records
          .type('/personaltask/task/')
          .all(null)
          .filter((t) => t.name === '开会').length,
        0,
      )
    },
  },
  {
    name: '任务日历: a batch whose first line names a task too long flags that line',
    hash: '/personaltask/listByCalendar',
    ready: '.task-calendar__quick-add .quick-add__input input',
    act: async (page) => {
      await pasteLines(page, '.task-calendar__quick-add', `明天下午3点${LONG_NAME}\n后天上午9点开会`)
      await page.locator('[data-dialog="quick-add-batch"] [data-action="create"]').click()
    },
    reads: TOO_LONG,
    after: async (page) =>
      assert.deepEqual(await page.locator('[data-dialog="quick-add-batch"] [data-batch-error]').allTextContents(), [
        TOO_LONG,
        '',
      ]),
  },
  ...[
    ['批量标记完成', 'completeThisWeek'],
    ['拉取到本周', 'pullToThisWeek'],
    ['推迟至下周', 'delayToNextWeek'],
  ].map(([label, path]) => ({
    name: `任务清单: 周操作 → ${label} the service refuses (page text "${label}失败")`,
    hash: '/taskList',
    ready: '.task-list-page__view[data-view="week"]',
    fault: refused('PUT', `/pro/personaltask/task/${path}`),
    act: async (page) => {
      await page.locator('.task-list-page__view[data-view="week"]').click()
      await page.locator('.task-list-page__weekbar').getByRole('button', { name: '周操作' }).click()
      await page.locator(`.el-dropdown-menu__item:text-is("${label}")`).click()
      await page.locator('.el-message-box .el-button--primary').click()
    },
    reads: REASON,
  })),
  {
    name: '节假日: a deletion the service refuses (page text "删除失败")',
    hash: '/system/holiday',
    ready: '.holiday-calendar__table .el-table__row',
    seed: () =>
      h.service.store.seed('/system/holiday/', [
        { id: 'h1', holidayDate: '2026-12-25', dayType: 'HOLIDAY', name: '圣诞节' },
      ]),
    fault: refused('DELETE', '/pro/system/holiday/*'),
    act: async (page) => {
      await page
        .locator('.holiday-calendar__table .el-table__row')
        .first()
        .getByRole('button', { name: '删除' })
        .click()
      await page.locator('.el-message-box .el-button--primary').click()
    },
    reads: REASON,
  },
  {
    name: '习惯: a check-in the service refuses (page text "记录失败")',
    hash: '/habit/habitList',
    ready: '.habit-page .habit-card[data-habit="drink"] .habit-check',
    seed: () => h.service.store.seed('/habit/habit/', [HABIT]),
    fault: refused('POST', '/pro/habit/habitCheckin/*'),
    act: (page) => page.locator('.habit-page .habit-card[data-habit="drink"] .habit-check').click(),
    reads: REASON,
  },
  {
    name: '复盘: an export the service refuses (page text "导出失败，请稍后重试")',
    hash: '/review/review',
    ready: '[data-page="review"] [data-action="export"]',
    fault: refused('GET', '/pro/review/review/export*'),
    act: (page) => page.locator('[data-page="review"] [data-action="export"]').click(),
    reads: REASON,
  },
]

/* global window */
for (const spec of ACTIONS) {
  test(`a refusal says its reason: ${spec.name}`, async () => {
    h.service.reset()
    const { page, errors, toasts } = await h.openPage(spec.hash, {
      signedIn: true,
      clock: NOW,
      viewport: { width: 1400, height: 900 },
      beforeOpen: (page) => {
        h.service.seedDemo()
        return page.addInitScript(countPendingRequests)
      },
    })
    spec.seed?.()
    if (spec.seed) await page.reload()
    await page.waitForSelector(spec.ready)
    await waitUntil(() => page.evaluate(() => window.__pending === 0 && !document.querySelector('.el-message')), {
      timeout: 15000,
    })
    const before = (await toasts.all()).length
    // the service's own refusals (400) are what this test is about
    if (!spec.fault) h.expectRefusal({ method: 'POST', path: '/pro/voicetask/quickAdd*', status: 400 })
    const serviceBack = spec.fault ? h.service.fault(spec.fault) : () => {}
    try {
      await spec.act(page)
      await actionDone(page, toasts, before)
      const said = (await toasts.all()).slice(before).map((t) => t.text)
      assert.deepEqual(said, [spec.reads])
      await spec.after?.(page)
    } finally {
      serviceBack()
    }
    assert.deepEqual(errors, [])
  })
}
