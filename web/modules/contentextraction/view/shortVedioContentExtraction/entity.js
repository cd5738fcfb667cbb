import { column, dateTimeFilter, defineEntity, dictFilter, textFilter } from '@/core/components/crud/entity.js'

// The user's extractions, newest first, each viewed in its own dialog.
export default defineEntity({
  moduleCode: 'contentextraction',
  entityType: 'shortVedioContentExtraction',
  title: '提取记录',
  nameKey: 'inputContent',
  filterLabelWidth: '80px',
  columns: [
    // wide enough for a whole "YYYY-MM-DD HH:mm:ss"
    column('extractionTime', '提取时间', { width: 170 }),
    column('duration', '时长(秒)', { width: 110 }),
    column('finishFlagName', '处理完成', { width: 90, sortable: false }),
    column('successFlagName', '成功处理', { width: 90, sortable: false }),
    column('content', '内容', { minWidth: 300 }),
    column('message', '信息', { minWidth: 120 }),
  ],
  filters: [
    textFilter('inputContent', '输入内容'),
    dateTimeFilter('extractionTimeBeginForQuery', '提取时间', '开始'),
    dateTimeFilter('extractionTimeEndForQuery', '至', '结束'),
    dictFilter('finishFlag', '处理完成', 'YesOrNo'),
    dictFilter('successFlag', '成功处理', 'YesOrNo'),
  ],
  toolbar: ['refresh', 'batchRemove'],
  rowActions: [{ label: '查看', code: 'view', run: (row, { page }) => page.openView(row) }, 'remove'],
  moreActions: [],
  dialogs: [],
  operationWidth: 120,
  listHooks: {
    // Newest first instead of the kit's order number.
    beforeInit() {
      this.sortInfo.sort_field = 'id'
      this.sortInfo.sort_sortType = 'descending'
    },
  },
})
