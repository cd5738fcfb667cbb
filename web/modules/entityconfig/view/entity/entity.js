// Entities of the low-code configuration: the list with the generator actions and the row action
// that opens an entity's configuration page.
import { column, defineEntity, field, textFilter } from '@/core/components/crud/entity.js'
import ModuleReference from '@/modules/system/view/module/ModuleReference.js'
import { confirmed } from '@/core/mixins/feedback.js'
import { showToast } from '@/core/request/toast.js'

/**
 * "生成库表 ": the question comes first, then the ticked rows are checked; nothing is sent without
 * both. The back end's message is shown by the HTTP client.
 */
export async function generateTables(list) {
  if (!(await confirmed('此操作将批量生成库表, 是否继续?'))) {
    showToast('info', '已取消')
    return false
  }
  if (!list.checkSelected()) return false
  await list.api.generateTable(list.getCheckedIdList()).catch(() => {})
  return true
}

/** "生成代码 ": the ticked rows, no question. */
export async function generateCode(list) {
  if (!list.checkSelected()) return false
  await list.api.generateCode(list.getCheckedIdList()).catch(() => {})
  return true
}

export const CONFIG_ENTITY_ROUTE = '/entityconfig/configEntity'

export default defineEntity({
  moduleCode: 'entityconfig',
  entityType: 'entity',
  title: '实体',
  columns: [
    column('name', '名称', { sortable: false }),
    column('code', '编码', { sortable: false }),
    column('author', '作者', { sortable: false }),
    column('orderNo', '排序', { sortable: false }),
    column('moduleName', '模块', { sortable: false }),
  ],
  filters: [
    { prop: 'module', label: '模块', kind: 'widget', widget: ModuleReference, value: '' },
    textFilter('name', '名称'),
    textFilter('code', '编码'),
    textFilter('author', '作者'),
  ],
  actionLabels: { add: '新增 ', batchRemove: '删除 ', addByCopy: '复制新增' },
  toolbar: [
    'refresh',
    'add',
    'batchRemove',
    'addByCopy',
    { name: 'generateTable', label: '生成库表 ', code: 'generateTable', run: (list) => generateTables(list) },
    { name: 'generateCode', label: '生成代码 ', code: 'generateCode', run: (list) => generateCode(list) },
  ],
  rowActions: [
    {
      label: '配置',
      code: 'config',
      run: (row, { router }) => router.push({ path: CONFIG_ENTITY_ROUTE, query: { id: row.id } }),
    },
    'modify',
    'remove',
  ],
  form: {
    fields: [
      field('module', '模块', ModuleReference, { required: true }),
      field('name', '名称', 'input', { required: true }),
      field('code', '编码', 'input', { required: true }),
      field('author', '作者', 'input', { required: true }),
      field('orderNo', '排序'),
      field('remark', '备注', 'textarea'),
    ],
  },
})
