// Every page of the demo account's menus in the real program, in its own 1200x800 window, on the
// demo records a first start of the stand-in has: no page throws, leaves a promise rejected,
// reports a console error or shows an error message while it loads.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { mainTitle, signInOnDesktop, windowsTitled, withProgram } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'
import { menuPages, pageFaults, showPage, waitPageSettled, watchPageFaults } from '../lib/menu-walk.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
// each page is a chunk of its own, loaded and drawn for the first time: generous on a busy machine
const PAGE_WAIT = { timeout: 120000 }
const DESKTOP = { path: '/desktop/index', title: '桌面' }

test('every demo menu page loads in the 1200x800 window without a page error or an error message', async () => {
  service.seedDemo()
  const user = service.signIn('demo')
  await withProgram(service, {}, async ({ session }) => {
    const [main] = await windowsTitled(mainTitle)
    assert.deepEqual({ width: main.width, height: main.height }, { width: 1200, height: 800 })
    await signInOnDesktop(session, user, PAGE_WAIT)
    await watchPageFaults(session, PAGE_WAIT.timeout)
    await waitPageSettled(session, DESKTOP.title, PAGE_WAIT)

    // The desktop goes last again: by then it was put aside long enough to be drawn afresh, its
    // loading watched from its start.
    const pages = [...menuPages(), DESKTOP]
    const stuck = []
    for (const { path, title } of pages) {
      try {
        await showPage(session, path, PAGE_WAIT)
        await waitPageSettled(session, title, PAGE_WAIT)
      } catch (error) {
        stuck.push(`${title} (${path}): ${error.message}`)
      }
    }
    const titleOf = new Map(pages.map((p) => [p.path, p.title]))
    const faults = (await pageFaults(session, PAGE_WAIT.timeout)).map(
      (f) => `${titleOf.get(f.route) ?? '?'} (${f.route}): ${f.kind}: ${f.text}`,
    )
    assert.deepEqual({ stuck, faults }, { stuck: [], faults: [] })
  })
})
