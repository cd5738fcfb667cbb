// The figures and checks of the desktop cards, apart from their drawing.

const num = (v) => {
  const n = Number(v)
  return v === null || v === undefined || v === '' || !Number.isFinite(n) ? 0 : n
}
const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v)

/** Today's and this week's hours of the overview answer. */
export function focusFigures(data) {
  const d = isObject(data) ? data : {}
  return { today: num(d.todayDuration), week: num(d.weekDuration) }
}

/** A daily habit is done when a quit habit was not exceeded, or a build habit met its goal. */
export function isHabitDoneToday(habit, status) {
  if (habit?.habitDirection === 'NEGATIVE') return !status || !status.exceeded
  if (!status) return false
  return habit?.goalUnit ? status.goalCompleted === true : status.checked === true
}

/** Done and total of today's daily habits, with the bar's percent and the status text. */
export function habitProgress(data) {
  const habits = (Array.isArray(data?.habits) ? data.habits : []).filter(
    (h) => !h?.goalPeriod || h.goalPeriod === 'DAILY',
  )
  const statuses = isObject(data?.dateStatus) ? data.dateStatus : {}
  const total = habits.length
  const done = habits.filter((h) => isHabitDoneToday(h, statuses[h.id])).length
  let text = `还差 ${total - done} 个未完成`
  if (total > 0 && done === total) text = '🎉 今日全部完成'
  else if (done === 0) text = '今天还没开始记录'
  return { total, done, percent: total ? Math.round((done / total) * 100) : 0, text }
}

/** Today's review figures. */
export function reviewProgress(data) {
  const d = isObject(data) ? data : {}
  const total = num(d.todayTotal)
  return {
    total,
    done: num(d.todayCompleted),
    percent: num(d.progress),
    text: d.allCompleted === true ? '🎉 全部完成' : `还剩 ${num(d.todayRemaining)} 项待复习`,
  }
}

/** Query of the notice card: every parameter's code with its value. */
export function paramsToQuery(list) {
  const query = {}
  for (const p of Array.isArray(list) ? list : []) if (p && p.code) query[p.code] = p.value
  return query
}

/** The links stored in the favourites' "item" parameter, or null when that is not valid JSON. */
export function readFavoriteLinks(list) {
  const param = (Array.isArray(list) ? list : []).find((p) => p?.code === 'item')
  if (!param || param.value === undefined || param.value === null || param.value === '') return []
  try {
    const links = JSON.parse(param.value)
    return Array.isArray(links) ? links : null
  } catch {
    return null
  }
}

export const FAVORITE_INCOMPLETE = '存在名称或地址为空的数据'

/**
 * The parameter list after the favourites dialog: refused (an error text) when a row lacks a name
 * or an address, else the named rows written as JSON into "item".
 */
export function saveFavoriteLinks(params, rows) {
  if (rows.some((r) => !String(r.name ?? '').trim() || !String(r.url ?? '').trim()))
    return { error: FAVORITE_INCOMPLETE }
  const value = JSON.stringify(rows.filter((r) => String(r.name ?? '').trim()))
  const list = Array.isArray(params) ? params.map((p) => ({ ...p })) : []
  const item = list.find((p) => p.code === 'item')
  if (item) item.value = value
  else list.push({ name: '收藏项', code: 'item', value })
  return { list }
}

/** Only http and https addresses open. */
export function safeLinkUrl(url) {
  try {
    const parsed = new URL(String(url ?? ''))
    return parsed.protocol === 'http:' || parsed.protocol === 'https:' ? parsed.href : ''
  } catch {
    return ''
  }
}

const IMAGE_EXTENSIONS = ['png', 'jpg', 'jpeg', 'webp', 'gif']

/** File name of a saved contact QR image, from the extension of the address path. */
export function qrcodeFileName(url) {
  let pathname = ''
  try {
    pathname = new URL(String(url ?? ''), 'http://localhost').pathname
  } catch {
    pathname = ''
  }
  const ext = (/\.([^./]+)$/.exec(pathname)?.[1] || '').toLowerCase()
  return `wechat-contact-qrcode.${IMAGE_EXTENSIONS.includes(ext) ? ext : 'png'}`
}

/** The contact card's QR address and id: global parameters win over the card's own. */
export function resolveContactParams(own, catalog, failed) {
  const local = Object.fromEntries((Array.isArray(own) ? own : []).filter((p) => p?.code).map((p) => [p.code, p.value]))
  const pick = { qrcodeUrl: local.qrcodeUrl || '', wxId: local.wxId || '' }
  if (failed) return { ...pick, state: 'error' }
  const entry = (Array.isArray(catalog) ? catalog : []).find(
    (e) =>
      String(e?.code ?? '')
        .trim()
        .toLowerCase()
        .replace(/portlet$/, '') === 'wechatgroup',
  )
  if (!entry) return { ...pick, state: 'missing' }
  for (const p of Array.isArray(entry.paramList) ? entry.paramList : []) {
    if ((p?.code === 'qrcodeUrl' || p?.code === 'wxId') && p.value) pick[p.code] = p.value
  }
  return { ...pick, state: 'ok' }
}

/** The address as the source note shows it: cut after 45 characters when longer than 48. */
export function shortAddress(url) {
  if (!url) return '未配置'
  return url.length > 48 ? `${url.slice(0, 45)}…` : url
}
