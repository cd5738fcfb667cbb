import { describe, expect, it } from 'vitest'
import {
  FAVORITE_INCOMPLETE,
  focusFigures,
  habitProgress,
  qrcodeFileName,
  readFavoriteLinks,
  resolveContactParams,
  reviewProgress,
  safeLinkUrl,
  saveFavoriteLinks,
  shortAddress,
} from './cardRules.js'
import { formatHoursText } from '@/core/helpers/statisticHelper.js'

describe("today's focus", () => {
  it.each([
    [{ todayDuration: 1.5, weekDuration: '3' }, '1小时30分钟', '3小时'],
    [{ todayDuration: 0, weekDuration: 'x' }, '0小时', '0小时'],
    [null, '0小时', '0小时'],
  ])('%j', (data, today, week) => {
    const f = focusFigures(data)
    expect([formatHoursText(f.today), formatHoursText(f.week)]).toEqual([today, week])
  })
})

describe("today's habits", () => {
  const habits = [
    { id: 'quit', habitDirection: 'NEGATIVE' },
    { id: 'unit', goalUnit: '次', goalPeriod: 'DAILY' },
    { id: 'plain' },
    { id: 'weekly', goalPeriod: 'WEEKLY' },
  ]
  it.each([
    ['nothing recorded: only the quit habit without a status counts', {}, 1, '还差 2 个未完成'],
    [
      'a unit habit checked but short of its goal is not done',
      { unit: { checked: true, goalCompleted: false }, quit: { exceeded: true } },
      0,
      '今天还没开始记录',
    ],
    [
      'all done',
      { unit: { goalCompleted: true }, plain: { checked: true }, weekly: { checked: true } },
      3,
      '🎉 今日全部完成',
    ],
  ])('%s', (_n, dateStatus, done, text) => {
    const p = habitProgress({ habits, dateStatus })
    expect([p.total, p.done, p.text]).toEqual([3, done, text])
    expect(p.percent).toBe(Math.round((done / 3) * 100))
  })
  it('counts nothing without daily habits', () => {
    expect(habitProgress({ habits: [{ id: 'w', goalPeriod: 'WEEKLY' }] }).total).toBe(0)
  })
})

describe("today's reviews", () => {
  it('reads the figures, missing ones as 0', () => {
    expect(reviewProgress({ todayTotal: 5, todayCompleted: 2, todayRemaining: 3, progress: 40 })).toEqual({
      total: 5,
      done: 2,
      percent: 40,
      text: '还剩 3 项待复习',
    })
    expect(reviewProgress({ todayTotal: 2, allCompleted: true }).text).toBe('🎉 全部完成')
    expect(reviewProgress(undefined).total).toBe(0)
  })
})

describe('favourite links', () => {
  const params = [{ name: '收藏项', code: 'item', value: '[{"id":"1","name":"a","url":"https://a"}]' }]
  it('reads the links, and nothing usable from bad JSON', () => {
    expect(readFavoriteLinks(params)).toHaveLength(1)
    expect(readFavoriteLinks([{ code: 'item', value: '{bad' }])).toBeNull()
    expect(readFavoriteLinks([])).toEqual([])
  })
  it.each([
    ['an address without a name', [{ name: '', url: 'https://x' }]],
    [
      'a row with neither',
      [
        { name: 'a', url: 'https://a' },
        { name: ' ', url: '' },
      ],
    ],
    ['a name without an address', [{ name: 'a', url: '' }]],
  ])('refuses %s', (_n, rows) => {
    expect(saveFavoriteLinks(params, rows)).toEqual({ error: FAVORITE_INCOMPLETE })
  })
  it('writes the rows into "item"', () => {
    const { list } = saveFavoriteLinks(params, [{ rId: 'r', name: 'b', url: 'https://b' }])
    expect(JSON.parse(list[0].value)).toEqual([{ rId: 'r', name: 'b', url: 'https://b' }])
    expect(params[0].value).toContain('"a"')
  })
  it.each([
    ['https://a.example/x', 'https://a.example/x'],
    ['javascript:alert(1)', ''],
    ['file:///etc/passwd', ''],
    ['not a url', ''],
  ])('opens %s only when http(s)', (url, safe) => {
    expect(safeLinkUrl(url)).toBe(safe)
  })
})

describe('contact card', () => {
  const own = [
    { code: 'qrcodeUrl', value: 'https://old/q.png' },
    { code: 'wxId', value: 'old-id' },
  ]
  it('prefers the global parameters over stale values of the layout', () => {
    const catalog = [
      {
        code: 'WechatGroupPortlet',
        paramList: [
          { code: 'qrcodeUrl', value: 'https://new/q.png' },
          { code: 'wxId', value: '' },
        ],
      },
    ]
    expect(resolveContactParams(own, catalog, false)).toEqual({
      qrcodeUrl: 'https://new/q.png',
      wxId: 'old-id',
      state: 'ok',
    })
    expect(resolveContactParams(own, [], false).state).toBe('missing')
    expect(resolveContactParams(own, null, true)).toEqual({
      qrcodeUrl: 'https://old/q.png',
      wxId: 'old-id',
      state: 'error',
    })
  })
  it.each([
    ['https://x/a/QR.JPEG?v=2', 'wechat-contact-qrcode.jpeg'],
    ['https://x/a/qr.webp', 'wechat-contact-qrcode.webp'],
    ['https://x/a/qr.bmp', 'wechat-contact-qrcode.png'],
    ['https://x/a/qr', 'wechat-contact-qrcode.png'],
  ])('saves %s as %s', (url, name) => {
    expect(qrcodeFileName(url)).toBe(name)
  })
  it('cuts long addresses for the note', () => {
    expect(shortAddress('a'.repeat(48))).toBe('a'.repeat(48))
    expect(shortAddress('a'.repeat(49))).toBe(`${'a'.repeat(45)}…`)
    expect(shortAddress('')).toBe('未配置')
  })
})
