import { describe, it } from 'vitest'
import { RuleTester } from 'eslint'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import messageServices from './eslintMessageServices.mjs'

RuleTester.describe = describe
RuleTester.it = it
const tester = new RuleTester({ languageOptions: { ecmaVersion: 'latest', sourceType: 'module' } })

// Owners as web/eslint.config.js names them; the files are paths from web/.
const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..')
const SOURCES = {
  'element-plus': {
    ElMessage: 'core/request/toast.js',
    ElNotification: 'core/request/toast.js',
    ElMessageBox: 'core/mixins/feedback.js',
    'ElLoading.service': 'core/mixins/feedback.js',
    ElLoadingService: 'core/mixins/feedback.js',
  },
  'core/mixins/feedback': { confirm: 'core/' },
}
const at = (file) => path.join(WEB_ROOT, file)
const PAGE = 'modules/habit/view/habit/habitAllList.vue'

tester.run('only-in-owner', messageServices.rules['only-in-owner'], {
  valid: [
    ["import { ElMessage } from 'element-plus'", 'core/request/toast.js'],
    ["import { ElMessageBox } from 'element-plus'", 'core/mixins/feedback.js'],
    ["import { ElButton, ElDialog } from 'element-plus'", PAGE],
    ["import * as EP from 'element-plus'; EP.ElButton", PAGE],
    ["import { confirmed, confirmThen, OK_CANCEL } from '@/core/mixins/feedback.js'", PAGE],
    ["import { confirm } from '@/core/mixins/feedback.js'", 'core/bridges/updateCheck.js'],
    ["import * as feedback from './feedback.js'; feedback.confirm('?')", 'core/mixins/listMixin.js'],
    // a confirm of another module is none of this rule's business
    ["import { confirm } from './dialogs.js'", PAGE],
    // the mask service in its helper; the library's directive registered for a designed form's app
    ["import { ElLoading } from 'element-plus'; ElLoading.service({ lock: true })", 'core/mixins/feedback.js'],
    ["import { ElLoading } from 'element-plus'; app.directive('loading', ElLoading.directive)", PAGE],
    ["import * as EP from 'element-plus'; app.directive('loading', EP.ElLoading.directive)", PAGE],
  ].map(([code, file]) => ({ code, filename: at(file), options: [{ sources: SOURCES }] })),
  invalid: [
    ["import { ElMessage } from 'element-plus'", 'elsewhere'],
    ["import { ElMessageBox as Box } from 'element-plus'", 'elsewhere'],
    ["export { ElNotification } from 'element-plus'", 'elsewhere'],
    ["import * as EP from 'element-plus'; EP.ElMessage('x')", 'elsewhere'],
    ["import EP from 'element-plus'; EP['ElMessageBox'].alert('x')", 'elsewhere'],
    ["const EP = await import('element-plus')", 'whole'],
    ["export * from 'element-plus'", 'whole'],
    ["import { confirm } from '@/core/mixins/feedback.js'", 'outside'],
    ["import { confirm as ask } from '../../../../core/mixins/feedback'", 'outside'],
    ["import * as feedback from '@/core/mixins/feedback.js'; feedback.confirm('?')", 'outside'],
    ["const { confirm } = await import('@/core/mixins/feedback.js')", 'whole'],
    // a mask made past its helper
    ["import { ElLoading } from 'element-plus'; ElLoading.service({ lock: true, text: '正在导入' })", 'elsewhere'],
    ["import { ElLoading as L } from 'element-plus'; L['service']({})", 'elsewhere'],
    ["import { ElLoading } from 'element-plus'; const { service } = ElLoading", 'elsewhere'],
    ["import * as EP from 'element-plus'; EP.ElLoading.service({})", 'elsewhere'],
    ["import { ElLoadingService } from 'element-plus'", 'elsewhere'],
    ["import { ElLoading } from 'element-plus'; open(ElLoading)", 'handedOn'],
    ["export { ElLoading } from 'element-plus'", 'handedOn'],
  ].map(([code, messageId]) => ({
    code,
    filename: at(PAGE),
    options: [{ sources: SOURCES }],
    errors: [{ messageId }],
  })),
})
