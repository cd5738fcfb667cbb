// Lint rules that keep one way for two jobs of a page:
// - "loads/no-hand-loading": a page loads through usePageLoad (core/composables/usePageLoad.js) or
//   the list mixin, which own the loading, first-answer and failure flags, show 加载失败 with 重试
//   and load again when the service is back. Caught: a loading flag (`loading`, `xxxLoading`, a
//   `loading` member or field) set to true in a function that asks the service or waits.
// - "loads/no-hand-dialog-on-demand": a dialog made when first asked for goes through
//   useDialogOnDemand (core/composables/useDialogOnDemand.js). Caught: the hand-made way, a shown
//   flag then a wait for the dialog's ref (until() of @vueuse/core, or a watch of the ref that
//   calls its init).
import { containsCall, isApiObject, isFunction } from './eslintPageJobs.mjs'

const LOADING_FLAG = /^loading|Loading/

/** The flag an assignment target names: `loading`, `loading.value`, `state.loading`, `x.loading.value`. */
function flagName(target) {
  let node = target
  if (node.type === 'MemberExpression' && !node.computed && node.property.name === 'value') node = node.object
  if (node.type === 'Identifier') return node.name
  if (node.type === 'MemberExpression' && !node.computed) return node.property.name
  return null
}

/** The nearest function around `node`, or null at the top of the module. */
function enclosingFunction(node) {
  for (let up = node.parent; up; up = up.parent) if (isFunction(up)) return up
  return null
}

/** True when `fn` asks the service (a method of an API object) or waits for something. */
function asksOrWaits(context, fn) {
  let waits = false
  const visit = (n) => {
    if (waits || !n || typeof n.type !== 'string') return
    if (n.type === 'AwaitExpression') waits = true
    for (const [key, value] of Object.entries(n)) {
      if (key === 'parent') continue
      if (Array.isArray(value)) value.forEach(visit)
      else if (value && typeof value.type === 'string') visit(value)
    }
  }
  visit(fn.body)
  return (
    waits ||
    containsCall(
      fn.body,
      (call) =>
        call.callee.type === 'MemberExpression' &&
        (isApiObject(context, call.callee.object) || (!call.callee.computed && call.callee.property.name === 'then')),
    )
  )
}

const isTrue = (node) => node?.type === 'Literal' && node.value === true

const noHandLoading = {
  meta: {
    type: 'problem',
    docs: { description: 'a page loads through usePageLoad or the list mixin, not with a loading flag of its own' },
    schema: [],
    messages: {
      flag: "'{{name}}' is a loading flag set by hand around a request: load through usePageLoad (core/composables/usePageLoad.js) or the list mixin, which show 加载失败 with 重试 and load again when the service is back",
    },
  },
  create(context) {
    const check = (node, name) => {
      if (!name || !LOADING_FLAG.test(name)) return
      const fn = enclosingFunction(node)
      if (fn && asksOrWaits(context, fn)) context.report({ node, messageId: 'flag', data: { name } })
    }
    return {
      AssignmentExpression(node) {
        if (isTrue(node.right)) check(node, flagName(node.left))
        // a record put in place whole: `drawer.value = { ..., loading: true }`
        if (node.right.type === 'ObjectExpression') {
          for (const prop of node.right.properties) {
            if (prop.type === 'Property' && !prop.computed && isTrue(prop.value)) check(prop, prop.key.name)
          }
        }
      },
    }
  },
}

/** True when `fn` (a watch's callback) calls init on its first parameter: the watched dialog. */
function initsItsArgument(fn) {
  const [param] = fn.params ?? []
  if (param?.type !== 'Identifier') return false
  return containsCall(
    fn.body,
    (call) =>
      call.callee.type === 'MemberExpression' &&
      !call.callee.computed &&
      call.callee.property.name === 'init' &&
      call.callee.object.type === 'Identifier' &&
      call.callee.object.name === param.name,
  )
}

const noHandDialogOnDemand = {
  meta: {
    type: 'problem',
    docs: { description: 'a dialog made on first use goes through useDialogOnDemand' },
    schema: [],
    messages: {
      until:
        'until() waits for a dialog made by hand on first use (defineAsyncComponent with a shown flag): use useDialogOnDemand (core/composables/useDialogOnDemand.js)',
      watch:
        'a watch that opens the dialog once its ref is there is a dialog made by hand on first use: use useDialogOnDemand (core/composables/useDialogOnDemand.js)',
    },
  },
  create(context) {
    const untilNames = new Set()
    return {
      ImportDeclaration(node) {
        if (node.source.value !== '@vueuse/core') return
        for (const spec of node.specifiers) {
          if (spec.type === 'ImportSpecifier' && spec.imported.name === 'until') untilNames.add(spec.local.name)
        }
      },
      CallExpression(node) {
        const callee = node.callee
        if (callee.type !== 'Identifier') return
        if (untilNames.has(callee.name)) context.report({ node, messageId: 'until' })
        else if (callee.name === 'watch' && isFunction(node.arguments[1]) && initsItsArgument(node.arguments[1])) {
          context.report({ node, messageId: 'watch' })
        }
      },
    }
  },
}

export default { rules: { 'no-hand-loading': noHandLoading, 'no-hand-dialog-on-demand': noHandDialogOnDemand } }
