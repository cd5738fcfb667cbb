// Notice administration: the list (newest first, pinned ones ahead as the service orders them),
// the full-screen add and modify forms with the Markdown body and the attachments of the id the
// add form's `init` assigned, and the read-only view with the readings and the attachment list.
import { column, dateFilter, defineEntity, field, parentFilter, textFilter } from '@/core/components/crud/entity.js'
import { MarkdownPreview } from '@/core/components/index.js'
import { getFormatMethod } from '@/core/helpers/tableColumnFormatter.js'

// "置顶" and "取消置顶" are sent at once (no question) and reload the list when they went through.
const pinAction = (code, label) => ({
  label,
  code,
  run: async (row, { list }) => {
    try {
      await list.api[code](row.id)
    } catch {
      return // the HTTP client has shown why; the rows stay
    }
    await list.refresh()
  },
})

const attachmentsOf = (record) => ({ entityId: record.id ?? '', moduleCode: 'support', entityType: 'notice' })

const flags = [
  field('status', '状态', 'DictionaryRadioGroup', { code: 'Status', required: true }),
  field('importantFlag', '是否重要', 'DictionaryRadioGroup', { code: 'YesOrNo', required: true }),
  field('topFlag', '是否置顶', 'DictionaryRadioGroup', { code: 'YesOrNo', required: true }),
  field('commentFlag', '允许评论', 'DictionaryRadioGroup', { code: 'YesOrNo', required: true }),
]
const editFields = [
  field('title', '标题', 'input', { required: true }),
  field('content', '内容', 'Editor', { required: true, props: { height: '420px', style: 'width: 100%' } }),
  field('publishScope', '发布范围', 'OrganizationMultipleSelect'),
  ...flags,
  field('attachments', '附件', 'AttachmentManagerAndUploader', { model: false, props: attachmentsOf }),
]
const viewFields = [
  field('title', '标题'),
  // the body is shown through the sanitising preview only
  field('content', '内容', MarkdownPreview, {
    model: false,
    props: (record) => ({ text: record.content ?? '', showToc: false, showBorder: true }),
  }),
  field('publishScope', '发布范围', 'OrganizationMultipleSelect'),
  ...flags,
  field('readCount', '阅读次数'),
  field('publisher', '发布人'),
  field('publishTime', '发布时间'),
  field('attachments', '附件列表', 'AttachmentViewer', {
    model: false,
    props: (record) => ({ entityId: record.id ?? '' }),
  }),
]

export default defineEntity({
  moduleCode: 'support',
  entityType: 'notice',
  title: '通告管理',
  nameKey: 'title',
  sortInfo: { sort_field: 'id', sort_sortType: 'descending' },
  columns: [
    column('title', '标题'),
    column('readCount', '阅读次数', { width: 120 }),
    column('publisher', '发布人', { width: 120 }),
    column('publishTime', '发布时间', { width: 240, formatFunc: getFormatMethod('FORMAT_TIME') }),
  ],
  filters: [
    textFilter('title', '标题'),
    dateFilter('publishTimeBeginForQuery', '发布时间', { placeholder: '开始', valueFormat: 'YYYY-MM-DD 00:00:00' }),
    dateFilter('publishTimeEndForQuery', '至', { placeholder: '结束', valueFormat: 'YYYY-MM-DD 00:00:00' }),
    parentFilter('status'),
    parentFilter('importantFlag'),
    parentFilter('topFlag'),
    parentFilter('commentFlag'),
  ],
  rowActions: ['modify', 'remove'],
  moreActions: ['enable', 'disable', pinAction('setTop', '置顶'), pinAction('cancelTop', '取消置顶')],
  operationWidth: 250,
  form: { fields: editFields, fullscreen: true },
  forms: { view: { fields: viewFields, fullscreen: true } },
})
