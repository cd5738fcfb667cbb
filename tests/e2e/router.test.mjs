// The router against the stand-in service: sign-in redirects, the pop-up page without a session,
// routes built from the menu tree once per page load, the catch-all and the feature switches.
import { test, beforeEach } from 'node:test'
import assert from 'node:assert/strict'
import { cacheEntry as cached, seedStorage, sessionEntries } from '../lib/harness.mjs'
import { useHarness } from '../lib/suite.mjs'

const TASK_MENUS = [
  {
    path: '/personaltask',
    name: 'personaltask',
    component: '#',
    meta: { title: '任务' },
    children: [
      {
        path: 'task',
        name: 'personaltask-task',
        component: 'personaltask/view/taskList/taskList',
        meta: { title: '任务列表' },
      },
      {
        path: 'listByCalendar',
        name: 'personaltask-calendar',
        component: 'personaltask/view/taskList/listByCalendar',
        meta: { title: '任务日历' },
      },
    ],
  },
  {
    path: '/weekPlan',
    name: 'weekPlan',
    component: '#',
    meta: { title: '周计划' },
    children: [
      {
        path: 'index',
        name: 'weekPlan-index',
        component: 'personaltask/view/taskList/weekPlanPage',
        meta: { title: '周计划' },
      },
    ],
  },
  {
    path: '/tasklog',
    name: 'tasklog',
    component: '#',
    meta: { title: '时间日志' },
    children: [
      { path: 'taskLog', name: 'tasklog-taskLog', component: 'tasklog/view/taskLog/list', meta: { title: '日志' } },
    ],
  },
]

const h = useHarness()
beforeEach(() => {
  h.service.clearLog()
})

/** A page, signed in when `user` is given (stored before the page's scripts run). */
async function open(hash, { user } = {}) {
  const { page } = await h.newPage()
  const errors = []
  page.on('pageerror', (err) => errors.push(err.message))
  await seedStorage(page, user ? sessionEntries(user) : {})
  await page.goto(`${h.service.url}/index.html${hash}`)
  return { page, errors }
}

const hashOf = (page) => decodeURI(new URL(page.url()).hash)
const signedInUser = (extra = {}) => ({ ...h.service.signIn('demo'), ...extra })
// From the sign-in page: the session stored by a script, then the desktop asked for.
async function signInByScript(page) {
  await page.waitForSelector('[data-page="login"]')
  const user = signedInUser()
  await page.evaluate(
    ({ token, payload }) => {
      localStorage.setItem('CorvinbaseToken', token)
      localStorage.setItem('CorvinbaseUser', payload)
      location.hash = '#/desktop/index'
    },
    { token: cached(user.token), payload: cached(user) },
  )
}
const requests = (path) => h.service.calls('*', path).length

test('signed out, deep links go to the sign-in page without their query', async (t) => {
  for (const [from, to] of [
    ['#/tasklog/taskLog?id=3', '#/login?redirect=/tasklog/taskLog'],
    ['#/desktop/index', '#/login?redirect=/desktop/index'],
    ['#/no/such/page', '#/login?redirect=/no/such/page'],
  ]) {
    await t.test(from, async () => {
      const { page, errors } = await open(from)
      await page.waitForSelector('[data-page="login"]')
      assert.equal(hashOf(page), to)
      assert.deepEqual(errors, [])
      await page.close()
    })
  }
})

test('signed out, the pop-up page opens with its query', async () => {
  const { page } = await open('#/notification?title=%E6%8F%90%E9%86%92&body=x%25y&type=reminder')
  await page.waitForSelector('[data-page="notification"]', { state: 'attached' })
  assert.equal(new URL(page.url()).hash, '#/notification?title=%E6%8F%90%E9%86%92&body=x%25y&type=reminder')
  assert.equal(await page.title(), 'Orvela——珍惜此刻，慢慢变好')
  await page.close()
})

test('a scripted sign-in builds the routes and opens the desktop', async () => {
  const { page, errors } = await open('#/login')
  await signInByScript(page)
  await page.waitForSelector('[data-page="desktop"]')
  assert.equal(hashOf(page), '#/desktop/index')
  assert.equal(await page.title(), 'Orvela——珍惜此刻，慢慢变好 - 桌面')
  // The menu tree came from the stored sign-in record.
  assert.ok(await page.$('[data-menu-path="/system/user"]'))
  assert.equal(requests('/pro/mconfig/featureConfig/getMyConfig'), 1)
  assert.deepEqual(errors, [])
  await page.close()
})

test('after sign-in the redirect of the sign-in address is followed, a malformed one is ignored', async (t) => {
  for (const [redirect, landing, pageName] of [
    ['/404', '#/404', '404'],
    ['%E0%A4%A', '#/desktop/index', 'desktop'],
    ['https://example.test/', '#/desktop/index', 'desktop'],
  ]) {
    await t.test(redirect, async () => {
      const { page, errors } = await open(`#/login?redirect=${redirect}`)
      await signInByScript(page)
      // The address changes at once; the page shows once the guard has built the routes.
      await page.waitForSelector(`[data-page="${pageName}"]`)
      assert.equal(hashOf(page), landing)
      assert.deepEqual(errors, [])
      await page.close()
    })
  }
})

test('a reload on a menu route builds the routes again, once, and keeps the query', async () => {
  const { page, errors } = await open('#/desktop/index?tab=2', { user: signedInUser() })
  await page.waitForSelector('[data-page="desktop"]')
  assert.equal(hashOf(page), '#/desktop/index?tab=2')
  // Moving around inside the page load builds nothing more.
  await page.evaluate(() => {
    location.hash = '#/404'
  })
  await page.waitForSelector('[data-page="404"]')
  await page.evaluate(() => {
    location.hash = '#/desktop/index?tab=2'
  })
  await page.waitForSelector('[data-page="desktop"]')
  assert.equal(requests('/pro/mconfig/featureConfig/getMyConfig'), 1)
  await page.reload()
  await page.waitForSelector('[data-page="desktop"]')
  assert.equal(hashOf(page), '#/desktop/index?tab=2')
  assert.equal(requests('/pro/mconfig/featureConfig/getMyConfig'), 2)
  assert.equal(requests('/pro/onboarding/eligibility'), 1) // asked on the first load, cached for the reload
  assert.deepEqual(errors, [])
  await page.close()
})

test('signed in, an unknown route goes to the not-found page', async () => {
  const { page } = await open('#/no/such/page', { user: signedInUser() })
  await page.waitForSelector('[data-page="404"]')
  assert.equal(hashOf(page), '#/404')
  assert.equal(await page.title(), 'Orvela——珍惜此刻，慢慢变好 - 404')
  await page.close()
})

test('switching "task" off removes the task menus', async (t) => {
  const cases = [
    {
      label: 'all on',
      list: [],
      shown: [
        '/personaltask',
        '/personaltask/task',
        '/personaltask/listByCalendar',
        '/weekPlan/index',
        '/tasklog/taskLog',
      ],
      hidden: [],
    },
    {
      label: 'task off',
      list: [{ featureCode: 'task', enabled: 'NO' }],
      shown: ['/tasklog/taskLog'],
      hidden: ['/personaltask', '/personaltask/task', '/weekPlan', '/weekPlan/index'],
    },
    {
      label: 'calendar off',
      list: [{ featureCode: 'task.calendar', enabled: 'NO' }],
      shown: ['/personaltask/task', '/weekPlan/index'],
      hidden: ['/personaltask/listByCalendar'],
    },
  ]
  // A menu node with one visible child shows as that child alone.
  for (const c of cases) {
    await t.test(c.label, async () => {
      h.service.route('GET', '/pro/mconfig/featureConfig/getMyConfig', () => ({ data: c.list }))
      const user = signedInUser()
      const { page } = await open('#/desktop/index', {
        user: { ...user, menuPermission: [...user.menuPermission, ...TASK_MENUS] },
      })
      await page.waitForSelector('[data-page="desktop"]')
      const paths = await page.$$eval('[data-menu-path]', (links) => links.map((a) => a.dataset.menuPath))
      for (const p of c.shown) assert.ok(paths.includes(p), `${p} shown`)
      for (const p of c.hidden) assert.ok(!paths.includes(p), `${p} hidden`)
      await page.close()
    })
  }
})

test('an account that owes the onboarding is sent there', async () => {
  h.service.setOnboarding({ guide: true, completed: false })
  try {
    const { page } = await open('#/desktop/index', { user: signedInUser({ account: 'fresh', id: 'fresh-id' }) })
    await page.waitForSelector('[data-page="onboarding"]')
    assert.equal(hashOf(page), '#/onboarding')
    assert.equal(await page.title(), 'Orvela——珍惜此刻，慢慢变好 - 欢迎')
    await page.close()
  } finally {
    h.service.setOnboarding({ guide: false, completed: true })
  }
})
