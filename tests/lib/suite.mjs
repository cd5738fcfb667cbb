// The set-up every browser test file shares: one harness per file, started before its first test
// and closed after its last, optionally emptied before each test, and routes a test puts in place
// for itself taken away after it.
import { before, after, beforeEach, afterEach } from 'node:test'
import { startHarness } from './harness.mjs'
import { startService } from '../service/server.mjs'
import { buildFixture } from './fixture-page.mjs'
import { seedHeavyYear } from '../service/data/heavy-year.mjs'

/**
 * Registers the file's harness hooks and answers the harness (filled in once `before` ran):
 * `service`, `browser`, `newPage`, `close` as startHarness gives them, plus `routeForTest(method,
 * path, handler)`, a service route removed after the current test. `resetEach` empties the
 * service before each test; `service` options go to startHarness; `fixture: {name, at}` builds
 * the fixture page tests/e2e/fixtures/<name> first and has the service serve it under `at`;
 * `closePages` closes every page a test opened (newPage, openPage) after it. A write the browser
 * sent that the service refused (4xx/5xx) fails its test unless the test declared it
 * (`h.expectRefusal(spec)`) or scripted it as a fault (`h.service.fault`).
 */
export function useHarness({ resetEach = false, service, fixture, closePages = false } = {}) {
  const added = []
  const pages = []
  let bundle
  const h = {
    routeForTest(...args) {
      added.push(h.service.route(...args))
    },
  }
  before(async () => {
    let serviceOptions = service
    if (fixture) {
      bundle = await buildFixture(fixture.name)
      serviceOptions = { ...service, staticDirs: { ...service?.staticDirs, [fixture.at]: bundle.dir } }
    }
    Object.assign(h, await startHarness({ service: serviceOptions }))
    if (closePages) {
      const tracked =
        (open) =>
        async (...args) => {
          const opened = await open(...args)
          pages.push(opened.page)
          return opened
        }
      h.newPage = tracked(h.newPage)
      h.openPage = tracked(h.openPage)
    }
  })
  after(async () => {
    await h.close?.()
    bundle?.remove()
  })
  if (resetEach) beforeEach(() => h.service.reset())
  afterEach(async () => {
    for (const remove of added.splice(0)) remove()
    try {
      await h.assertNoUndeclaredRefusals?.()
    } finally {
      await Promise.all(pages.splice(0).map((page) => page.close()))
    }
  })
  return h
}

/**
 * The stand-in service alone, for tests of the service itself: started before the file's first
 * test, closed after its last and emptied before each test. Answers the service (its properties
 * reach the running one once `before` ran); `options` go to startService.
 */
export function useService(options = {}) {
  let service
  before(async () => {
    service = await startService(options)
  })
  after(() => service?.close())
  beforeEach(() => service.reset())
  return new Proxy(
    {},
    {
      get(_, key) {
        const value = service[key]
        return typeof value === 'function' ? value.bind(service) : value
      },
      set(_, key, value) {
        service[key] = value
        return true
      },
    },
  )
}

/**
 * A function that fills the harness's stand-in with the demo and a heavy user's year the first time
 * it is called and does nothing after: a file whose tests only read that year seeds it once. A test
 * that empties the stand-in for data of its own calls `forget()`, and the next call seeds again.
 */
export function heavyYearOnce(h) {
  let seeded = false
  const seedOnce = () => {
    if (seeded) return
    h.service.reset()
    h.service.seedDemo()
    seedHeavyYear(h.service)
    seeded = true
  }
  seedOnce.forget = () => {
    seeded = false
  }
  return seedOnce
}
