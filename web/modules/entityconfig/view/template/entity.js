// The sample entity: one field of every kind, as generated pages show them. Its time fields hold
// times of day to the second, the minute and the hour.
import { column, defineEntity, field, textFilter } from '@/core/components/crud/entity.js'
import { dateFormatter } from '@/core/utils/date.js'

export const TIME_OF_DAY_FORMATS = Object.freeze({ time1: 'HH:mm:ss', time2: 'HH:mm', time3: 'HH' })

export default defineEntity({
  moduleCode: 'entityconfig',
  entityType: 'template',
  title: '示例实体',
  columns: [
    column('name', '名称'),
    column('content', '描述'),
    column('organizaitonName', '组织机构', { sortable: false }),
    column('time1', '时分秒'),
    column('time2', '时分'),
    column('time3', '时'),
    column('date1', '年月日'),
    column('day2', '年月日时分'),
    column('day3', '年月日时分秒'),
  ],
  filters: [textFilter('name', '名称')],
  form: {
    fields: [
      field('name', '名称'),
      field('content', '描述', 'textarea', { rows: 4 }),
      field('organizaiton', '组织机构', 'OrganizationSingleSelect'),
      field('time1', '时分秒', 'time', { valueFormat: TIME_OF_DAY_FORMATS.time1 }),
      field('time2', '时分', 'time', { valueFormat: TIME_OF_DAY_FORMATS.time2 }),
      field('time3', '时', 'time', { valueFormat: TIME_OF_DAY_FORMATS.time3 }),
      field('date1', '年月日', 'date', { valueFormat: dateFormatter.getDatetimeFormat('DAY') }),
      field('day2', '年月日时分', 'datetime', { valueFormat: dateFormatter.getDatetimeFormat('MINITE') }),
      field('day3', '年月日时分秒', 'datetime', { valueFormat: dateFormatter.getDatetimeFormat('SECOND') }),
    ],
  },
})
