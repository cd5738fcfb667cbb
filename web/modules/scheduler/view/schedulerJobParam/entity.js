import { defineEntity, field, ignoreParentFilter, parentFilter, textFilter } from '@/core/components/crud/entity.js'
import { ownerListHooks } from '../../rules/parentFilter.js'
import { paramColumns, paramFields } from '../jobParam/entity.js'
import SchedulerJobReference from '../schedulerJob/SchedulerJobReference.js'

export default defineEntity({
  moduleCode: 'scheduler',
  entityType: 'schedulerJobParam',
  title: '调度任务参数',
  nameKey: 'paramName',
  columns: paramColumns({ paramName: 120, paramValue: 120, orderNo: 120 }),
  filters: [
    textFilter('paramName', '参数名称'),
    textFilter('paramCode', '参数编码'),
    ignoreParentFilter(),
    parentFilter('schedulerJob'),
  ],
  parentField: 'schedulerJob',
  listHooks: ownerListHooks('schedulerJob'),
  operationWidth: 320,
  form: { fields: paramFields(field('schedulerJob', '调度任务', SchedulerJobReference, { required: true })) },
})
