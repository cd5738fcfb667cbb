// Ticks on a kept list in the real program: rows ticked on 任务列表 stay ticked after the page,
// shown again from 桌面, has refreshed from the service, and 删除 removes exactly those rows.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil, withSignedInProgram } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'
import { showPage } from '../lib/menu-walk.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
const PAGE_WAIT = { timeout: 120000 }
const TASKS = '/assistive/task'
const DESKTOP = '/desktop/index'
const ASKS = '/pro/personaltask/task/page'
const REMOVES = '/pro/personaltask/task/'

const ROWS = `[...document.querySelectorAll('.app-view .el-table__body-wrapper tbody tr.el-table__row')]`
// the texts of the ticked rows
const TICKED = `return ${ROWS}.filter((row) => row.querySelector('.el-checkbox.is-checked')).map((row) => row.innerText)`

test('ticks on a kept 任务列表 survive its refresh when shown again, and 删除 acts on them', async () => {
  service.seedDemo()
  const user = service.signIn('demo')
  await withSignedInProgram(service, user, PAGE_WAIT, async ({ session }) => {
    await showPage(session, TASKS, PAGE_WAIT)
    await waitUntil(() => session.execute(`return ${ROWS}.length >= 3`), {
      message: 'waiting for the task rows',
      ...PAGE_WAIT,
    })
    await session.execute(`${ROWS}.slice(0, 2).forEach((row) => row.querySelector('.el-checkbox').click())`)
    const ticked = await waitUntil(
      async () => {
        const rows = await session.execute(TICKED)
        return rows.length === 2 && rows
      },
      { message: 'waiting for two ticked rows' },
    )

    await showPage(session, DESKTOP, { byTab: true, ...PAGE_WAIT })
    service.clearLog()
    assert.equal((await showPage(session, TASKS, { byTab: true, ...PAGE_WAIT })).fresh, false)
    await waitUntil(() => service.requests(ASKS).length > 0, { message: 'waiting for the refresh', ...PAGE_WAIT })
    // the answer is drawn in the task it arrives in; two frames later the table is final
    await session.executeAsync(
      'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()))',
    )
    assert.deepEqual(await session.execute(TICKED), ticked)

    const nameOf = new Map(service.store.all('/personaltask/task/').map((task) => [task.id, task.name]))
    await session.execute(
      `[...document.querySelectorAll('.app-view button')].find((b) => b.textContent.trim() === '删除').click()`,
    )
    await waitUntil(() => session.execute(`return !!document.querySelector('.el-message-box .el-button--primary')`), {
      message: 'waiting for the confirmation',
    })
    await session.execute(`document.querySelector('.el-message-box .el-button--primary').click()`)
    const removal = await waitUntil(() => service.calls('DELETE', `${REMOVES}*`).at(-1), {
      message: 'waiting for the removal',
      ...PAGE_WAIT,
    })
    const ids = removal.path.slice(REMOVES.length).split(',').filter(Boolean)
    assert.equal(ids.length, 2, removal.path)
    // the rows removed are the rows ticked
    const rowOf = (id) => ticked.findIndex((text) => text.includes(nameOf.get(id)))
    assert.deepEqual(ids.map(rowOf).sort(), [0, 1], `${removal.path} for ${ticked.join(' | ')}`)
  })
})
