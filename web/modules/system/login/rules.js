// Rules of the sign-in, registration and password forms: plain functions, tested on their own.

/** One letter, then 3 to 19 letters, digits or "_" (4 to 20 characters). */
export const ACCOUNT_PATTERN = /^[a-zA-Z][a-zA-Z0-9_]{3,19}$/

export const ACCOUNT_RULE_MESSAGE = '账号需为4~20位字母、数字或下划线，且以字母开头'
export const PASSWORD_MISMATCH_REGISTER = '两次密码不一致'
export const PASSWORD_MISMATCH = '两次输入的新密码不一致'

export function isValidAccount(value) {
  return typeof value === 'string' && ACCOUNT_PATTERN.test(value)
}

/** The required-field message of a labelled field. */
export function requiredMessage(label) {
  return `【${label}】不能为空`
}

/** An Enter key that signs in: not while an input method is still composing a character. */
export function isSubmitEnter(event) {
  if (!event || event.key !== 'Enter') return false
  return !(event.isComposing || event.keyCode === 229)
}

/**
 * The registration request of the form's values: the account in lower case, or
 * `{error}` when the two passwords differ (then nothing is sent).
 */
export function registrationPayload(form) {
  if (form.password !== form.checkPassword) return { error: PASSWORD_MISMATCH_REGISTER }
  return {
    data: {
      account: String(form.account ?? '').toLowerCase(),
      name: form.name,
      password: form.password,
      checkPassword: form.checkPassword,
      email: form.email,
    },
  }
}

/** Strength bar of a zxcvbn score 0..4: fill percentage and colour kind; empty value: no fill. */
export function strengthBar(score, empty = false) {
  if (empty || score === null || score === undefined) return { percent: 0, kind: '' }
  const table = [
    { percent: 20, kind: 'danger' },
    { percent: 40, kind: 'danger' },
    { percent: 60, kind: 'warning' },
    { percent: 80, kind: 'success' },
    { percent: 100, kind: 'success' },
  ]
  return table[Math.max(0, Math.min(4, Math.trunc(score)))]
}

/** A WeChat sign-in poll answer: keep polling, sign in, or stop. */
export function qrPollOutcome(answer) {
  const record = answer?.data
  if (!record || typeof record !== 'object') return 'stop'
  if (record.id === undefined || record.id === null || record.id === '') return 'again'
  return 'signIn'
}

/** A binding poll answer: "bound", "expired" or "wait". */
export function bindPollOutcome(answer) {
  const status = answer?.data
  if (status === 'BOUND') return 'bound'
  if (status === 'EXPIRED') return 'expired'
  return 'wait'
}

/**
 * An edit of the account and nickname in the account dialog: `{warning}`, `{send}` straight away,
 * or `{confirm}` first when the account changes.
 */
export function accountEditDecision(edit, currentAccount) {
  const account = String(edit.account ?? '').trim()
  const name = String(edit.name ?? '').trim()
  if (account === '') return { warning: '请输入账号' }
  if (name === '') return { warning: '请输入昵称' }
  if (account === currentAccount) return { send: { account, name } }
  if (!isValidAccount(account)) return { warning: '账号为 4~20 位字母、数字或下划线，且以字母开头' }
  return { confirm: true, send: { account, name } }
}
