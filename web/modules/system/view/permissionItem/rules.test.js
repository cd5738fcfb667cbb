import { describe, expect, test } from 'vitest'
import { isExternalMenu, isInternalMenu, isMenu, needsViewCode, permissionItemProblem } from './rules.js'

describe('permission item form', () => {
  test.each([
    // type, viewType → shows viewType, viewCode, component, external link fields
    ['MENU', 'INTERNAL', [true, true, true, false]],
    ['MENU', 'EXTERNAL', [true, false, false, true]],
    ['PAGE', '', [false, true, false, false]],
    ['BUTTON', '', [false, false, false, false]],
  ])('%s/%s shows %j', (type, viewType, want) => {
    const r = { type, viewType }
    expect([isMenu(r), needsViewCode(r), isInternalMenu(r), isExternalMenu(r)]).toEqual(want)
  })

  test.each([
    [{ type: 'PAGE' }, '【视图编码】不能为空'],
    [{ type: 'PAGE', viewCode: 'v' }, null],
    [{ type: 'MENU', viewType: 'EXTERNAL' }, '【外部链接】不能为空'],
    [{ type: 'MENU', viewType: 'EXTERNAL', externalLink: 'https://a.example' }, null],
    [{ type: 'MENU', viewType: 'EXTERNAL', externalLink: 'http://a.example/x?y=1' }, null],
    [
      { type: 'MENU', viewType: 'EXTERNAL', externalLink: 'javascript:alert(1)' },
      '【外部链接】只能是 http 或 https 地址',
    ],
    [
      { type: 'MENU', viewType: 'EXTERNAL', externalLink: 'data:text/html,<b>x</b>' },
      '【外部链接】只能是 http 或 https 地址',
    ],
    [{ type: 'MENU', viewType: 'EXTERNAL', externalLink: 'a.example' }, '【外部链接】只能是 http 或 https 地址'],
    [{ type: 'MENU', viewType: 'INTERNAL' }, '【视图编码】不能为空'],
    [{ type: 'MENU', viewType: 'INTERNAL', viewCode: 'v' }, '【组件】不能为空'],
    [{ type: 'MENU', viewType: 'INTERNAL', viewCode: 'v', component: 'system/view/user/list' }, null],
    // a menu without a view type shows neither 视图编码 nor 组件, so it demands neither
    [{ type: 'MENU' }, null],
    [{ type: 'MENU', viewType: '' }, null],
    [{ type: 'BUTTON' }, null],
  ])('%j → %s', (record, want) => {
    expect(permissionItemProblem(record)).toBe(want)
  })
})
