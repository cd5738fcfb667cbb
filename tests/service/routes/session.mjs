// Sign-in, registration, password retrieval and sign-out of the demo service.
import { randomBytes, randomUUID, scryptSync, timingSafeEqual } from 'node:crypto'
import { DEMO_PASSWORD, demoUser, signInRecord } from '../data/demo-user.mjs'

// Passwords are kept apart from the user records (listing users never shows one), as salted
// scrypt hashes, in a family of their own so that they persist with the data file. The demo
// account's password is its setting until someone changes it.
const CREDENTIALS = '/__credentials/'

function hashPassword(password, salt = randomBytes(16).toString('hex')) {
  return { salt, hash: scryptSync(String(password), salt, 32).toString('hex') }
}

function passwordMatches(store, user, password) {
  const stored = store.get(CREDENTIALS, user.id)
  if (!stored) return user.id === demoUser().id && password === DEMO_PASSWORD
  const given = Buffer.from(hashPassword(password ?? '', stored.salt).hash, 'hex')
  return timingSafeEqual(given, Buffer.from(stored.hash, 'hex'))
}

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
  const setPassword = (userId, password) => service.store.put(CREDENTIALS, { id: userId, ...hashPassword(password) })
  service.onReset(() => {
    service.store.seed(USERS, [demoUser()])
    // The demo account administers the system (the administration menus and their codes).
    service.permissions.grantAdministrator(demoUser().id)
    resetCodes.clear()
  })

  /** Signs the demo user (or another account) in without a page; answers the sign-in record. */
  service.signIn = (account = 'demo') => {
    const user = findByAccount(service, account)
    const token = randomUUID()
    service.sessions.set(token, user.id)
    return signInRecord(user, token, service.permissions.accessOf(user))
  }

  service.route('POST', '/pro/system/user/login', ({ query, body }) => {
    const username = query.username ?? body?.username
    const password = query.password ?? body?.password
    const user = findByAccount(service, username)
    if (!user || !passwordMatches(service.store, user, password)) return { status: 400, message: '用户名或密码错误' }
    if (user.status !== 'NORMAL') return { status: 400, message: '账号已停用或锁定' }
    const token = randomUUID()
    service.sessions.set(token, user.id)
    return { data: signInRecord(user, token, service.permissions.accessOf(user)), message: '登录成功' }
  })

  const logout = ({ token }) => {
    service.sessions.delete(token)
    return { message: '退出成功' }
  }
  service.route('GET', '/pro/system/user/logout', logout, { access: 'everyone' })
  service.route('POST', '/pro/system/user/logout', logout, { access: 'everyone' })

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
    setPassword(created.id, body.password)
    // A new account is guided through the first-run wizard on its first sign-in.
    service.setOnboarding({ guide: true, completed: false }, created.id)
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
    setPassword(user.id, query.password)
    resetCodes.delete(query.code)
    return { message: '密码已重置' }
  })

  service.route('PUT', '/pro/mconfig/userConfig/changePassword', ({ query, user }) => {
    const target = findByAccount(service, query.account)
    if (!target || target.id !== user.id) return { status: 403, message: '无权修改' }
    setPassword(target.id, query.password)
    service.store.put(USERS, { ...target, forceChangePasswordFlag: 'NO' })
    return { message: '密码修改成功' }
  })
}
