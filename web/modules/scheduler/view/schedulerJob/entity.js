import { VideoPause, VideoPlay } from '@element-plus/icons-vue'
import { column, defineEntity, dictFilter, field, textFilter } from '@/core/components/crud/entity.js'
import { SCHEDULER_JOB_ACTIONS, runJobAction } from '../../rules/jobActions.js'
import JobReference from '../job/JobReference.js'

/** The value the cron editor starts from in a new scheduled job. */
export const DEFAULT_CRON = '* * * ? * *'

const openParams = {
  label: '参数',
  code: 'configParam',
  run: (row, { router }) => router.push({ path: '/scheduler/schedulerJobParam', query: { id: row.id } }),
}

const rowAction = (name) => ({
  label: SCHEDULER_JOB_ACTIONS[name].label,
  code: name,
  run: (row, { list }) => runJobAction(name, { api: list.api, row, reload: () => list.refresh() }),
})

/** The buttons above the table beyond the standard ones. */
export const pageActions = ['pauseAll', 'resumeAll'].map((name) => ({
  name,
  label: SCHEDULER_JOB_ACTIONS[name].label,
  code: name,
  icon: name === 'pauseAll' ? VideoPause : VideoPlay,
  run: (list) => runJobAction(name, { api: list.api, reload: () => list.refresh() }),
}))

export default defineEntity({
  moduleCode: 'scheduler',
  entityType: 'schedulerJob',
  title: '调度任务',
  columns: [
    column('name', '名称'),
    column('jobName', '任务', { sortable: false }),
    column('cronExpression', '调度触发'),
    column('statusName', '状态', { sortable: false }),
    column('orderNo', '排序'),
    column('remark', '备注'),
    // what "执行" leaves behind; offered by the column chooser
    column('lastExecuteTime', '上次执行', { show: false, width: 170 }),
  ],
  filters: [textFilter('name', '名称'), dictFilter('status', '状态', 'JobStatus')],
  toolbar: ['refresh', 'add', 'batchRemove', 'addByCopy', ...pageActions],
  rowActions: [openParams, 'modify'],
  moreActions: ['remove', rowAction('pause'), rowAction('resume'), rowAction('execute')],
  operationWidth: 320,
  dialogHooks: {
    add: {
      afterInit() {
        if (this.entityData.cronExpression == null) this.entityData.cronExpression = DEFAULT_CRON
      },
    },
  },
  form: {
    fields: [
      field('job', '任务', JobReference, { required: true }),
      field('name', '名称', 'input', { required: true }),
      field('cronExpression', '调度触发', 'CronExpression', { required: true }),
      field('status', '状态', 'DictionaryRadioGroup', { code: 'JobStatus', required: true }),
      field('orderNo', '排序'),
      field('remark', '备注', 'textarea', { rows: 4 }),
    ],
  },
})
