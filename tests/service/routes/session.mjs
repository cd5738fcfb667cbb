// Sign-in, registration, password retrieval and sign-out of the demo service.
import { randomUUID } from 'node:crypto'
import { DEMO_PASSWORD, demoUser, signInRecord } from '../data/demo-user.mjs'

const USERS = '/system/user/'
const OPEN = [
  '/pro/system/user/login',
  '/pro/system/user/register',
  '/pro/system/user/retrievePassword',
  '/pro/system/user/getAccoutByCode',
  '/pro/system/user/selfResetPassword',
]

function findByAccount(service, account) {
  const wanted = String(account ?? '').toLowerCase()
  return service.store.all(USERS).find((u) => String(u.account).toLowerCase() === wanted) || null
}

export default function register(service) {
  for (const p of OPEN) service.open(p)
  const resetCodes = new Map() // code -> account
  // Passwords are kept apart from the user records, so listing users never shows one.
  const passwords = new Map() // user id -> password
  service.onReset(() => {
    const demo = demoUser()
    service.store.seed(USERS, [demo])
    passwords.clear()
    passwords.set(demo.id, DEMO_PASSWORD)
    resetCodes.clear()
  })

  /** Signs the demo user (or another account) in without a page; answers the sign-in record. */
  service.signIn = (account = 'demo') => {
    const user = findByAccount(service, account)
    const token = randomUUID()
    service.sessions.set(token, user.id)
    return signInRecord(user, token)
  }

  service.route('POST', '/pro/system/user/login', ({ query, body }) => {
    const username = query.username ?? body?.username
    const password = query.password ?? body?.password
    const user = findByAccount(service, username)
    if (!user || passwords.get(user.id) !== password) return { status: 400, message: '用户名或密码错误' }
    if (user.status !== 'NORMAL') return { status: 400, message: '账号已停用或锁定' }
    const token = randomUUID()
    service.sessions.set(token, user.id)
    return { data: signInRecord(user, token), message: '登录成功' }
  })

  const logout = ({ token }) => {
    service.sessions.delete(token)
    return { message: '退出成功' }
  }
  service.route('GET', '/pro/system/user/logout', logout)
  service.route('POST', '/pro/system/user/logout', logout)

  service.route('POST', '/pro/system/user/register', ({ body }) => {
    const account = String(body?.account ?? '').toLowerCase()
    if (!/^[a-z][a-z0-9_]{3,19}$/.test(account)) return { status: 400, message: '账号格式不正确' }
    if (findByAccount(service, account)) return { status: 400, message: '账号已存在' }
    if (!body.password || body.password !== body.checkPassword) return { status: 400, message: '两次密码不一致' }
    const created = service.store.put(USERS, {
      account,
      name: body.name || account,
      email: body.email || '',
      status: 'NORMAL',
      forceChangePasswordFlag: 'NO',
    })
    passwords.set(created.id, body.password)
    return { message: '注册成功' }
  })

  service.route('POST', '/pro/system/user/retrievePassword', ({ query }) => {
    const user = service.store.all(USERS).find((u) => u.email === query.email)
    if (user) resetCodes.set(randomUUID(), user.account)
    return { message: '密码重置邮件已发送' }
  })
  /** The codes "mailed" so far, for tests of the reset page. */
  service.resetCodes = resetCodes

  service.route('GET', '/pro/system/user/getAccoutByCode', ({ query }) => {
    const account = resetCodes.get(query.code)
    return account ? { data: account } : { status: 400, message: '链接无效或已过期' }
  })

  service.route('PUT', '/pro/system/user/selfResetPassword', ({ query }) => {
    const account = resetCodes.get(query.code)
    const user = account && findByAccount(service, account)
    if (!user) return { status: 400, message: '链接无效或已过期' }
    passwords.set(user.id, query.password)
    resetCodes.delete(query.code)
    return { message: '密码已重置' }
  })

  service.route('PUT', '/pro/mconfig/userConfig/changePassword', ({ query, user }) => {
    const target = findByAccount(service, query.account)
    if (!target || target.id !== user.id) return { status: 403, message: '无权修改' }
    passwords.set(target.id, query.password)
    service.store.put(USERS, { ...target, forceChangePasswordFlag: 'NO' })
    return { message: '密码修改成功' }
  })
}
