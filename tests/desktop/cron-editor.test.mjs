// The cron editor in the real program: a scheduled job on named weekdays opens with Monday to Friday
// in the week tab, is confirmed untouched and saved, and the service keeps a timetable that still
// fires on weekdays only. Screenshots of the editor before and after "确定" are kept as artefacts.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { signInAndReload, waitUntil, withProgramAtHome } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'
import { webRequire } from '../lib/web-modules.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
const { Cron } = webRequire('croner')
const URL = '/scheduler/schedulerJob/'
const WRITTEN = '0 0 8 ? * MON-FRI'

// Runs in the page: clicks the first element matching a selector whose text includes a word.
const CLICK = `const [selector, word] = arguments
  const el = [...document.querySelectorAll(selector)].find((e) => !word || e.textContent.includes(word))
  if (!el) return false
  el.click()
  return true`
// Runs in the page: what the editor shows — the box, the week's "周期" option and its numbers, and
// the preview row — once its pop-over is open and drawn.
const EDITOR = `const box = document.querySelector('.el-dialog [data-cron-expression] input')
  const pop = [...document.querySelectorAll('[data-cron-popover]')].find((p) => p.offsetParent)
  if (!pop) return { box: box?.value ?? null, open: false }
  // drawn in full: the pop-over has faded in and the tab's underline has come to rest
  const popper = pop.closest('.el-popper')
  const still = !document.getAnimations().some((a) => a.playState === 'running' && a.effect?.target &&
    (popper.contains(a.effect.target) || a.effect.target === popper))
  if (getComputedStyle(popper).opacity !== '1' || !still) return { box: box.value, open: false }
  const range = [...pop.querySelectorAll('[data-cron-field="week"] .cron-field__row')].find((r) =>
    r.textContent.includes('周期'))
  return {
    box: box.value,
    open: true,
    weekRange: range.querySelector('.el-radio').classList.contains('is-checked'),
    numbers: [...range.querySelectorAll('.el-input-number input')].map((i) => i.value),
    preview: [...pop.querySelectorAll('[data-cron-preview] td')].map((td) => td.textContent),
  }`

test('a job on MON-FRI opened in the cron editor shows Monday to Friday; confirmed and saved, it fires on weekdays', async () => {
  service.seedDemo()
  service.store.put(URL, {
    ...service.store.get(URL, 'sj-digest'),
    id: 'sj-weekdays',
    name: '工作日早报',
    cronExpression: WRITTEN,
  })
  const user = service.signIn('demo')
  await withProgramAtHome(service, { downloads: false }, async ({ session }) => {
    await signInAndReload(session, user, { hash: '#/scheduler/schedulerJob' })
    const click = (selector, word) =>
      waitUntil(() => session.execute(CLICK, [selector, word]), {
        message: `${selector} ${word ?? ''}`,
        timeout: 60000,
      })
    const editor = () => session.execute(EDITOR)

    await waitUntil(
      () =>
        session.execute(
          `return !window.__beforeReload && [...document.querySelectorAll('.crud-list .el-table__body-wrapper tr')]
            .some((tr) => tr.textContent.includes('工作日早报'))`,
        ),
      { message: 'the scheduled jobs list', timeout: 120000 },
    )
    await session.execute(
      `const row = [...document.querySelectorAll('.crud-list .el-table__body-wrapper tr')]
        .find((tr) => tr.textContent.includes('工作日早报'))
      row.querySelector('.crud-row__modify').click()`,
    )
    await waitUntil(async () => (await editor()).box === WRITTEN, { message: 'the modify dialog', timeout: 60000 })

    // opened: the week tab is on "周期" from Monday (1) to Friday (5)
    await click('.el-dialog [data-action="cron-toggle"]')
    await click('[data-cron-popover] .el-tabs__item', '周')
    const opened = await waitUntil(
      async () => {
        const shown = await editor()
        return shown.open && shown.weekRange && shown
      },
      { message: 'the week tab on "周期"', timeout: 30000 },
    )
    assert.deepEqual([opened.numbers, opened.preview[5]], [['1', '5'], 'MON-FRI'])
    await session.screenshot('cron-named-days-opened')

    // "确定" untouched keeps the timetable; opened again, the editor shows the same
    await click('[data-cron-popover] [data-action="cron-apply"]')
    await waitUntil(async () => !(await editor()).open, { message: 'the pop-over closes', timeout: 30000 })
    assert.equal((await editor()).box, WRITTEN)
    await click('.el-dialog [data-action="cron-toggle"]')
    const reopened = await waitUntil(
      async () => {
        const shown = await editor()
        return shown.open && shown.weekRange && shown
      },
      { message: 'the editor opened again', timeout: 30000 },
    )
    assert.deepEqual(
      [reopened.box, reopened.numbers, reopened.preview.join(' ').trim()],
      [WRITTEN, ['1', '5'], WRITTEN],
    )
    await session.screenshot('cron-named-days-after-confirm')
    await click('[data-cron-popover] [data-action="cron-cancel"]')

    await click('.el-dialog .crud-form__save')
    const saved = await waitUntil(() => service.calls('PUT', '/pro/scheduler/schedulerJob/').find((r) => r.status), {
      message: 'the modify request answered',
      timeout: 30000,
    })
    assert.deepEqual([saved.status, saved.body.cronExpression], [200, WRITTEN])
    const stored = service.store.get(URL, 'sj-weekdays').cronExpression
    const from = new Date(2026, 11, 14, 9, 0, 0) // a Monday
    const weekdays = new Cron(stored, { alternativeWeekdays: true, mode: '6-or-7-parts' })
      .nextRuns(20, from)
      .map((d) => d.getDay())
    assert.deepEqual(new Set(weekdays), new Set([1, 2, 3, 4, 5]))
  })
})
