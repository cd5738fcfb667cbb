import { describe, expect, it } from 'vitest'
import {
  accountEditDecision,
  bindPollOutcome,
  isSubmitEnter,
  isValidAccount,
  qrPollOutcome,
  registrationPayload,
  requiredMessage,
  strengthBar,
} from './rules.js'
import { passwordScore } from './strength.js'

describe('account rule', () => {
  it.each([
    ['aB_1', true],
    ['demo', true],
    ['a'.repeat(20), true],
    ['a'.repeat(21), false],
    ['abc', false],
    ['1abc', false],
    ['_abc', false],
    ['ab c', false],
    ['abc-d', false],
    ['', false],
  ])('%s -> %s', (value, ok) => {
    expect(isValidAccount(value)).toBe(ok)
  })
})

describe('registration', () => {
  const base = { account: 'aB_1', name: 'n', password: 'p1', checkPassword: 'p1', email: 'e@x.cn' }
  it('sends the account in lower case with the five fields', () => {
    expect(registrationPayload(base)).toEqual({ data: { ...base, account: 'ab_1' } })
  })
  it('refuses differing passwords', () => {
    expect(registrationPayload({ ...base, checkPassword: 'p2' })).toEqual({ error: '两次密码不一致' })
  })
})

describe('Enter signs in unless an input method composes', () => {
  it.each([
    [{ key: 'Enter' }, true],
    [{ key: 'Enter', isComposing: true }, false],
    [{ key: 'Enter', keyCode: 229 }, false],
    [{ key: 'a' }, false],
    [null, false],
  ])('%o -> %s', (event, ok) => {
    expect(isSubmitEnter(event)).toBe(ok)
  })
})

describe('password strength', () => {
  it.each([
    [0, { percent: 20, kind: 'danger' }],
    [1, { percent: 40, kind: 'danger' }],
    [2, { percent: 60, kind: 'warning' }],
    [3, { percent: 80, kind: 'success' }],
    [4, { percent: 100, kind: 'success' }],
    [null, { percent: 0, kind: '' }],
  ])('score %s fills the bar', (score, bar) => {
    expect(strengthBar(score)).toEqual(bar)
  })

  it('an empty password scores nothing, a common one low, a long random one high', () => {
    expect(passwordScore('')).toBeNull()
    expect(passwordScore('password')).toBe(0)
    expect(passwordScore('Tq8#zW!p2Lm$Vx9r')).toBe(4)
  })
})

describe('poll answers', () => {
  it.each([
    [{ data: { token: 't' } }, 'again'],
    [{ data: { id: '' } }, 'again'],
    [{ data: { id: 'u1' } }, 'signIn'],
    [{ data: null }, 'stop'],
    [{}, 'stop'],
    [undefined, 'stop'],
  ])('sign-in %o -> %s', (answer, outcome) => {
    expect(qrPollOutcome(answer)).toBe(outcome)
  })

  it.each([
    [{ data: 'BOUND' }, 'bound'],
    [{ data: 'EXPIRED' }, 'expired'],
    [{ data: 'WAITING' }, 'wait'],
    [{ data: null }, 'wait'],
  ])('binding %o -> %s', (answer, outcome) => {
    expect(bindPollOutcome(answer)).toBe(outcome)
  })
})

describe('account dialog edits', () => {
  it.each([
    [{ account: ' ', name: 'n' }, 'demo', { warning: '请输入账号' }],
    [{ account: 'demo', name: '  ' }, 'demo', { warning: '请输入昵称' }],
    [{ account: 'demo', name: ' 新昵称 ' }, 'demo', { send: { account: 'demo', name: '新昵称' } }],
    [{ account: '  demo  ', name: 'n' }, 'demo', { send: { account: 'demo', name: 'n' } }],
    [{ account: '9lives', name: 'n' }, 'demo', { warning: '账号为 4~20 位字母、数字或下划线，且以字母开头' }],
    [{ account: ' renamed ', name: 'n' }, 'demo', { confirm: true, send: { account: 'renamed', name: 'n' } }],
  ])('%o over %s', (edit, current, decision) => {
    expect(accountEditDecision(edit, current)).toEqual(decision)
  })
})

it('required messages name the field', () => {
  expect(requiredMessage('邮箱')).toBe('【邮箱】不能为空')
})
