// Kept pages through an outage in the real program: 任务清单 and 时间日志, shown again while the
// service gets no answer, keep the rows they had and say one message at most; they are then stale,
// and once the service answers again they are asked again on their own (the one shown and the one
// kept behind it alike), without the user showing them again.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil, withSignedInProgram } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'
import { pageFaults, showPage, watchPageFaults } from '../lib/menu-walk.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
const PAGE_WAIT = { timeout: 120000 }

const KEPT = [
  { path: '/taskList', rows: '.task-list-page .task-group', asks: '/pro/personaltask/task/listWithChildren' },
  { path: '/assistive/taskLog', rows: '.task-log-list__table .el-table__row', asks: '/pro/tasklog/taskLog/page' },
]

test('任务清单 and 时间日志 shown again during an outage keep their rows and are asked again once the service is back', async () => {
  service.seedDemo()
  const user = service.signIn('demo')
  await withSignedInProgram(service, user, PAGE_WAIT, async ({ session }) => {
    const page = (script, args) => session.execute(script, args)
    const count = (selector) => page('return document.querySelectorAll(arguments[0]).length', [selector])
    const failedShown = () =>
      page(`return [...document.querySelectorAll('[data-app-view] *')].some(
        (el) => el.getClientRects().length && [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.includes('加载失败')))`)
    const messages = async () => (await pageFaults(session)).filter((f) => f.kind === 'error message')
    const asked = (kept) => service.calls('GET', kept.asks).length
    await watchPageFaults(session)

    for (const kept of KEPT) {
      assert.equal((await showPage(session, kept.path, PAGE_WAIT)).fresh, true, kept.path)
      await waitUntil(async () => (await count(kept.rows)) > 0, { message: `${kept.path} shows no rows`, ...PAGE_WAIT })
      kept.rowsShown = await count(kept.rows)
    }
    await showPage(session, '/assistive/task', PAGE_WAIT)

    const serviceBack = service.fault({ path: '/pro/*', drop: true })
    for (const kept of KEPT) {
      const saidAt = (await messages()).length
      const before = asked(kept)
      assert.deepEqual(await showPage(session, kept.path, { byTab: true, ...PAGE_WAIT }), {
        fresh: false,
        mark: kept.path,
      })
      // shown again, it asks in place; the ask gets no answer
      await waitUntil(() => asked(kept) > before, { message: `${kept.path} was not asked again`, ...PAGE_WAIT })
      await waitUntil(() => page('return window.__walkPending === 0'), { message: 'requests still open', ...PAGE_WAIT })
      assert.equal(await count(kept.rows), kept.rowsShown, `${kept.path} lost its rows`)
      assert.equal(await failedShown(), false, `${kept.path} dropped its rows for 加载失败`)
      const said = (await messages()).slice(saidAt).map((m) => m.text)
      assert.ok(said.length <= 1, `${kept.path} said ${JSON.stringify(said)}`)
      kept.askedInOutage = asked(kept)
    }
    await session.screenshot('kept-outage-during')

    // the service answers again: both pages, the one shown and the one kept behind it, ask again
    serviceBack()
    await waitUntil(() => KEPT.every((kept) => asked(kept) > kept.askedInOutage), {
      message: 'a kept page that failed quietly was not asked again once the service was back',
      ...PAGE_WAIT,
    })
    await waitUntil(() => page('return window.__walkPending === 0'), { message: 'requests still open', ...PAGE_WAIT })
    const shown = KEPT.at(-1)
    assert.equal(await count(shown.rows), shown.rowsShown)
    assert.equal(await failedShown(), false)
  })
})
