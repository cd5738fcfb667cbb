// WeChat QR sign-in and binding, the account security record, renaming the account once and the
// nickname. Tests drive the phone's side: `confirmQr` stands for a scan and confirmation of a
// sign-in code, `confirmBind` for a scan of a binding code.
import { randomBytes, randomUUID } from 'node:crypto'
import { webRequire } from '../../lib/web-modules.mjs'
import { signInRecord } from '../data/demo-user.mjs'

const QRCode = webRequire('qrcode')

const WECHAT_APP_ID = 'orvela'
const USERS = '/system/user/'
const ACCOUNT_PATTERN = /^[a-z][a-z0-9_]{3,19}$/i
// How long one sign-in poll waits for a confirmation before answering "nobody yet".
const LONG_POLL_MS = 400

async function qrImage(text) {
  const url = await QRCode.toDataURL(text, { margin: 1, width: 220 })
  return url.slice(url.indexOf(',') + 1)
}

export default function register(service) {
  service.open(`/pro/wx/wxUser/${WECHAT_APP_ID}/getMpQrCode`)
  service.open('/pro/wx/wxUser/loginByWechat')

  const qrSessions = new Map() // session id -> {userId, waiters}
  const bindTickets = new Map() // ticket -> {userId, status}
  const security = new Map() // user id -> flags
  service.onReset(() => {
    qrSessions.clear()
    bindTickets.clear()
    security.clear()
  })

  const flagsOf = (userId) => {
    if (!security.has(userId))
      security.set(userId, { bindWechatFlag: 'NO', passwordSetFlag: 'YES', accountModifiedFlag: 'NO' })
    return security.get(userId)
  }
  const findByAccount = (account) =>
    service.store.all(USERS).find((u) => String(u.account).toLowerCase() === String(account).toLowerCase()) || null

  /** The QR sign-in sessions the page opened, oldest first. */
  service.qrSessionIds = () => [...qrSessions.keys()]
  /** A phone confirms the sign-in code of a session (default: the newest) for an account. */
  service.confirmQr = (sessionId = [...qrSessions.keys()].pop(), account = 'demo') => {
    const entry = qrSessions.get(sessionId)
    const user = findByAccount(account)
    if (!entry || !user) return false
    entry.userId = user.id
    for (const wake of entry.waiters.splice(0)) wake()
    return true
  }
  /** A phone scans the newest binding code (or a given ticket). */
  service.confirmBind = (ticket = [...bindTickets.keys()].pop()) => {
    const entry = bindTickets.get(ticket)
    if (!entry) return false
    entry.status = 'BOUND'
    flagsOf(entry.userId).bindWechatFlag = 'YES'
    return true
  }
  /** The next sign-in of an account must choose a new password. */
  service.requirePasswordChange = (account = 'demo') => {
    const user = findByAccount(account)
    service.store.put(USERS, { ...user, forceChangePasswordFlag: 'YES' })
  }
  /** Sets flags of the account security record (for example a WeChat-only account without password). */
  service.setAccountSecurity = (account, flags) => Object.assign(flagsOf(findByAccount(account).id), flags)

  service.route('GET', '/pro/wx/wxUser/:appId/getMpQrCode', async ({ query }) => {
    if (!query.uuid) return { status: 400, message: '缺少会话标识' }
    qrSessions.set(String(query.uuid), { userId: null, waiters: [] })
    return { data: await qrImage(`orvela-login:${query.uuid}`) }
  })

  service.route('GET', '/pro/wx/wxUser/loginByWechat', async ({ query }) => {
    const entry = qrSessions.get(String(query.uuid ?? ''))
    if (!entry) return { data: null }
    if (!entry.userId) {
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, LONG_POLL_MS)
        entry.waiters.push(() => {
          clearTimeout(timer)
          resolve()
        })
      })
    }
    if (!entry.userId) return { data: {} }
    qrSessions.delete(String(query.uuid))
    const user = service.store.get(USERS, entry.userId)
    const token = randomUUID()
    service.sessions.set(token, user.id)
    return { data: signInRecord(user, token, service.permissions.accessOf(user)), message: '登录成功' }
  })

  service.route('GET', '/pro/mconfig/userConfig/getAccountSecurity', ({ user }) => ({
    data: { account: user.account, name: user.name, ...flagsOf(user.id) },
  }))

  service.route('PUT', '/pro/mconfig/userConfig/modifyAccount', ({ user, token, body }) => {
    const account = String(body?.account ?? '').trim()
    const name = String(body?.name ?? '').trim()
    if (!name) return { status: 400, message: '昵称不能为空' }
    const flags = flagsOf(user.id)
    if (account === user.account) {
      service.store.put(USERS, { ...user, name })
      return { data: '', message: '保存成功' }
    }
    if (flags.accountModifiedFlag === 'YES') return { status: 400, message: '账号仅可修改一次' }
    if (!ACCOUNT_PATTERN.test(account)) return { status: 400, message: '账号格式不正确' }
    if (findByAccount(account)) return { status: 400, message: '账号已存在' }
    service.store.put(USERS, { ...user, account: account.toLowerCase(), name })
    flags.accountModifiedFlag = 'YES'
    // The old session ends; the answer carries the new one.
    service.sessions.delete(token)
    const next = randomUUID()
    service.sessions.set(next, user.id)
    return { data: next, message: '修改成功' }
  })

  service.route('GET', '/pro/wx/wxUser/:appId/getBindMpQrCode', async ({ user }) => {
    const ticket = randomBytes(12).toString('hex')
    bindTickets.set(ticket, { userId: user.id, status: 'WAITING' })
    return { data: { ticket, qrCode: await qrImage(`orvela-bind:${ticket}`) } }
  })

  service.route('GET', '/pro/wx/wxUser/:appId/getBindStatus', ({ query, user }) => {
    const entry = bindTickets.get(String(query.ticket ?? ''))
    if (!entry || entry.userId !== user.id) return { data: 'EXPIRED' }
    return { data: entry.status }
  })

  service.route('POST', '/pro/wx/wxUser/:appId/unbindWechat', ({ user }) => {
    flagsOf(user.id).bindWechatFlag = 'NO'
    return { message: '解绑成功' }
  })
}
