import { describe, it } from 'vitest'
import { RuleTester } from 'eslint'
import pageLoads from './eslintPageLoads.mjs'

RuleTester.describe = describe
RuleTester.it = it
const tester = new RuleTester({ languageOptions: { ecmaVersion: 'latest', sourceType: 'module' } })

tester.run('no-hand-loading', pageLoads.rules['no-hand-loading'], {
  valid: [
    // the one way: the composable owns the flags
    "const { loading, load } = usePageLoad(); const get = () => load('rows', async () => apiOf('a', 'b').list())",
    // a busy flag of an action is no loading flag
    'async function save() { saving.value = true; try { await api.modify(form) } finally { saving.value = false } }',
    // a loading flag without a request or a wait
    'function reset() { loading.value = true; rows.value = [] }',
    // a flag set to false, or a flag that is not one
    'async function load() { await api.list(); loading.value = false }',
    'async function upload() { uploading.value = true; await api.upload(file) }',
  ],
  invalid: [
    ['async function load() { loading.value = true; rows.value = await api.list() }', 'loading'],
    ['const load = async () => { state.loading = true; state.rows = (await notice.viewList()).data }', 'loading'],
    ['function load() { trendLoading.value = true; return fresh(seq, () => taskLogApi.trend()) }', 'trendLoading'],
    ["function load() { statsLoading.value = true; apiOf('statistic', 'taskLog').getOverview() }", 'statsLoading'],
    ['function look() { lastProgress.loading = true; return send().then(show) }', 'loading'],
    ['async function open() { drawer.value = { visible: true, loading: true }; await api.breakdown() }', 'loading'],
    ['async function loadTasks() { loading.value = true; list = await getViewRequest(view) }', 'loading'],
  ].map(([code, name]) => ({ code, errors: [{ messageId: 'flag', data: { name } }] })),
})

tester.run('no-hand-dialog-on-demand', pageLoads.rules['no-hand-dialog-on-demand'], {
  valid: [
    "const form = useDialogOnDemand(() => import('./modify.vue')); const edit = (id) => form.init(id)",
    'watch(taskId, (id) => load(id))',
    "import { useTimeoutFn } from '@vueuse/core'; until(ready)",
  ],
  invalid: [
    [
      "import { until } from '@vueuse/core'; function edit() { shown.value = true; until(modify).toBeTruthy().then((f) => f.init(id)) }",
      'until',
    ],
    [
      "import { until as waitFor } from '@vueuse/core'; async function open() { await waitFor(form).toBeTruthy() }",
      'until',
    ],
    ['watch(taskDetail, (dialog) => { if (pending.value) dialog.init(pending.value) })', 'watch'],
  ].map(([code, messageId]) => ({ code, errors: [{ messageId }] })),
})
