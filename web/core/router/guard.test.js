import { describe, it, expect, vi } from 'vitest'
import { createAfterHook, createGuard, isInAppPath, resolveBuildTarget, tolerantDecode } from './guard.js'

function setup({
  user = null,
  built = false,
  eligibility = null,
  ensure = async () => null,
  owes = (_a, guide, completed) => guide === true && !completed,
} = {}) {
  let isAdd = built
  const deps = {
    getUser: () => user,
    progress: { start: vi.fn(), done: vi.fn() },
    setPageLoading: vi.fn(),
    permission: {
      get getIsAddRouters() {
        return isAdd
      },
      setIsAddRouters: (v) => {
        isAdd = v
      },
      generateRoutes: vi.fn(async () => {}),
      getAddRouters: [{ path: '/a' }, { path: '/b' }],
    },
    ensureConfigLoaded: vi.fn(async () => {}),
    addRoute: vi.fn(),
    readEligibility: () => eligibility,
    ensureEligibility: vi.fn(ensure),
    needsOnboarding: vi.fn(owes),
    resolveOnboardingAccount: (u) => String(u?.account ?? u?.id ?? ''),
    askedAccounts: new Set(),
    log: vi.fn(),
    setTitle: vi.fn(),
  }
  return { deps, guard: createGuard(deps), isBuilt: () => isAdd }
}

const route = (path, query = {}, hash = '') => ({ path, query, hash })
const user = { id: 7, account: 'ann', menuPermission: [{ path: '/x' }] }

describe('signed out', () => {
  it.each([
    ['/tasklog/taskLog', { path: '/login', query: { redirect: '/tasklog/taskLog' } }],
    ['/desktop/index', { path: '/login', query: { redirect: '/desktop/index' } }],
    ['/404', { path: '/login', query: { redirect: '/404' } }],
    ['/login', true],
    ['/notification', true],
    ['/privacyPolicy', true],
    ['/serviceAgreement', true],
    ['/selfResetPassword', true],
  ])('%s -> %j', async (path, expected) => {
    const { guard, deps } = setup()
    expect(await guard(route(path, { keep: 'dropped' }), route('/'))).toEqual(expected)
    expect(deps.progress.start).toHaveBeenCalledOnce()
    expect(deps.setPageLoading).toHaveBeenCalledWith(true)
    expect(deps.permission.generateRoutes).not.toHaveBeenCalled()
  })
})

describe('signed in: building the routes', () => {
  it('builds once, adds the flattened routes and repeats the navigation with its query', async () => {
    const { guard, deps, isBuilt } = setup({ user, eligibility: { guide: false, completed: true } })
    const to = route('/tasklog/taskLog', { id: '3' }, '#h')
    expect(await guard(to, route('/'))).toEqual({
      path: '/tasklog/taskLog',
      query: { id: '3' },
      hash: '#h',
      replace: true,
    })
    expect(deps.ensureConfigLoaded).toHaveBeenCalledOnce()
    expect(deps.permission.generateRoutes).toHaveBeenCalledWith(user.menuPermission)
    expect(deps.addRoute.mock.calls.map((c) => c[0].path)).toEqual(['/a', '/b'])
    expect(isBuilt()).toBe(true)
    expect(await guard(to, route('/'))).toBe(true)
    expect(deps.permission.generateRoutes).toHaveBeenCalledOnce()
  })

  it.each([
    ['plain redirect', '/habit/habitList', '/habit/habitList'],
    ['encoded redirect', '%2Fhabit%2FhabitList', '/habit/habitList'],
    ['malformed escape', '/a%E0%A4%A', '/a%E0%A4%A'],
    ['partly malformed', '/%E4%BD%A0%zz', '/你%zz'],
    ['outside address', 'https://evil.test/', '/desktop/index'],
    ['scheme-relative', '//evil.test', '/desktop/index'],
    ['backslash trick', '/\\evil.test', '/desktop/index'],
    ['list value', ['/goal/goal', '/x'], '/goal/goal'],
    ['empty', '', '/desktop/index'],
  ])('redirect query: %s', async (_label, redirect, expected) => {
    const { guard } = setup({ user, eligibility: { guide: false, completed: true } })
    const result = await guard(route('/desktop/index'), route('/login', { redirect }))
    expect(typeof result === 'string' ? result : result.path).toBe(expected)
  })

  it('keeps the query of an entered path that holds escapes', async () => {
    const { guard } = setup({ user, eligibility: { guide: false, completed: true } })
    expect(await guard(route('/x%20y', { q: '1' }), route('/'))).toEqual({
      path: '/x%20y',
      query: { q: '1' },
      hash: '',
      replace: true,
    })
  })

  it('lets the sign-in page through without building', async () => {
    const { guard, deps } = setup({ user })
    expect(await guard(route('/login'), route('/'))).toBe(true)
    expect(deps.permission.generateRoutes).not.toHaveBeenCalled()
    expect(deps.ensureEligibility).not.toHaveBeenCalled()
  })

  it('goes on when the settings or the build fail', async () => {
    const { guard, deps, isBuilt } = setup({ user, eligibility: { guide: false, completed: false } })
    deps.ensureConfigLoaded.mockRejectedValueOnce(new Error('offline'))
    deps.addRoute.mockImplementationOnce(() => {
      throw new Error('bad path')
    })
    expect(await guard(route('/desktop/index'), route('/'))).toMatchObject({ path: '/desktop/index', replace: true })
    expect(deps.addRoute).toHaveBeenCalledTimes(2)
    expect(isBuilt()).toBe(true)
    expect(deps.log).toHaveBeenCalledTimes(2)
  })

  it('tolerates a user without a menu tree', async () => {
    const { guard, deps } = setup({ user: { account: 'bob' }, eligibility: { guide: false, completed: false } })
    await guard(route('/desktop/index'), route('/'))
    expect(deps.permission.generateRoutes).toHaveBeenCalledWith([])
  })
})

describe('signed in: onboarding', () => {
  it.each([
    ['service says guide', { guide: true, completed: false }, '/onboarding'],
    ['service says done', { guide: true, completed: true }, 'build'],
    ['no guide', { guide: false, completed: false }, 'build'],
    ['unusable answer', null, 'build'],
  ])('%s', async (_label, answer, expected) => {
    const { guard } = setup({ user, ensure: async () => answer })
    const result = await guard(route('/desktop/index'), route('/'))
    expect(result === '/onboarding' ? '/onboarding' : 'build').toBe(expected)
  })

  it('asks the service at most once per account per page load', async () => {
    const { guard, deps } = setup({ user, built: true, ensure: async () => null })
    await guard(route('/a'), route('/'))
    await guard(route('/b'), route('/a'))
    expect(deps.ensureEligibility).toHaveBeenCalledTimes(1)
    expect(deps.ensureEligibility).toHaveBeenCalledWith('ann')
  })

  it('uses a cached answer without asking, and never asks on exempt paths', async () => {
    const cached = setup({ user, built: true, eligibility: { guide: true, completed: false } })
    expect(await cached.guard(route('/goal/goal'), route('/'))).toBe('/onboarding')
    expect(await cached.guard(route('/onboarding'), route('/'))).toBe(true)
    expect(await cached.guard(route('/notification'), route('/'))).toBe(true)
    expect(cached.deps.ensureEligibility).not.toHaveBeenCalled()
  })

  it('a failing eligibility request leaves the user where they were going', async () => {
    const { guard } = setup({
      user,
      built: true,
      ensure: async () => {
        throw new Error('500')
      },
    })
    expect(await guard(route('/goal/goal'), route('/'))).toBe(true)
  })

  it('hands the account and the answer to the onboarding rule', async () => {
    const { guard, deps } = setup({
      user,
      built: true,
      eligibility: { guide: true, completed: false },
      owes: () => false,
    })
    expect(await guard(route('/goal/goal'), route('/'))).toBe(true)
    expect(deps.needsOnboarding).toHaveBeenCalledWith('ann', true, false)
  })

  it('passes no guide when the answer has none', async () => {
    const { guard, deps } = setup({ user, built: true, ensure: async () => ({ guide: 'yes', completed: 'true' }) })
    await guard(route('/goal/goal'), route('/'))
    expect(deps.needsOnboarding).toHaveBeenCalledWith('ann', undefined, false)
  })
})

describe('helpers', () => {
  it.each([
    ['%E4%BD%A0', '你'],
    ['%', '%'],
    ['a%2', 'a%2'],
    ['%41%zz%42', 'A%zzB'],
    [undefined, ''],
  ])('tolerantDecode(%j) = %j', (input, out) => {
    expect(tolerantDecode(input)).toBe(out)
  })

  it.each([
    ['/a', true],
    ['/', true],
    ['//a', false],
    ['/\\a', false],
    ['a', false],
    ['https://x', false],
    ['/a\nb', false],
    [3, false],
  ])('isInAppPath(%j) = %s', (path, ok) => {
    expect(isInAppPath(path)).toBe(ok)
  })

  it('prefers the redirect of the route being left', () => {
    expect(resolveBuildTarget(route('/desktop/index'), route('/login', { redirect: '/goal/goal' }))).toBe('/goal/goal')
    expect(resolveBuildTarget(route('/x%20y'), undefined)).toBe('/x y')
  })

  it('the after-hook sets the title and stops the progress bar', () => {
    const deps = { setTitle: vi.fn(), progress: { done: vi.fn() }, setPageLoading: vi.fn() }
    createAfterHook(deps)({ meta: { title: 'router.login' } })
    expect(deps.setTitle).toHaveBeenCalledWith('router.login')
    expect(deps.progress.done).toHaveBeenCalledOnce()
    expect(deps.setPageLoading).toHaveBeenCalledWith(false)
  })
})
