// The desktop: the portlet catalog and desktop templates, each user's profile with its desktop
// layout, and the notices a desktop card lists.
import { PORTLETS, DESKTOP_TEMPLATES, ALL_FEATURES_LAYOUT, portletParamsOf } from '../data/portlets.mjs'

const PORTLET = '/support/portlet/'
const PORTLET_PARAM = '/support/portletParam/'
const DESKTOP_TEMPLATE = '/support/desktopTemplate/'
const NOTICE = '/support/notice/'

export default function register(service) {
  const { records } = service
  const portlets = records.define(PORTLET, {
    sort: [
      ['category', 1],
      ['code', 1],
    ],
    everyoneReads: true, // every desktop shows the catalog; only administrators change it
  })
  records.define(DESKTOP_TEMPLATE, { sort: [['orderNo', 1]], everyoneReads: true })
  const notices = records.define(NOTICE, {})

  // The catalog and the templates are administration data every desktop needs. A portlet's
  // parameters are records of their own (maintained on the portlet's "参数" page).
  service.onReset(() => {
    service.store.seed(
      PORTLET,
      PORTLETS.map(({ paramList, ...portlet }) => portlet),
    )
    service.store.seed(PORTLET_PARAM, portletParamsOf(PORTLETS))
    service.store.seed(DESKTOP_TEMPLATE, DESKTOP_TEMPLATES)
  })

  // Profiles are kept with the records (a family of their own, keyed by the user's id), so a
  // desktop the user arranged is still there after the service restarts on its data file.
  const PROFILES = '/__userProfile/'
  const profileOf = (user) => {
    const { id, ...stored } = service.store.get(PROFILES, user.id) || {}
    return {
      language: 'zh-CN',
      timeZone: 'Asia/Shanghai',
      desktopConfig: '',
      ...stored,
      id: `up-${user.id}`,
      user: user.id,
    }
  }
  const saveProfile = (userId, changes) => {
    const { id, ...fields } = { ...profileOf({ id: userId }), ...changes }
    service.store.put(PROFILES, { ...fields, id: userId, user: userId })
    return profileOf({ id: userId })
  }
  /** Puts a desktop layout (a list, or its text) into a user's profile. */
  service.setDesktopLayout = (userId, layout) => {
    saveProfile(userId, { desktopConfig: typeof layout === 'string' ? layout : JSON.stringify(layout) })
  }
  service.desktopLayoutOf = (userId) => profileOf({ id: userId }).desktopConfig

  service.route('GET', '/pro/system/userProfile/', ({ user }) => ({ data: profileOf(user) }), { access: 'everyone' })
  service.route(
    'PUT',
    '/pro/system/userProfile/',
    ({ body, user }) => {
      if (!body || typeof body !== 'object') return { status: 400, message: '记录不存在' }
      const text = body.desktopConfig
      if (text !== undefined && text !== null && typeof text !== 'string')
        return { status: 400, message: '桌面配置格式不正确' }
      return { data: saveProfile(user.id, body), message: '保存成功' }
    },
    { access: 'everyone' },
  )

  // The catalog with each portlet's parameters, which a card dropped on a desktop takes along.
  service.route(
    'GET',
    '/pro/support/portlet/getPortletList',
    ({ user }) => {
      // in their order; those without one after the others, as they were added
      const rank = (p) =>
        p.orderNo === undefined || p.orderNo === null || p.orderNo === '' ? '\uffff' : String(p.orderNo)
      const params = service.store
        .all(PORTLET_PARAM)
        .sort(
          (a, b) =>
            rank(a).localeCompare(rank(b)) || String(a.createTime ?? '').localeCompare(String(b.createTime ?? '')),
        )
      return {
        data: portlets.query({ status: 'NORMAL' }, user).map((portlet) => ({
          ...portlet,
          paramList: params
            .filter((p) => p.portlet === portlet.id)
            .map(({ name, code, value }) => ({ name, code, value: value ?? '' })),
        })),
      }
    },
    { access: 'everyone' },
  )

  service.route(
    'GET',
    '/pro/support/notice/portlet',
    ({ query, user }) => {
      const size = Math.max(1, Number(query.size) || 5)
      const rows = notices
        .query({ status: 'NORMAL' }, user)
        .filter((n) => service.noticeVisibleTo?.(n, user) ?? true)
        .sort(
          (a, b) =>
            (b.topFlag === 'YES') - (a.topFlag === 'YES') || String(b.publishTime).localeCompare(String(a.publishTime)),
        )
      return { data: rows.slice(0, size) }
    },
    { access: 'everyone' },
  )

  service.onDemo(() => {
    const today = service.clock.today()
    service.setDesktopLayout('u-demo', [
      ...ALL_FEATURES_LAYOUT,
      {
        i: 'd-notice',
        x: 0,
        y: 19,
        w: 6,
        h: 8,
        config: { name: '公告', code: 'notice', paramList: [{ name: '条数', code: 'size', value: '5' }] },
      },
      {
        i: 'd-favorite',
        x: 6,
        y: 19,
        w: 6,
        h: 8,
        config: {
          name: '常用链接',
          code: 'favorite',
          paramList: [
            {
              name: '收藏项',
              code: 'item',
              value: JSON.stringify([{ id: 'f1', name: '示例站点', url: 'https://example.com/' }]),
            },
          ],
        },
      },
    ])
    service.store.seed(NOTICE, [
      {
        id: 'demo-n1',
        title: '欢迎使用 Orvela',
        content: '从桌面开始你的一天：卡片可在“桌面设置”里调整。',
        publisher: '管理员',
        readCount: 0,
        commentFlag: 'NO',
        status: 'NORMAL',
        topFlag: 'YES',
        importantFlag: 'NO',
        publishTime: `${today} 08:00:00`,
      },
      {
        id: 'demo-n2',
        title: '本周更新：桌面卡片',
        content: '新增今日专注、今日习惯和今日复习三张卡片。',
        publisher: '管理员',
        readCount: 0,
        commentFlag: 'NO',
        status: 'NORMAL',
        topFlag: 'NO',
        importantFlag: 'YES',
        publishTime: `${today} 09:00:00`,
      },
    ])
  })
}
