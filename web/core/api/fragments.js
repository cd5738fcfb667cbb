// Operation groups that many API objects share (the table and the account objects use them).
import { download, get, put, stamped, upload } from './factory.js'

export const ENABLE_DISABLE = {
  enable: put('{id}/enable', 'id'),
  disable: put('{id}/disable', 'id'),
}
export const TREE = { tree: get('tree') }
export const CASCADER = { cascader: get('cascader') }
export const EXCEL_TEMPLATE = { downloadImportTemplate: download('downloadImportTemplate') }
export const EXCEL_IMPORT = { import: upload('importExcel', 'formData') }
export const exportExcel = (label) => ({ export: download('exportExcel', 'params', { file: stamped(label, '.xlsx') }) })
