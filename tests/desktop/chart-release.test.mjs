// Charts in the real program give their canvas back while no one can see them and are drawn again
// when shown: a page put aside in the tab bar for a while, and the main window hidden to the tray.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { waitUntil, withSignedInProgram } from '../lib/desktop.mjs'
import { useService } from '../lib/suite.mjs'
import { showPage } from '../lib/menu-walk.mjs'

process.env.TZ = 'Asia/Shanghai'

const service = useService()
const PAGE_WAIT = { timeout: 120000 }
const CHART_PAGE = '/ops/dashboard'

// The chart boxes of the page shown are remembered once; each answers whether it holds a canvas
// with something drawn on it (a blank canvas of the right size would pass a size check).
const REMEMBER_BOXES = `window.__chartBoxes = [...document.querySelectorAll('[data-app-view] .v-echart__canvas')]
  return window.__chartBoxes.length`
const DRAWN = `const drawn = (box) => {
  const canvas = box.querySelector('canvas')
  if (!canvas || !canvas.width || !canvas.height) return false
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data
  for (let i = 3; i < pixels.length; i += 4) if (pixels[i]) return true
  return false
}`
const BOXES_DRAWN = `${DRAWN}; return window.__chartBoxes.map(drawn)`
// A chart is made once it is seen: the first box not drawn yet is scrolled to, one per call.
const SEE_NEXT_UNDRAWN = `${DRAWN}; const next = window.__chartBoxes.find((box) => !drawn(box))
  next?.scrollIntoView({ block: 'center' })
  return !next`
const REMEMBER_CANVASES = 'window.__chartCanvases = window.__chartBoxes.map((box) => box.querySelector("canvas"))'
const SAME_CANVASES = `return window.__chartBoxes.every((box, i) => box.querySelector('canvas') === window.__chartCanvases[i])`
const BOXES_EMPTY = 'return window.__chartBoxes.every((box) => !box.querySelector("canvas"))'

const invoke = (session, cmd, args) =>
  session.executeAsync(
    'const [cmd, args, done] = arguments; window.__orvela.invoke(cmd, args).then(() => done(true), () => done(false))',
    [cmd, args],
  )

test('a chart keeps its canvas through a quick tab switch, releases it while its page is put aside a while or the window is hidden, and is drawn again when shown', async () => {
  service.seedDemo()
  const user = service.signIn('demo')
  await withSignedInProgram(service, user, PAGE_WAIT, async ({ session }) => {
    await showPage(session, CHART_PAGE, PAGE_WAIT)
    // The chart component loads on its own after the page is shown: wait for its boxes.
    const boxes = await waitUntil(
      async () => {
        const count = await session.execute(REMEMBER_BOXES)
        return count > 1 && count
      },
      { message: 'waiting for the page to show its charts', ...PAGE_WAIT },
    )
    const allDrawn = async () => (await session.execute(BOXES_DRAWN)).every(Boolean)
    await waitUntil(() => session.execute(SEE_NEXT_UNDRAWN), {
      message: 'waiting for the charts to be drawn, each scrolled to',
      ...PAGE_WAIT,
    })

    // Put aside and back soon: the page shows the canvases it had, nothing drawn anew.
    await session.execute(REMEMBER_CANVASES)
    await showPage(session, '/statistic/index', PAGE_WAIT)
    await showPage(session, CHART_PAGE, { byTab: true, ...PAGE_WAIT })
    assert.equal(await session.execute(SAME_CANVASES), true)

    // Put aside a while (the real clock): the page stays alive, its charts hold no canvas.
    await showPage(session, '/statistic/index', PAGE_WAIT)
    await waitUntil(() => session.execute(BOXES_EMPTY), {
      message: 'waiting for the charts put aside to let go',
      ...PAGE_WAIT,
    })
    assert.deepEqual(await showPage(session, CHART_PAGE, { byTab: true, ...PAGE_WAIT }), {
      fresh: false,
      mark: CHART_PAGE,
    })
    await waitUntil(allDrawn, { message: 'waiting for the charts to be drawn again', ...PAGE_WAIT })

    // Hidden to the tray and shown again.
    assert.equal(await invoke(session, 'close_notification_window', { label: 'main' }), true)
    await waitUntil(async () => (await session.execute('return document.visibilityState')) === 'hidden', {
      message: 'waiting for the window to hide',
    })
    await waitUntil(() => session.execute(BOXES_EMPTY), { message: 'waiting for the charts to let go' })
    assert.equal(await invoke(session, 'show_notification_window', { label: 'main' }), true)
    await waitUntil(allDrawn, { message: 'waiting for the charts after the window shows', ...PAGE_WAIT })
    assert.equal(await session.execute('return window.__chartBoxes.length'), boxes)
  })
})
