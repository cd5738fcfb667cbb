import { column, defineEntity, dictFilter, field, textFilter } from '@/core/components/crud/entity.js'

/** "参数": the job's parameters, on their own list filtered to this job. */
export const openJobParams = {
  label: '参数',
  code: 'configParam',
  run: (row, { router }) => router.push({ path: '/scheduler/jobParam', query: { id: row.id } }),
}

export const jobColumns = [column('name', '名称'), column('jobClass', '任务类')]

export default defineEntity({
  moduleCode: 'scheduler',
  entityType: 'job',
  title: '任务',
  columns: [
    ...jobColumns,
    column('statusName', '状态', { sortable: false }),
    column('orderNo', '排序'),
    column('remark', '备注'),
  ],
  filters: [textFilter('name', '名称'), textFilter('jobClass', '任务类'), dictFilter('status', '状态', 'Status')],
  rowActions: [openJobParams, 'modify'],
  // "启用" and "停用" are real operations of the job object, served by the back end.
  moreActions: ['remove', 'enable', 'disable'],
  operationWidth: 320,
  form: {
    fields: [
      field('name', '名称', 'input', { required: true }),
      field('jobClass', '任务类', 'input', { required: true }),
      field('status', '状态', 'DictionaryRadioGroup', { code: 'Status', required: true }),
      field('orderNo', '排序'),
      field('remark', '备注', 'textarea', { rows: 4 }),
    ],
  },
})
