import { describe, it, expect, beforeAll } from 'vitest'
import { setActivePinia } from 'pinia'
import { store } from '@/core/stores'
import { addAccessRoute, constantRouterMap, resetRouter, router, whiteList } from './index.js'
import { generateAccessRoutes } from './access.js'
import { flattenRoutes } from './menus.js'

beforeAll(() => setActivePinia(store))

describe('constant routes', () => {
  it.each([
    ['/', 'Root', { hidden: true }],
    ['/notification', 'Notification', { hidden: true, noTagsView: true }],
    ['/redirect/:path(.*)', 'Redirect', { hidden: true, noTagsView: true }],
    ['/login', 'Login', { hidden: true, noTagsView: true, title: 'router.login' }],
    ['/onboarding', 'Onboarding', { hidden: true, noTagsView: true, title: '欢迎' }],
    ['/selfResetPassword', 'SelfResetPassword', { hidden: true, noTagsView: true, title: '重设密码' }],
    ['/privacyPolicy', 'PrivacyPolicy', { hidden: true, noTagsView: true, title: '隐私政策' }],
    ['/serviceAgreement', 'ServiceAgreement', { hidden: true, noTagsView: true, title: '服务协议' }],
    ['/404', 'NoFind', { hidden: true, noTagsView: true, title: '404' }],
  ])('%s is %s', (path, name, meta) => {
    const record = router.getRoutes().find((r) => r.path === path)
    expect(record?.name).toBe(name)
    expect(record.meta).toMatchObject(meta)
  })

  it('keeps the table order and matches strictly', () => {
    expect(constantRouterMap.map((r) => r.path)).toEqual([
      '/',
      '/notification',
      '/redirect',
      '/login',
      '/onboarding',
      '/selfResetPassword',
      '/privacyPolicy',
      '/serviceAgreement',
      '/404',
    ])
    expect(router.options.strict).toBe(true)
    expect(router.resolve('/login/').name).not.toBe('Login')
    expect(whiteList).toEqual(['/login', '/selfResetPassword', '/privacyPolicy', '/serviceAgreement', '/notification'])
  })
})

describe('resetRouter', () => {
  it('takes away built routes and routes added by name, keeps the constant ones', async () => {
    const before = router.getRoutes().length
    const { addRouters } = await generateAccessRoutes([
      {
        path: '/goal',
        name: 'goalRoot',
        component: '#',
        children: [{ path: 'goal', name: 'goal', component: 'support/view/desktopTemplate/desktop' }],
      },
    ])
    for (const route of flattenRoutes(addRouters)) addAccessRoute(route)
    router.addRoute({ path: '/extra', name: 'extra', component: { render: () => null } })
    expect(router.resolve('/desktop/index').name).toBe('config')
    expect(router.resolve('/goal/goal').name).toBe('goal')
    expect(router.resolve('/anything/else').name).toBe('404Page')

    resetRouter()
    expect(router.getRoutes()).toHaveLength(before)
    expect(['config', 'desktop', 'goal', 'goalRoot', '404Page', 'extra'].some((n) => router.hasRoute(n))).toBe(false)
    expect(router.resolve('/privacyPolicy').name).toBe('PrivacyPolicy')
    expect(router.resolve('/tasklog/taskLog').matched).toHaveLength(0)
  })

  it('a menu named like a constant route leaves that route in place', async () => {
    const { addRouters } = await generateAccessRoutes([
      {
        path: '/notification',
        name: 'Notification',
        component: '#',
        redirect: '/notification/systemMessage',
        children: [{ path: 'systemMessage', name: 'systemMessage', component: 'support/view/desktopTemplate/desktop' }],
      },
    ])
    for (const route of flattenRoutes(addRouters)) addAccessRoute(route)
    expect(router.resolve('/notification?title=a').name).toBe('Notification')
    expect(router.resolve('/notification/systemMessage').name).toBe('systemMessage')
    resetRouter()
    expect(router.resolve('/notification').name).toBe('Notification')
  })
})
