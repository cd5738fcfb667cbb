// Every menu page of the demo opened while the service is away (no answer, or 500 to everything),
// then the service back. While it is away, a page that asked for data says 加载失败 with 重试 where
// the data would be and says at most one error message. It draws nothing from the failed reads: no
// "none" text (暂无…, 还没有…, as if the user had none) and no figure. A figure drawn during the
// outage is a text with a digit on the page that is not there once the page has its data again
// (what stays the same is the page's own frame: dates of a grid, labels of fixed spans); the demo's
// figures are not those of an empty account, so a 0 drawn from a failed read shows up as one. Once
// the service is back, every page shown again has its data: no 加载失败 and no failure alert is left.
// The pages go in groups small enough to stay alive in the tab bar, so that each one is shown again
// as the same kept instance, the way a user comes back.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { useHarness } from '../lib/suite.mjs'
import { waitUntil } from '../lib/helpers.mjs'
import { livePageLimit, menuPages, pageFaults, showPage, waitPageSettled } from '../lib/menu-walk.mjs'
import { openDemoWalk } from '../lib/write-walk.mjs'

const h = useHarness({ closePages: true })
// What the shell asks whatever page is shown, not the page: the bell's count (the HTTP client probes
// the service with it too), and the settings and feature switches, asked again on each page shown
// while the settings store has none. The settings page's own data is the settings themselves.
const SHELL_READS = new Set([
  '/pro/notification/systemMessage/getUnreadMessageCount',
  '/pro/mconfig/tavikConfig/getMyConfig',
  '/pro/mconfig/featureConfig/getMyConfig',
])
const SHOWS_SETTINGS = '/mconfig/tavikConfig'

// What the page shows: where it says that a load failed (a text holding 加载失败 of its own), its
// 重试 buttons, where it says it has nothing, the texts with a digit in the page shown (each with
// where it stands), and whether a busy mask is up.
const LOOK = () => {
  const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden'
  const ownText = (el) =>
    [...el.childNodes]
      .filter((n) => n.nodeType === 3)
      .map((n) => n.textContent)
      .join('')
  const where = (el) => el.closest('[class]')?.className.split(' ')[0] ?? el.tagName
  const saying = (text) =>
    [...document.querySelectorAll('body *')].filter((el) => ownText(el).includes(text) && visible(el)).map(where)
  const says = (pattern) =>
    [...document.querySelectorAll('body *')]
      .filter((el) => pattern.test(ownText(el).trim()) && visible(el))
      .map((el) => `${where(el)}: ${ownText(el).trim()}`)
  const pageRoot = document.querySelector('[data-app-view] > *:not([data-external-frame])')
  const figures = pageRoot
    ? [...pageRoot.querySelectorAll('*')]
        .filter((el) => /\d/.test(ownText(el)) && visible(el) && !el.closest('.el-alert--error, [role="alert"]'))
        .map((el) => `${where(el)}: ${ownText(el).replace(/\s+/g, ' ').trim()}`)
    : []
  return {
    failed: saying('加载失败'),
    retry: [...document.querySelectorAll('button')].filter((b) => visible(b) && b.textContent.trim() === '重试').length,
    empty: says(/暂无|^还没有|^没有/),
    figures,
    alerts: [...document.querySelectorAll('.el-alert--error')].filter(visible).map((el) => el.textContent.trim()),
    busy: [...document.querySelectorAll('.el-loading-mask, .el-skeleton')].some(visible),
  }
}

const afterFrames = (page) =>
  page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))))

/** Waits until every request sent is answered (or failed) and what follows a failure ran. */
async function requestsSettled(page) {
  await waitUntil(() => page.evaluate(() => window.__walkPending === 0), { message: 'requests still open' })
  await afterFrames(page)
}

/** The error messages the page said so far, kept by the walk's watch. */
const messagesSaid = async (walk) => (await pageFaults(walk.session)).filter((f) => f.kind === 'error message')

// Whatever the failure, a refused connection or the service answering 500 to everything.
const FAILURES = [
  ['no answer', { drop: true }],
  ['500', { status: 500, body: { message: '服务暂时不可用' } }],
]

for (const [failure, fault] of FAILURES)
  test(`every menu page opened while the service fails (${failure}) says 加载失败 with 重试 and one message at most, draws no figure or "none" text, and has its data once the service is back`, async () => {
    const walk = await openDemoWalk(h)
    const { page } = walk
    const problems = []
    const pages = menuPages()
    const group = livePageLimit() - 1
    for (let from = 0; from < pages.length; from += group) {
      const part = pages.slice(from, from + group)
      const serviceBack = h.service.fault({ path: '/pro/*', ...fault })
      const asked = new Map()
      const figuresInOutage = new Map()
      for (const { path, title } of part) {
        const before = h.service.requests('/pro/').length
        const said = (await messagesSaid(walk)).length
        await showPage(walk.session, path)
        await waitUntil(
          async () => (await page.locator('.tags-view__tab.is-active .tags-view__title').innerText()) === title,
        )
        await requestsSettled(page)
        // a page whose failure takes a moment to be drawn: its masks go first
        await waitUntil(async () => !(await page.evaluate(LOOK)).busy, {
          message: `${title} stays busy`,
          timeout: 10000,
        }).catch(() => problems.push(`${title}: still busy during the outage`))
        const ownAsks = h.service
          .requests('/pro/')
          .slice(before)
          .filter((r) => path === SHOWS_SETTINGS || !SHELL_READS.has(r.path))
        asked.set(path, ownAsks.length > 0)
        const seen = await page.evaluate(LOOK)
        const messages = (await messagesSaid(walk)).slice(said).map((f) => f.text)
        if (messages.length > 1) problems.push(`${title}: ${messages.length} messages ${JSON.stringify(messages)}`)
        if (!ownAsks.length) continue
        if (!seen.failed.length || !seen.retry)
          problems.push(
            `${title}: no 加载失败 with 重试 (${JSON.stringify(seen)}; asked ${ownAsks.map((r) => r.path)})`,
          )
        if (seen.empty.length) problems.push(`${title}: says it has nothing during the outage: ${seen.empty}`)
        figuresInOutage.set(path, seen.figures)
      }

      serviceBack()
      // back in the same order (the last one shown is left last): each page comes back as the
      // instance kept with its tab
      for (const { path, title } of part) {
        const shown = await showPage(walk.session, path, { byTab: true })
        if (shown.fresh) problems.push(`${title}: drawn anew, not kept`)
        try {
          await waitPageSettled(walk.session, title, { timeout: 15000 })
        } catch (error) {
          problems.push(`${title}: ${error.message}`)
          continue
        }
        const seen = await page.evaluate(LOOK)
        if (asked.get(path) && (seen.failed.length || seen.retry))
          problems.push(`${title}: still says 加载失败 after the service came back`)
        if (seen.alerts.length) problems.push(`${title}: keeps its failure alert ${JSON.stringify(seen.alerts)}`)
        const fromFailedReads = (figuresInOutage.get(path) ?? []).filter((figure) => !seen.figures.includes(figure))
        if (fromFailedReads.length)
          problems.push(`${title}: drew figures from failed reads: ${JSON.stringify(fromFailedReads)}`)
      }
    }
    assert.deepEqual(problems, [], problems.join('\n'))
    assert.deepEqual(walk.errors, [])
  })
