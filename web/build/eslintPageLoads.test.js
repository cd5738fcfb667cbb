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

tester.run('no-hand-load-state', pageLoads.rules['no-hand-load-state'], {
  valid: [
    // the one way: the part's flags and failure are the composable's
    "const { load } = usePageLoad(); const get = () => load('rows', async () => { rows.value = (await apiOf('a', 'b').list()).data })",
    // an action: nothing the service answers is put on the page
    'async function save() { busy.value = true; try { await api.modify(form) } finally { busy.value = false } }',
    // a dialog shown once while its record is read
    'async function init(id) { visible.value = true; form.value = (await api.get(id)).data }',
    // a failure that keeps what is shown, and one that empties a variable of its own
    'async function load() { try { rows.value = await api.list() } catch (e) { error.value = e.message } }',
    'async function count() { let rows; try { rows = await api.list() } catch { rows = [] } return rows.length }',
    // no request at all
    'function reset() { state.value = "idle"; rows.value = []; busy.value = true; busy.value = false }',
    // an action that tells its outcome: its busy flag and the result it shows are the action's own
    "async function recognise() { state.busy = true; try { state.text = (await api.recognise(f)).data; showToast('success', '处理成功') } catch { state.text = '' } finally { state.busy = false } }",
    "async function submit() { uploading.value = true; try { done.value = await api.upload(f); toast('success', '上传成功') } finally { uploading.value = false } }",
    // a failure that clears a mark of its own (to ask again later), not what the answer shows
    "let asked = ''; async function resolve(id) { asked = id; try { extra.value = (await api.get(id)).data } catch { asked = '' } }",
    // a placeholder that stands for an answer it could not read is the answer's own value, not a state
    "async function title() { try { label.value = (await api.get(id)).data.title || '-' } catch { label.value = '-' } }",
    // a QR code for an action whose outcome a poll tells: its busy flag is the action's own, the
    // poll started by the function itself or through a function of the module
    'const poller = createPoller(poll); async function init() { busy.value = true; poller.start(); try { image.value = (await api.qr()).data } finally { busy.value = false } }',
    'const poller = createPoller(poll); function startPolling() { poller.start() } async function refresh() { busy.value = true; try { image.value = (await api.qr()).data; startPolling() } finally { busy.value = false } }',
  ],
  invalid: [
    // a busy flag around a read
    [
      'async function load() { busy.value = true; try { rows.value = (await api.list()).data } finally { busy.value = false } }',
      ['state'],
    ],
    ['const get = async () => { state.busy = true; state.rows = await taskApi.list(); state.busy = false }', ['state']],
    // a state text
    [
      "async function load() { phase.value = 'loading'; try { rows.value = await api.list(); phase.value = 'ready' } catch { phase.value = 'failed' } }",
      ['state', 'state', 'state'],
    ],
    // only loaded and error flags
    [
      'async function load() { try { rows.value = await api.list(); loaded.value = true } catch { error.value = true } }',
      ['state'],
    ],
    [
      'function load() { api.list().then((res) => { rows.value = res.data; done.value = true }).catch(() => { failed.value = true }) }',
      ['state'],
    ],
    // a start of something that is no poll, or a poll stopped, does not make a read an action
    [
      'async function load() { busy.value = true; timer.start(); try { rows.value = (await api.list()).data } finally { busy.value = false } }',
      ['state'],
    ],
    [
      'const poller = createPoller(poll); async function load() { busy.value = true; poller.stop(); try { rows.value = (await api.list()).data } finally { busy.value = false } }',
      ['state'],
    ],
    // a failed read that says the user has nothing
    ['async function load() { try { rows.value = (await api.list()).data } catch { rows.value = [] } }', ['empty']],
    // emptied on failure, though the answer went there through a name
    [
      'async function load() { try { const res = await api.list(); rows.value = res.data } catch { rows.value = [] } }',
      ['empty'],
    ],
    // a toast of a failure, or of something else, does not make a read an action
    [
      "async function load() { busy.value = true; try { rows.value = await api.list() } catch { showToast('error', '加载失败') } finally { busy.value = false } }",
      ['state'],
    ],
    [
      "async function load() { try { rows.value = await api.list() } catch { rows.value = [] } finally { note('success') } }",
      ['empty'],
    ],
    // a state text beside the answer in another name, though the answer has a placeholder too
    [
      "async function title() { try { label.value = (await api.get(id)).data.title; phase.value = 'done' } catch { label.value = '-'; phase.value = 'failed' } }",
      ['state', 'state'],
    ],
    [
      "let rows = []; async function load() { try { rows = await apiOf('a', 'b').list() } catch { rows = [] } }",
      ['empty'],
    ],
    [
      'function load() { api.summary().then((res) => { summary.value = res.data }).catch(() => { summary.value = {} }) }',
      ['empty'],
    ],
  ].map(([code, ids]) => ({ code, errors: ids.map((messageId) => ({ messageId })) })),
})

tester.run('no-hand-dialog-on-demand', pageLoads.rules['no-hand-dialog-on-demand'], {
  valid: [
    "const form = useDialogOnDemand(() => import('./modify.vue')); const edit = (id) => form.init(id)",
    'watch(taskId, (id) => load(id))',
    "import { useTimeoutFn } from '@vueuse/core'; until(ready)",
    // an input focused once shown; a list that is shown again, not made
    'async function edit() { editing.value = true; await nextTick(); input.value?.focus() }',
    'async function refresh() { rows.value = await load(); await nextTick(); table.value.doLayout() }',
    // a watch of data, and a watchEffect that reads data
    'const rows = ref([]); watch(rows, (list) => list.forEach(draw))',
    'const rows = ref([]); watchEffect(() => rows.value.forEach(draw))',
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
    // a shown flag or a component put in place, then a call into its ref after the next drawing
    ['const form = ref(); async function edit() { made.value = true; await nextTick(); form.value?.init() }', 'tick'],
    [
      "const Form = shallowRef(null); const form = ref(null); async function open(id) { if (!Form.value) Form.value = (await import('./f.vue')).default; await nextTick(); return form.value.load(id) }",
      'tick',
    ],
    ['function edit() { shown.value = true; nextTick(() => form.value.open()) }', 'tick'],
    ['export default { methods: { edit() { this.made = true; this.$nextTick(() => this.$refs.f.init()) } } }', 'tick'],
    // a watch or watchEffect that opens the dialog once its ref is there
    ['const form = ref(null); watch(form, (dialog) => dialog?.open())', 'watch'],
    ['const form = ref(); watch(() => form.value, () => form.value.open(id))', 'watch'],
    ["const form = useTemplateRef('form'); watchEffect(() => { if (form.value) form.value.init(id) })", 'watch'],
  ].map(([code, messageId]) => ({ code, errors: [{ messageId }] })),
})
