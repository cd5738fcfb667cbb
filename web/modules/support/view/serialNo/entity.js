import { column, defineEntity, field, textFilter, widgetFilter } from '@/core/components/crud/entity.js'
import ModuleReference from '@/modules/system/view/module/ModuleReference.js'

export const serialNoColumns = [
  column('name', '名称'),
  column('code', '编码'),
  column('prefix', '前缀'),
  column('dateFormat', '日期格式'),
  column('length', '长度'),
  column('connector', '连接符'),
  column('currentValue', '当前值'),
  column('resetStrategyName', '重置策略', { sortable: false }),
  column('orderNo', '排序'),
]
export const serialNoFilters = () => [
  widgetFilter('module', '模块', ModuleReference),
  textFilter('name', '名称'),
  textFilter('code', '编码'),
]

export default defineEntity({
  moduleCode: 'support',
  entityType: 'serialNo',
  title: '流水号',
  columns: serialNoColumns,
  filters: serialNoFilters(),
  operationWidth: 180,
  form: {
    fields: [
      field('module', '模块', ModuleReference, { required: true }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      field('prefix', '前缀'),
      field('dateFormat', '日期格式'),
      field('length', '长度', 'input', { required: true }),
      field('connector', '连接符'),
      field('currentValue', '当前值', 'input', { required: true }),
      field('resetStrategy', '重置策略', 'DictionarySelect', { code: 'SerialNoResetStrategy', required: true }),
      field('orderNo', '排序'),
      field('remark', '备注', 'textarea', { rows: 4 }),
    ],
  },
})
