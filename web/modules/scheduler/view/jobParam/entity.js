import {
  column,
  defineEntity,
  field,
  ignoreParentFilter,
  parentFilter,
  textFilter,
} from '@/core/components/crud/entity.js'
import { ownerListHooks } from '../../rules/parentFilter.js'
import JobReference from '../job/JobReference.js'

export const paramColumns = (widths = {}) => [
  column('paramName', '参数名称', { width: widths.paramName }),
  column('paramCode', '参数编码'),
  column('paramValue', '参数值', { width: widths.paramValue }),
  column('orderNo', '排序', { width: widths.orderNo }),
]

export const paramFields = (owner) => [
  owner,
  field('paramName', '参数名称', 'input', { required: true }),
  field('paramCode', '参数编码', 'input', { required: true }),
  field('paramValue', '参数值'),
  field('orderNo', '排序'),
]

export default defineEntity({
  moduleCode: 'scheduler',
  entityType: 'jobParam',
  title: '任务参数',
  nameKey: 'paramName',
  columns: paramColumns(),
  filters: [
    textFilter('paramName', '参数名称'),
    textFilter('paramCode', '参数编码'),
    ignoreParentFilter(),
    parentFilter('job'),
  ],
  parentField: 'job',
  listHooks: ownerListHooks('job'),
  form: { fields: paramFields(field('job', '任务', JobReference, { required: true })) },
})
