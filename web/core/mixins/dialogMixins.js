// Add, modify and view dialogs: open with a freshly loaded record, run the page's hooks
// in a fixed order, validate, save, and tell the list to refresh.
import { markRaw, reactive, unref } from 'vue'
import { emitSafely, notifyIfCanceled, runHookSafely } from './hooks.js'
import { resolveApi } from './context.js'

/** The form rule of a required field ("【label】不能为空", blanks included); see core/rules/required.js. */
export { requiredRule } from '../rules/required.js'

async function designedFormIsValid(fApi) {
  if (!fApi || typeof fApi.validate !== 'function') return true
  try {
    return (await fApi.validate()) !== false
  } catch {
    return false
  }
}

/** The placeholders a designed form's rules may hold, and what replaces them. */
export function substitutePlaceholders(rule, { entityId, entityType, moduleCode }) {
  const text = JSON.stringify(rule ?? [])
    .split('@EntityId@')
    .join(jsonInner(entityId))
    .split('@EntityType@')
    .join(jsonInner(entityType))
    .split('@ModuleCode@')
    .join(jsonInner(moduleCode))
  return JSON.parse(text)
}

// A value placed inside a JSON string keeps the text valid JSON (quotes and backslashes escaped).
function jsonInner(value) {
  return JSON.stringify(String(value ?? '')).slice(1, -1)
}

function createDialog(page, ctx, kind) {
  const emit = ctx.emit || (() => {})
  const api = resolveApi(page)
  const dlg = reactive({
    api: api ? markRaw(api) : api,
    moduleCode: page.moduleCode,
    entityType: page.entityType,
    pageCode: page.pageCode || `${page.moduleCode}:${page.entityType}:`,
    kind,
    visible: false,
    loading: false,
    entityData: { ...(page.entityData || {}) },
  })
  const hook = (name) => page[name]

  async function open(request, beforeArgs, afterArgs) {
    if (typeof hook('beforeInit') === 'function') hook('beforeInit').apply(dlg, beforeArgs)
    let res
    try {
      res = await request()
    } catch {
      return false
    }
    dlg.entityData = res?.data ?? {}
    if (typeof dlg.onLoaded === 'function') dlg.onLoaded(dlg.entityData)
    runHookSafely(hook('afterInit'), 'afterInit', dlg, ...afterArgs())
    dlg.visible = true
    return true
  }

  async function formIsValid() {
    if (kind === 'advance') return designedFormIsValid(dlg.fApi)
    const form = unref(ctx.refs?.form)
    if (!form) return true
    try {
      return (await form.validate()) !== false
    } catch {
      return false
    }
  }

  function saveRequest() {
    if (kind === 'add') return dlg.api.add(dlg.entityData)
    if (kind === 'modify') return dlg.api.modify(dlg.entityData)
    if (kind === 'advance') {
      // the designed form's model goes over the loaded record
      Object.assign(dlg.entityData, dlg.formValue)
      return dlg.api.modify(dlg.entityData)
    }
    return null
  }

  async function saveData() {
    try {
      const request = saveRequest()
      if (!request) return false
      const res = await request
      dlg.entityData = res?.data ?? dlg.entityData
      if (kind === 'advance') dlg.formValue = { ...dlg.entityData }
      runHookSafely(hook('afterSave'), 'afterSave', dlg)
      emitSafely({ emit }, 'refresh', dlg.entityData)
      close()
      return true
    } catch {
      return false
    } finally {
      dlg.loading = false
    }
  }

  async function save() {
    if (kind === 'view') return false
    if (typeof hook('beforeSave') === 'function') hook('beforeSave').call(dlg)
    if (!(await formIsValid())) return false
    if (typeof hook('validateData') === 'function' && !hook('validateData').call(dlg)) return false
    if (typeof hook('beforeSaveData') === 'function') {
      try {
        await hook('beforeSaveData').call(dlg)
      } catch (reason) {
        notifyIfCanceled(dlg, '保存', reason)
        return false
      }
    }
    return saveData()
  }

  function close() {
    const wasOpen = dlg.visible
    dlg.visible = false
    if (kind === 'add' && wasOpen) emitSafely({ emit }, 'closed')
  }

  function fileComplete() {
    const manager = unref(ctx.refs?.attachmentManager)
    const reload = manager?.list || manager?.load
    if (typeof reload === 'function') reload.call(manager)
  }

  Object.assign(dlg, { open, save, saveData, close, fileComplete })
  return dlg
}

export function addMixin(page, ctx = {}) {
  const dlg = createDialog(page, ctx, 'add')
  dlg.init = (arg) =>
    dlg.open(
      () => dlg.api.init(),
      [arg],
      () => [arg],
    )
  return dlg
}

export function modifyMixin(page, ctx = {}) {
  const dlg = createDialog(page, ctx, 'modify')
  dlg.init = (id) =>
    dlg.open(
      () => dlg.api.get(id),
      [],
      () => [id],
    )
  return dlg
}

export function viewMixin(page, ctx = {}) {
  const dlg = createDialog(page, ctx, 'view')
  dlg.init = (id) =>
    dlg.open(
      () => dlg.api.get(id),
      [],
      () => [],
    )
  return dlg
}

/**
 * A modify dialog whose form was laid out in the form designer: the page declares `rule` (the
 * designed rule list, placeholders included) and `options`; every opening substitutes the ids of
 * the record it opens into a fresh copy of the rules.
 */
export function modifyForAdvanceConfigMixin(page, ctx = {}) {
  const dlg = createDialog(page, ctx, 'advance')
  Object.assign(dlg, { fApi: null, entityId: '', formValue: {}, rule: [], options: page.options || {} })
  dlg.updateData = () => {
    dlg.rule = substitutePlaceholders(page.rule, {
      entityId: dlg.entityId,
      entityType: dlg.entityType,
      moduleCode: dlg.moduleCode,
    })
  }
  dlg.onLoaded = (record) => {
    dlg.formValue = { ...record }
    dlg.entityId = record?.id ?? ''
    dlg.updateData()
  }
  dlg.init = (id) =>
    dlg.open(
      () => dlg.api.get(id),
      [],
      () => [id],
    )
  return dlg
}
