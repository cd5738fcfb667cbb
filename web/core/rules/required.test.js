// A name of blanks is no name: every required field of every form refuses a text of blanks only
// with the form's own required text, as it refuses an empty one.
import fs from 'node:fs'
import path from 'node:path'
import { describe, expect, it } from 'vitest'
import { isBlank, requiredRule } from './required.js'
import { buildRules, visibleFields } from '@/core/components/crud/entity.js'
import { buildTaskRules } from '@/modules/personaltask/rules/taskForm.js'
import { LOG_RULES } from '@/modules/tasklog/view/taskLog/logForm.js'
import { useValidator } from '@/modules/system/login/form/useValidator.js'
import { useNewPasswordForm } from '@/modules/system/login/newPasswordForm.js'

const BLANKS = [
  ['spaces', '   '],
  ['full-width spaces', '\u3000\u3000'],
  ['tabs', '\t\t'],
  ['a mix with a line break', ' \u3000\t\n'],
  ['nothing', ''],
]
const FILLED = ['名称', ' 前后有空格 ', '0']

/** The message a rule list gives a value ('' when it passes), as the form library asks it. */
function verdict(rules, value) {
  for (const rule of [].concat(rules)) {
    if (typeof rule.validator !== 'function') continue
    let message = ''
    rule.validator(rule, value, (error) => {
      if (error) message = error.message
    })
    if (message) return message
  }
  return ''
}

describe('the required rule', () => {
  it.each(BLANKS)('refuses %s with the field’s required text', (_, value) => {
    expect(verdict([requiredRule('名称')], value)).toBe('【名称】不能为空')
    expect(verdict([requiredRule(null, { message: '请输入名称' })], value)).toBe('请输入名称')
  })

  it.each(FILLED)('takes "%s"', (value) => {
    expect(verdict([requiredRule('名称')], value)).toBe('')
  })

  it('takes chosen values of other kinds and refuses an empty choice', () => {
    expect([0, 5, false, ['a']].map(isBlank)).toEqual([false, false, false, false])
    expect([null, undefined, []].map(isBlank)).toEqual([true, true, true])
  })

  it('marks the field required and checks on blur unless told', () => {
    expect(requiredRule('名称')).toMatchObject({ required: true, message: '【名称】不能为空', trigger: 'blur' })
    expect(requiredRule('名称', { trigger: 'change' }).trigger).toBe('change')
    expect('trigger' in requiredRule('名称', { trigger: null })).toBe(false)
  })
})

// Every entity descriptor of the generated pages, with the required fields of each of its forms.
const descriptors = import.meta.glob('/modules/**/entity.js', { eager: true, import: 'default' })
const formsOf = (entity) =>
  Object.entries(entity?.forms ?? {}).filter(([mode]) => mode !== 'view' && Array.isArray(entity.forms[mode].fields))

describe('every generated form', () => {
  const cases = []
  for (const [file, entity] of Object.entries(descriptors)) {
    for (const [mode, form] of formsOf(entity)) {
      const record = Object.fromEntries(form.fields.map((f) => [f.prop, 'x']))
      for (const f of visibleFields(form.fields, record)) {
        if (f.required) cases.push([`${file} ${mode} ${f.prop}`, buildRules([f])[f.prop], f])
      }
    }
  }

  it('has required fields to check', () => {
    expect(cases.length).toBeGreaterThan(40)
  })

  it.each(cases)('%s refuses blanks', (_, rules, f) => {
    const message = `【${typeof f.required === 'string' ? f.required : f.label}】不能为空`
    for (const [, value] of BLANKS) expect(verdict(rules, value)).toBe(message)
    expect(verdict(rules, '有内容')).toBe('')
  })
})

describe('every hand-written form', () => {
  const task = buildTaskRules({ recurringFlag: 'YES', recurrenceRule: 'FREQ=MONTHLY;BYDAY=1MO' })
  const validator = useValidator()
  const password = useNewPasswordForm(async () => {})
  const table = [
    ['task form: 名称', task.name, '【名称】不能为空'],
    ['task form: 状态', task.status, '【状态】不能为空'],
    ['task form: 重复规则', task.recurrenceRule, '【重复规则】不能为空'],
    ['time-log form: 开始时间', LOG_RULES.startTime, '【开始时间】不能为空'],
    ['sign-in and registration: a required field', [validator.required('【账号】不能为空')], '【账号】不能为空'],
    ['new password', password.rules.password, '【新密码】不能为空'],
  ]
  it.each(table)('%s refuses blanks', (_, rules, message) => {
    for (const [, value] of BLANKS) expect(verdict(rules, value)).toBe(message)
  })

  // A rule written by hand beside the shared one would let blanks through again: every form's
  // required field is made by requiredRule (designed form rules are stored data, drawn apart).
  it('no form writes a required rule of its own', () => {
    const root = path.resolve(__dirname, '../..')
    const found = []
    const HELPER = path.join(root, 'core/rules/required.js')
    const walk = (dir) => {
      for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
        const full = path.join(dir, entry.name)
        if (entry.isDirectory()) walk(full)
        else if (/\.(js|vue)$/.test(entry.name) && !/\.test\.js$/.test(entry.name) && full !== HELPER) {
          const text = fs.readFileSync(full, 'utf8')
          if (/required:\s*true\s*,\s*message/.test(text)) found.push(path.relative(root, full))
        }
      }
    }
    for (const dir of ['core', 'modules', 'layout']) walk(path.join(root, dir))
    expect(found.sort()).toEqual(DESIGNED_RULE_FILES)
  })
})

// Designed form rules are plain data the form library draws (no functions survive them).
const DESIGNED_RULE_FILES = ['modules/entityconfig/rules/designer.js', 'modules/system/view/organization/modifyForm.js']
