import { column, defineEntity, dictFilter, field, textFilter } from '@/core/components/crud/entity.js'
import { MarkdownPreview } from '@/core/components/index.js'
import { contentEditorOf } from '../../rules/contentTemplate.js'

const isText = (record) => contentEditorOf(record.type) === 'text'
const isMarkdown = (record) => contentEditorOf(record.type) === 'markdown'

const head = [
  field('category', '分类', 'DictionarySelect', { code: 'ContentTemplateCategory', required: true }),
  field('name', '名称', 'input', { required: true }),
  field('code', '编码', 'input', { required: true }),
  field('type', '类型', 'DictionarySelect', { code: 'ContentTemplateType', required: true }),
]
const tail = [field('orderNo', '排序'), field('remark', '备注', 'textarea', { rows: 4 })]
// Switching the type keeps the text: both editors bind the same field.
const textContent = field('content', '内容', 'textarea', { rows: 4, visible: isText, key: 'content-text' })
const editedContent = (height) =>
  field('content', '内容', 'Editor', {
    visible: isMarkdown,
    key: 'content-markdown',
    props: { height, style: 'width: 100%' },
  })
// Shown, a Markdown body goes through the sanitising preview only.
const shownContent = field('content', '内容', MarkdownPreview, {
  model: false,
  visible: isMarkdown,
  key: 'content-preview',
  props: (record) => ({ text: record.content ?? '', showToc: false, showBorder: true }),
})

export default defineEntity({
  moduleCode: 'support',
  entityType: 'contentTemplate',
  title: '内容模板',
  columns: [
    column('categoryName', '分类', { sortable: false }),
    column('name', '名称'),
    column('code', '编码'),
    column('typeName', '类型', { sortable: false }),
    column('orderNo', '排序'),
  ],
  filters: [
    dictFilter('category', '分类', 'ContentTemplateCategory'),
    textFilter('name', '名称'),
    textFilter('code', '编码'),
  ],
  operationWidth: 160,
  form: { fields: [...head, textContent, editedContent('300px'), ...tail] },
  forms: {
    modify: { width: '800px', fields: [...head, textContent, editedContent('400px'), ...tail] },
    view: { fields: [...head, textContent, shownContent, ...tail] },
  },
})
