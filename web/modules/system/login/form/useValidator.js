// Validation rules for schema forms, in the form library's rule format.
import { t } from '@/core/i18n'
import { requiredRule } from '@/core/rules/required.js'

export function useValidator() {
  const required = (message) => requiredRule(null, { message: message || t('common.required'), trigger: null })

  const lengthRange = ({ min, max, message }) => ({
    validator: (_rule, value, callback) => {
      const length = String(value ?? '').length
      if (length < min || length > max) callback(new Error(message))
      else callback()
    },
  })

  const notSpace = (message) => ({
    validator: (_rule, value, callback) => {
      if (String(value ?? '').includes(' ')) callback(new Error(message))
      else callback()
    },
  })

  const notSpecialCharacters = (message) => ({
    validator: (_rule, value, callback) => {
      if (/[`~!@#$%^&*()_+<>?:"{},./;'[\]]/.test(String(value ?? ''))) callback(new Error(message))
      else callback()
    },
  })

  const isEqual = (first, second, message) => ({
    validator: (_rule, _value, callback) => {
      if (first !== second) callback(new Error(message))
      else callback()
    },
  })

  return { required, lengthRange, notSpace, notSpecialCharacters, isEqual }
}
