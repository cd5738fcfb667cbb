// Charts are made when they are seen: a page of many charts draws those in the window and leaves
// the ones below its edge until the user scrolls to them; a chart scrolled to is drawn with the
// answer that came while it was out of view.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'

const h = useHarness()
beforeEach(() => h.service.reset())

// Whether the element's box lies below the window's bottom edge, and what its chart holds: made
// (the chart library marks its box), a canvas, and ink on it (a blank canvas is not a chart).
const chartState = (box) => {
  const canvas = box.querySelector('canvas')
  let ink = false
  if (canvas && canvas.width && canvas.height) {
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data
    for (let i = 3; i < pixels.length && !ink; i += 4) ink = pixels[i] !== 0
  }
  return {
    below: box.getBoundingClientRect().top >= window.innerHeight,
    made: box.querySelector('[_echarts_instance_]') !== null,
    canvas: Boolean(canvas),
    ink,
  }
}

const PAGES = [
  {
    name: 'the usage dashboard',
    hash: '/ops/dashboard',
    seed: () => h.service.seedDemo(),
    inView: '[data-card="DAU趋势"]',
    below: '[data-card="留存趋势"]',
    answered: '/pro/ops/retention/trend',
  },
  {
    name: 'the statistics page',
    hash: '/statistic/index',
    seed: () => h.service.seedDemo(),
    inView: '[data-stat-card="statistic.portlet.day"]',
    below: '[data-section="trend"]',
    answered: '/pro/statistic/taskLog/getTrendStatistic',
  },
]

for (const spec of PAGES) {
  test(`${spec.name}: a chart below the window's edge is made only once scrolled to, and is then drawn with its answer`, async () => {
    spec.seed()
    const { page, errors } = await h.openPage(spec.hash, { signedIn: true })
    const inView = page.locator(spec.inView)
    const below = page.locator(spec.below)
    // the chart in the window is drawn from its answer
    await waitUntil(async () => (await inView.evaluate(chartState)).ink, { message: 'the chart in view drawn' })
    // the one below has had its answer and its box, and nothing more
    await waitUntil(() => h.service.requests(spec.answered).length > 0, { message: 'the chart below answered' })
    await below.locator('.v-echart__canvas').first().waitFor({ state: 'attached' })
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))))
    assert.deepEqual(await below.evaluate(chartState), { below: true, made: false, canvas: false, ink: false })

    await below.scrollIntoViewIfNeeded()
    await waitUntil(async () => (await below.evaluate(chartState)).ink, { message: 'the chart scrolled to drawn' })
    assert.deepEqual(await below.evaluate(chartState), { below: false, made: true, canvas: true, ink: true })
    assert.deepEqual(errors, [])
  })
}
