import { describe, it, expect, vi } from 'vitest'
import { createAfterHook, createGuard, isInAppPath, resolveBuildTarget, tolerantDecode } from './guard.js'
import { needsOnboarding, resolveOnboardingAccount } from './onboarding.js'

function memoryRecords(initial = {}) {
  const store = { ...initial }
  return {
    store,
    available: () => true,
    read: (account) => store[account] ?? null,
    write: vi.fn((account, patch) => { store[account] = { account, ...patch } }),
    now: () => 1700000000000,
  }
}

function setup({ user = null, built = false, eligibility = null, ensure = async () => null, records = memoryRecords() } = {}) {
  let isAdd = built
  const deps = {
    getUser: () => user,
    progress: { start: vi.fn(), done: vi.fn() },
    setPageLoading: vi.fn(),
    permission: {
      getIsAddRouters: () => isAdd,
      setIsAddRouters: (v) => { isAdd = v },
      generateRoutes: vi.fn(async () => {}),
      getAddRouters: () => [{ path: '/a' }, { path: '/b' }],
    },
    ensureConfigLoaded: vi.fn(async () => {}),
    addRoute: vi.fn(),
    readEligibility: () => eligibility,
    ensureEligibility: vi.fn(ensure),
    records,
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
    expect(await guard(to, route('/'))).toEqual({ path: '/tasklog/taskLog', query: { id: '3' }, hash: '#h', replace: true })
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
    expect(await guard(route('/x%20y', { q: '1' }), route('/'))).toEqual({ path: '/x%20y', query: { q: '1' }, hash: '', replace: true })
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
    deps.addRoute.mockImplementationOnce(() => { throw new Error('bad path') })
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
    const { guard } = setup({ user, built: true, ensure: async () => { throw new Error('500') } })
    expect(await guard(route('/goal/goal'), route('/'))).toBe(true)
  })

  it('a local record ends the question', async () => {
    const records = memoryRecords({ ann: { account: 'ann', completedAt: 1 } })
    const { guard } = setup({ user, built: true, eligibility: { guide: true, completed: false }, records })
    expect(await guard(route('/goal/goal'), route('/'))).toBe(true)
  })
})

describe('needsOnboarding', () => {
  it.each([
    ['record exists', 'ann', true, false, { ann: { account: 'ann' } }, false, undefined],
    ['empty account', '', true, false, {}, false, undefined],
    ['server completed', 'ann', true, true, {}, false, { serverCompleted: true }],
    ['guide', 'ann', true, false, {}, true, undefined],
    ['no guide: legacy', 'ann', false, false, {}, false, { legacy: true }],
    ['no answer', 'ann', undefined, false, {}, false, undefined],
  ])('%s', (_label, account, guide, completed, stored, expected, written) => {
    const records = memoryRecords(stored)
    expect(needsOnboarding(account, guide, completed, records)).toBe(expected)
    if (written) expect(records.write).toHaveBeenCalledWith(account, { completedAt: 1700000000000, ...written })
    else expect(records.write).not.toHaveBeenCalled()
  })

  it('answers false without usable storage', () => {
    expect(needsOnboarding('ann', true, false, { ...memoryRecords(), available: () => false })).toBe(false)
  })

  it.each([
    [{ account: 'ann', id: 1 }, 'ann'],
    [{ id: 42 }, '42'],
    [{ id: 0 }, '0'],
    [{}, ''],
    [null, ''],
  ])('account key of %j is %j', (u, key) => {
    expect(resolveOnboardingAccount(u)).toBe(key)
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
    ['/a', true], ['/', true], ['//a', false], ['/\\a', false], ['a', false], ['https://x', false], ['/a\nb', false], [3, false],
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
