// Usage analytics: the service keeps a record of the use it sees (every sign-in and every answered
// request of a signed-in user, with the platform the client names in X-Platform) and computes the
// figures of the analytics pages from those records and its users (analytics-figures.mjs).
import { createHash } from 'node:crypto'
import * as figures from './analytics-figures.mjs'

const USAGE = '/__usage/'
const USERS = '/system/user/'
const NOTES = '/dailyNote/note/'
const LOGIN = '/pro/system/user/login'
// Requests that are not use of a feature: the analytics and monitor pages themselves, the event stream.
const NOT_USE = [/^\/pro\/ops\//, /^\/pro\/monitor\//, /^\/pro\/sse\//, /^\/pro\/dailyNote\/note\/usageOverview$/]
const ACTIONS = { GET: 'QUERY', POST: 'ADD', PUT: 'MODIFY', DELETE: 'REMOVE' }
// Query keys whose values never go into the usage record.
const SECRET_KEYS = /pass|token|secret|signature|policy|key/i

const sessionOf = (token) => (token ? createHash('sha256').update(String(token)).digest('hex').slice(0, 16) : '')

export function deviceOf(userAgent = '') {
  const ua = String(userAgent)
  const os = /Windows/.test(ua)
    ? 'Windows'
    : /Android/.test(ua)
      ? 'Android'
      : /iPhone|iPad|iOS/.test(ua)
        ? 'iOS'
        : /Mac OS X/.test(ua)
          ? 'macOS'
          : /Linux/.test(ua)
            ? 'Linux'
            : '未知'
  const browser = /Edg\//.test(ua)
    ? 'Edge'
    : /Firefox\//.test(ua)
      ? 'Firefox'
      : /Chrom(e|ium)\//.test(ua)
        ? 'Chrome'
        : /Safari\//.test(ua)
          ? 'Safari'
          : /AppleWebKit/.test(ua)
            ? 'WebKit'
            : '未知'
  const device = /Mobile|Android|iPhone/.test(ua) ? '移动设备' : '桌面设备'
  return { os, browser, device }
}

export function paramsText(query = {}) {
  const shown = Object.fromEntries(Object.entries(query).filter(([key]) => !SECRET_KEYS.test(key)))
  return Object.keys(shown).length ? JSON.stringify(shown).slice(0, 200) : ''
}

const moduleOf = (path) => String(path.split('/')[2] || '').toLowerCase()

// The use is kept for a little over a year (the longest window a page asks for is 12 months).
const KEEP_DAYS = 400
const PRUNE_EVERY = 1000

export default function register(service) {
  const now = () => service.clock.now()
  let written = 0
  const prune = () => {
    const cutoff = `${figures.addDays(service.clock.today(), -KEEP_DAYS)} 00:00:00`
    // read one by one: the use of a year is more than the service should hold at once
    const old = []
    for (const event of service.store.each(USAGE)) if (event.time < cutoff) old.push(event.id)
    for (const id of old) service.store.delete(USAGE, id)
  }

  // The use indexed for the figures is kept between requests: each use the service records is
  // added to it, and anything else that changed the records (a reset, a rollback, records seeded or
  // pruned) has it built afresh from them.
  let kept = null
  const usageLog = () => {
    const changes = service.store.changes(USAGE)
    if (kept?.changes !== changes) kept = { changes, log: figures.usageLog(service.store.all(USAGE)) }
    return kept.log
  }

  service.onAnswered(({ method, path, query, headers, status, user, token, data }) => {
    if (status >= 400 || NOT_USE.some((p) => p.test(path))) return
    const login = method === 'POST' && path === LOGIN
    const userId = login ? data?.id : user?.id
    if (!userId) return
    const current = kept?.changes === service.store.changes(USAGE)
    const stored = service.store.put(USAGE, {
      userId,
      time: service.clock.text(),
      platform: String(headers['x-platform'] || 'WEB').slice(0, 20),
      module: login ? 'system' : moduleOf(path),
      action: login ? 'LOGIN' : ACTIONS[method] || method,
      params: login ? '' : paramsText(query),
      ip: '127.0.0.1',
      province: '',
      ...deviceOf(headers['user-agent']),
      session: sessionOf(login ? data?.token : token),
    })
    if (current) {
      figures.addUse(kept.log, stored)
      kept.changes = service.store.changes(USAGE)
    }
    written += 1
    if (written % PRUNE_EVERY === 0) prune()
  })

  // The back office's own records (a family without an entity part) are the dashboard's to keep.
  service.records.define('/ops/', { pageCode: 'ops:dashboard' })
  const index = () => figures.usageIndex(service.store.all(USERS), usageLog(), now())
  const ops = (path, compute) =>
    service.route('GET', `/pro/ops/${path}`, ({ query }) => ({ data: compute(index(), query) }), {
      access: 'ops:dashboard:query',
    })
  const from = (ix, days) => figures.addDays(ix.today, -(Math.max(1, Number(days) || 30) - 1))

  ops('dashboard/summary', (ix) => figures.dashboardSummary(ix))
  ops('dashboard/trend', (ix, q) => figures.dashboardTrend(ix, q.dimension || 'day', q.days || 7))
  ops('dashboard/sessionDurationTrend', (ix, q) => figures.sessionDurationTrend(ix, q.days || 7))
  ops('growth/trend', (ix, q) =>
    figures
      .growthTrend(ix, q.days || 30)
      .map(({ date, newUsers, cumulativeUsers }) => ({ date, newUsers, cumulativeUsers })),
  )
  ops('growth/detail', (ix, q) => figures.growthTrend(ix, q.days || 30))
  ops('growth/channel', (ix) => figures.growthChannels(ix))
  ops('activity/dauTrend', (ix, q) => figures.dauTrend(ix, q.days || 7))
  ops('activity/mauTrend', (ix, q) => figures.mauTrend(ix, q.months || 6))
  ops('activity/dauMauRatioTrend', (ix, q) => figures.ratioTrend(ix, q.days || 7))
  ops('retention/funnel', (ix) => figures.retentionFunnel(ix))
  ops('retention/trend', (ix, q) => figures.retentionTrend(ix, q.days || 7))
  ops('retention/platformComparison', (ix, q) => figures.retentionByPlatform(ix, q.days || 30))
  ops('function/usageDistribution', (ix, q) =>
    q.date ? figures.moduleDistribution(ix, q.date, q.date) : figures.moduleDistribution(ix, from(ix, 30), ix.today),
  )
  ops('function/usageTrendComparison', (ix) => figures.moduleWeekComparison(ix))
  ops('function/retentionCorrelation', (ix, q) => figures.moduleRetention(ix, q.module || ''))
  ops('portrait/platformDistribution', (ix) => figures.platformDistribution(ix, from(ix, 30), ix.today))
  ops('portrait/activeHourHeatmap', (ix) => figures.activeHours(ix, from(ix, 30)))
  ops('portrait/activeHourHeatmapByWeekday', (ix) => figures.activeHoursByWeekday(ix, from(ix, 30)))
  ops('portrait/regionDistribution', (ix) => figures.regions(ix))
  ops('participation/durationDistribution', (ix) => figures.durationBuckets(ix))
  ops('participation/frequencyDistribution', (ix, q) => figures.frequencyBuckets(ix, q.month))
  ops('participation/topActiveUsers', (ix, q) => figures.topUsers(ix, q.month, q.limit))
  ops('user/loginRecords', (ix, q) => figures.loginRecords(ix, q.userId, q.limit))
  ops('user/functionUsage', (ix, q) => figures.functionUsage(ix, q.userId, q.limit))
  ops('user/moduleStatsByDate', (ix, q) => figures.moduleStatsByDate(ix, q.userId, q.startDate, q.endDate))
  ops('user/sessions', (ix, q) => figures.userSessions(ix, q.userId, q.limit))
  service.route(
    'GET',
    '/pro/ops/user/detail',
    ({ query }) => {
      const detail = figures.userDetail(index(), query.userId)
      return detail ? { data: detail } : { status: 400, message: '用户不存在' }
    },
    { access: 'ops:dashboard:query' },
  )
  service.route(
    'GET',
    '/pro/ops/export/dailyStats',
    ({ query }) => {
      const day = /^\d{4}-\d{2}-\d{2}$/
      if (!day.test(query.startDate || '') || !day.test(query.endDate || '') || query.startDate > query.endDate)
        return { status: 400, message: '日期范围不正确' }
      const csv = figures.dailyStatsCsv(index(), query.startDate, query.endDate)
      return {
        raw: {
          status: 200,
          headers: {
            'Content-Type': 'text/csv; charset=utf-8',
            'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(`daily-stats_${query.endDate}.csv`)}`,
          },
          body: `\uFEFF${csv}`,
        },
      }
    },
    { access: 'ops:dashboard:query' },
  )
  // Figures over every user's notes: only the operators who read the feature-usage page.
  service.route(
    'GET',
    '/pro/dailyNote/note/usageOverview',
    ({ query }) => {
      const day = /^\d{4}-\d{2}-\d{2}$/
      if (!day.test(query.start || '') || !day.test(query.end || '')) return { status: 400, message: '日期范围不正确' }
      return { data: figures.dailyNoteUsage(service.store.all(NOTES), query.start, query.end) }
    },
    { access: 'ops:moduleUsage:query' },
  )

  service.onDemo(() => seedDemoUsage(service))
}

// ---- demo ----

const DEMO_PROVINCES = ['广东', '北京', '上海', '浙江', '江苏', '四川', '湖北', '']
const DEMO_MODULES = ['personaltask', 'tasklog', 'habit', 'learning', 'review', 'dailynote', 'contentextraction']
const DEMO_AGENTS = [
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Orvela/4.1.8',
  'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0 Safari/537.36',
  'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148 Safari/604.1',
]

/** Forty days of use by a dozen accounts, so that every analytics page has something to show. */
function demoUsage(today) {
  const users = Array.from({ length: 12 }, (_, i) => ({
    id: `u_${100200 + i * 37}`,
    account: `ops_demo_${i + 1}`,
    name: `示例用户${i + 1}`,
    status: 'NORMAL',
    forceChangePasswordFlag: 'NO',
    createTime: `${figures.addDays(today, -40 + i * 3)} ${String(8 + (i % 10)).padStart(2, '0')}:15:00`,
  }))
  const events = []
  // A fixed walk instead of randomness: the same demo every start.
  let seed = 7
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648
  users.forEach((user, u) => {
    const platform = u % 3 === 0 ? 'WEB' : 'DESKTOP'
    const province = DEMO_PROVINCES[u % DEMO_PROVINCES.length]
    const device = deviceOf(DEMO_AGENTS[u % DEMO_AGENTS.length])
    for (let d = figures.addDays(user.createTime.slice(0, 10), 0); d <= today; d = figures.addDays(d, 1)) {
      if (next() > 0.35 + (u % 4) * 0.12) continue
      const hour = 7 + Math.floor(next() * 15)
      const session = `demo-${u}-${d}`
      const at = (minute) => `${d} ${String(hour).padStart(2, '0')}:${String(minute).padStart(2, '0')}:00`
      events.push({
        userId: user.id,
        time: at(0),
        platform,
        module: 'system',
        action: 'LOGIN',
        params: '',
        ip: `10.0.${u}.${d.slice(8)}`,
        province,
        ...device,
        session,
      })
      const uses = 1 + Math.floor(next() * 5)
      for (let k = 0; k < uses; k += 1) {
        const module = DEMO_MODULES[Math.floor(next() * DEMO_MODULES.length)]
        events.push({
          userId: user.id,
          time: at(Math.min(59, 2 + k * 9)),
          platform,
          module,
          action: ['QUERY', 'ADD', 'MODIFY'][k % 3],
          params: '{"pageNum":"1"}',
          ip: `10.0.${u}.${d.slice(8)}`,
          province,
          ...device,
          session,
        })
      }
    }
  })
  return { users, events }
}

function seedDemoUsage(service) {
  const { users, events } = demoUsage(service.clock.today())
  service.store.seed(USERS, users)
  service.store.seed(
    USAGE,
    events.map((e, i) => ({ id: `demo-usage-${i + 1}`, ...e })),
  )
}
