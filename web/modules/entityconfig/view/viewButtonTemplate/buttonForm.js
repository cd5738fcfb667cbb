// The form of a view button and of its template: the script is a text, never run here.
import { field } from '@/core/components/crud/entity.js'
import { firstButtonProblem } from '../../rules/fieldForms.js'
import { yesNo } from '../fieldForm.js'
import { showToast } from '@/core/request/toast.js'

export const buttonFields = () => [
  field('buttonType', '按钮类型', 'DictionarySelect', { code: 'ViewButtonType', required: true }),
  field('name', '名称', 'input', { required: true }),
  field('code', '编码', 'input', { required: true }),
  field('content', '内容', 'textarea', { rows: 4, props: { spellcheck: false } }),
  field('icon', '图标', 'IconPicker'),
  yesNo('confirmFlag', '是否需确认'),
  field('confirmMessage', '确认信息', 'input', { visible: (record) => record.confirmFlag === 'YES' }),
  yesNo('permissionFlag', '是否控制权限'),
  field('permissionCode', '权限编码', 'input', { visible: (record) => record.permissionFlag === 'YES' }),
  yesNo('moreFlag', '是否用于更多'),
  field('orderNo', '排序'),
]

export function validateButton() {
  const problem = firstButtonProblem(this.entityData)
  if (problem) showToast('warning', problem)
  return !problem
}
