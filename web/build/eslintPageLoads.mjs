// Lint rules that keep one way for two jobs of a page:
// - "loads/no-hand-loading": a page loads through usePageLoad (core/composables/usePageLoad.js) or
//   the list mixin, which own the loading, first-answer and failure flags, show 加载失败 with 重试
//   and load again when the service is back. Caught, whatever the names: a loading flag (`loading`,
//   `xxxLoading`, a `loading` member or field) set to true in a function that asks the service or
//   waits; a function that puts the service's answer on the page and keeps a state of its own
//   beside it (a flag set to true, a state text such as 'loading'); and a failed read that empties
//   what the page shows (`catch { rows.value = [] }`), which tells the user they have nothing.
//   An action that tells its outcome (a success toast, or a poll it starts) is no load.
// - "loads/no-hand-dialog-on-demand": a dialog made when first asked for goes through
//   useDialogOnDemand (core/composables/useDialogOnDemand.js). Caught: the hand-made way, a shown
//   flag (or a component put in place) then a wait for the dialog's ref (until() of @vueuse/core,
//   a nextTick before a call into the ref, a watch or watchEffect of the ref that calls into it).
import { containsCall, isApiObject, isFunction, variableOf } from './eslintPageJobs.mjs'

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

const CHAIN = new Set(['then', 'catch', 'finally'])

/** True when `fn` is a callback of a promise chain: `x.then(fn)`, `.catch(fn)`, `.finally(fn)`. */
const isChainCallback = (fn) =>
  fn.parent?.type === 'CallExpression' &&
  fn.parent.arguments.includes(fn) &&
  fn.parent.callee.type === 'MemberExpression' &&
  !fn.parent.callee.computed &&
  CHAIN.has(fn.parent.callee.property.name)

/**
 * Calls `visit` on every node under `node` that belongs to the same job: nested functions are
 * entered only when they continue a promise chain of it (`.then`, `.catch`, `.finally`), or all of
 * them with `everything`.
 */
function walk(node, visit, everything = false) {
  const step = (n, top) => {
    if (!n || typeof n.type !== 'string') return
    if (!top && !everything && isFunction(n) && !isChainCallback(n)) return
    visit(n)
    for (const [key, value] of Object.entries(n)) {
      if (key === 'parent') continue
      if (Array.isArray(value)) value.forEach((v) => step(v, false))
      else if (value && typeof value.type === 'string') step(value, false)
    }
  }
  step(node, true)
}

/** True when a node under `node` (nested functions included) answers true to `matches`. */
function contains(node, matches) {
  let found = false
  walk(node, (n) => (found ||= Boolean(matches(n))), true)
  return found
}

/** True when `call` asks the service: a method of an API object. */
const isApiCall = (context, call) =>
  call.type === 'CallExpression' && call.callee.type === 'MemberExpression' && isApiObject(context, call.callee.object)

/**
 * True when `target` is something the page shows: `x.value`, `state.x`, `this.x`, or a variable
 * declared outside `fn` (the page's own, not the function's).
 */
function isPageState(context, target, fn) {
  if (target?.type === 'MemberExpression') return true
  if (target?.type !== 'Identifier') return false
  const variable = variableOf(context, target, target.name)
  return (
    Boolean(variable) && !variable.defs.some((d) => d.node.range[0] >= fn.range[0] && d.node.range[1] <= fn.range[1])
  )
}

/**
 * The names in `fn` that hold a service answer: a variable set from a request or a wait, or the
 * parameter of a `.then` callback.
 */
function answerNames(context, fn) {
  const names = new Set()
  const add = (pattern) => walk(pattern, (m) => m.type === 'Identifier' && names.add(m.name), true)
  walk(fn.body, (n) => {
    if (
      n.type === 'VariableDeclarator' &&
      n.init &&
      contains(n.init, (m) => isApiCall(context, m) || m.type === 'AwaitExpression')
    ) {
      add(n.id)
    }
    if (isFunction(n) && n.parent.callee?.property?.name === 'then' && n.params[0]) add(n.params[0])
  })
  return names
}

/** True when `value` holds a service answer of `fn`: a request, a wait or a name set from them. */
function answered(context, fn, value) {
  const names = answerNames(context, fn)
  return contains(
    value,
    (m) => isApiCall(context, m) || m.type === 'AwaitExpression' || (m.type === 'Identifier' && names.has(m.name)),
  )
}

/** True when `fn` asks the service and puts its answer on the page. */
function showsAnswer(context, fn) {
  let asks = false
  walk(fn.body, (n) => (asks ||= isApiCall(context, n)))
  if (!asks) return false
  let shows = false
  walk(fn.body, (n) => {
    shows ||= n.type === 'AssignmentExpression' && isPageState(context, n.left, fn) && answered(context, fn, n.right)
  })
  return shows
}

/** An empty value: `[]`, `{}`, `0`, `''`, `null`. */
const isEmpty = (node) =>
  (node?.type === 'ArrayExpression' && node.elements.length === 0) ||
  (node?.type === 'ObjectExpression' && node.properties.length === 0) ||
  (node?.type === 'Literal' && (node.value === 0 || node.value === '' || node.value === null))

/** A state of a load kept by hand: a flag set to true, or a state text (`state.value = 'loading'`). */
const isStateValue = (node) =>
  isTrue(node) || (node.type === 'Literal' && typeof node.value === 'string' && node.value !== '')

/** The name written: `busy` of `busy`, `busy.value`, `state.busy` or `busy[kind]`. */
function writtenName(target) {
  let node = target
  if (node.type === 'MemberExpression' && !node.computed && node.property.name === 'value') node = node.object
  if (node.type === 'MemberExpression' && node.computed) node = node.object
  if (node.type === 'Identifier') return node.name
  if (node.type === 'MemberExpression' && !node.computed) return node.property.name
  return '?'
}

/**
 * True when `fn` is an action that tells the user its outcome (`showToast('success', …)`,
 * `toast('success', …)`): what it sets is the action's own (its busy flag, its result), not a load.
 */
const tellsSuccess = (fn) =>
  containsCall(fn.body, (call) => {
    const callee = call.callee.type === 'MemberExpression' ? call.callee.property : call.callee
    const [first] = call.arguments
    return /toast$/i.test(callee.name ?? '') && first?.type === 'Literal' && first.value === 'success'
  })

/** True when `name` (an Identifier) is a poll made by createPoller (core/helpers/poller.js). */
function isPoller(context, name) {
  const init = variableOf(context, name, name.name)?.defs[0]?.node.init
  return init?.type === 'CallExpression' && init.callee.type === 'Identifier' && init.callee.name === 'createPoller'
}

/** The function a local name calls: `function f() {}` or `const f = () => {}`; else null. */
function localFunction(context, callee) {
  if (callee.type !== 'Identifier') return null
  const definition = variableOf(context, callee, callee.name)?.defs[0]
  if (definition?.type === 'FunctionName') return definition.node
  const init = definition?.type === 'Variable' ? definition.node.init : null
  return init && isFunction(init) ? init : null
}

/**
 * True when `fn` starts a poll (`poller.start()` of a createPoller), itself or through a function of
 * the module: a QR code for an action (sign-in, binding) whose outcome the poll tells. What it sets
 * is the action's own (its busy flag, its code), not a load.
 */
function startsPoll(context, fn, depth = 0) {
  if (depth > 4) return false
  return containsCall(fn.body, (call) => {
    const callee = call.callee
    if (callee.type === 'MemberExpression' && !callee.computed && callee.property.name === 'start') {
      return callee.object.type === 'Identifier' && isPoller(context, callee.object)
    }
    const local = localFunction(context, callee)
    return Boolean(local) && local !== fn && startsPoll(context, local, depth + 1)
  })
}

/** True when `node` is a failure branch of the load: a catch clause or a `.catch` callback. */
const isFailureBranch = (node) =>
  node.type === 'CatchClause' ||
  (isFunction(node) && isChainCallback(node) && node.parent.callee.property.name === 'catch')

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

const noHandLoadState = {
  meta: {
    type: 'problem',
    docs: {
      description: 'a load that shows an answer keeps no state of its own and never empties the page on failure',
    },
    schema: [],
    messages: {
      state:
        "'{{name}}' keeps the state of a load by hand beside the answer it shows: load through usePageLoad (core/composables/usePageLoad.js) or the list mixin, which show 加载失败 with 重试 and load again when the service is back",
      empty:
        'a failed read empties what the page shows, as if the user had nothing: load through usePageLoad (core/composables/usePageLoad.js) or the list mixin, which show 加载失败 with 重试',
    },
  },
  create(context) {
    /**
     * A state kept beside the answer (a flag or state text the load sets and sets again, or sets
     * when it fails), or an answer emptied on failure. A flag set once before the request (a dialog
     * shown while its record is read) is not a state of the load. Names of loading flags are left
     * to no-hand-loading.
     */
    const checkFunction = (fn) => {
      if (isChainCallback(fn) || !showsAnswer(context, fn) || tellsSuccess(fn) || startsPoll(context, fn)) return
      const writes = new Map()
      const failing = new Set()
      const keyOf = (n) => context.sourceCode.getText(n.left)
      walk(fn.body, (n) => {
        if (n.type === 'AssignmentExpression' && isPageState(context, n.left, fn)) {
          writes.set(keyOf(n), [...(writes.get(keyOf(n)) ?? []), n])
        }
      })
      // what shows an answer: a name the function also sets from the service's answer
      const showing = (key) => (writes.get(key) ?? []).some((n) => answered(context, fn, n.right))
      walk(fn.body, (n) => {
        if (!isFailureBranch(n)) return
        walk(n.body, (m) => {
          if (m.type !== 'AssignmentExpression' || !isPageState(context, m.left, fn)) return
          failing.add(m)
          if (isEmpty(m.right) && showing(keyOf(m))) context.report({ node: m, messageId: 'empty' })
        })
      })
      for (const nodes of writes.values()) {
        // a name that also takes the answer shows it: a text put there when it failed is a placeholder
        if (showing(keyOf(nodes[0]))) continue
        for (const n of nodes) {
          if (!isStateValue(n.right) || (nodes.length < 2 && !failing.has(n))) continue
          const name = writtenName(n.left)
          if (!LOADING_FLAG.test(name)) context.report({ node: n, messageId: 'state', data: { name } })
        }
      }
    }
    return {
      FunctionDeclaration: checkFunction,
      FunctionExpression: checkFunction,
      ArrowFunctionExpression: checkFunction,
    }
  },
}

// What an element does for itself (focus after showing an input): no call into a component.
const ELEMENT_METHODS = new Set(['focus', 'blur', 'select', 'click', 'scrollIntoView', 'scrollTo', 'scrollBy'])
const WATCH_EFFECTS = new Set(['watchEffect', 'watchPostEffect', 'watchSyncEffect'])
const REF_MAKERS = new Set(['ref', 'shallowRef'])

/**
 * True when `name` holds a component's ref, or may: a ref made empty (`ref()`, `ref(null)`,
 * `shallowRef()`), a useTemplateRef, or a name declared nowhere in the script (a template's ref).
 */
function mayHoldComponent(context, node) {
  if (node === THIS_REFS) return true
  if (node?.type !== 'Identifier') return false
  const variable = variableOf(context, node, node.name)
  if (!variable) return true
  const init = variable.defs[0]?.node.init
  if (init?.type !== 'CallExpression' || init.callee.type !== 'Identifier') return false
  if (init.callee.name === 'useTemplateRef') return true
  const [first] = init.arguments
  return REF_MAKERS.has(init.callee.name) && (!first || (first.type === 'Literal' && first.value === null))
}

// A component's ref in the options style: `this.$refs.form`.
const THIS_REFS = Symbol('this.$refs')

/**
 * The ref a call into a component goes through: `form` of `form.value.init()` or
 * `form.value?.open(x)`, THIS_REFS for `this.$refs.form.init()`; else null.
 */
function componentCalled(call) {
  const callee = call.callee
  if (callee.type !== 'MemberExpression' || ELEMENT_METHODS.has(callee.property.name)) return null
  const target = callee.object
  if (target.type === 'MemberExpression' && target.object.type === 'MemberExpression') {
    const refs = target.object
    if (refs.object.type === 'ThisExpression' && refs.property.name === '$refs') return THIS_REFS
  }
  if (target.type !== 'MemberExpression' || target.computed || target.property.name !== 'value') return null
  return target.object
}

/** True when `fn` calls a method of its first parameter (the watched value), or of `ref.value`. */
function callsInto(context, fn, watched) {
  const [param] = fn.params ?? []
  return containsCall(fn.body, (call) => {
    const callee = call.callee
    if (
      param?.type === 'Identifier' &&
      callee.type === 'MemberExpression' &&
      callee.object.type === 'Identifier' &&
      callee.object.name === param.name &&
      !ELEMENT_METHODS.has(callee.property.name)
    ) {
      return true
    }
    const called = componentCalled(call)
    return Boolean(called) && (watched ? called.name === watched.name : mayHoldComponent(context, called))
  })
}

/** The ref a watch's source names: `form`, or `form` of `() => form.value`. */
function watchedRef(source) {
  if (source?.type === 'Identifier') return source
  if (isFunction(source) && source.body.type === 'MemberExpression' && source.body.property.name === 'value') {
    return source.body.object.type === 'Identifier' ? source.body.object : null
  }
  return null
}

/** True when `node` makes a component: a flag set to true, or a component put in place (an import). */
const makesComponent = (node) =>
  node.type === 'AssignmentExpression' &&
  (isTrue(node.right) || contains(node.right, (m) => m.type === 'ImportExpression'))

/** True when `call` is a wait for the next drawing: nextTick() or this.$nextTick(). */
const isNextTick = (call) =>
  (call.callee.type === 'Identifier' && call.callee.name === 'nextTick') ||
  (call.callee.type === 'MemberExpression' && ['nextTick', '$nextTick'].includes(call.callee.property.name))

/**
 * True when the nextTick `call` lies in a function that made a component just before it (in the
 * same block) and calls into a component's ref after it.
 */
function waitsToCallMade(context, call) {
  const fn = enclosingFunction(call)
  if (!fn) return false
  let block = call.parent
  while (block && block.type !== 'BlockStatement' && block !== fn) block = block.parent
  const at = call.range[0]
  const made = contains(block ?? fn, (n) => n.range[1] <= at && makesComponent(n))
  if (!made) return false
  const inCallback = call.arguments.some((a) => isFunction(a) && callsInto(context, a, null))
  return (
    inCallback ||
    containsCall(fn.body, (c) => c.range[0] > at && componentCalled(c) && mayHoldComponent(context, componentCalled(c)))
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
        'a watch that calls into the dialog once its ref is there is a dialog made by hand on first use: use useDialogOnDemand (core/composables/useDialogOnDemand.js)',
      tick: 'a component made by a flag, then called through its ref after nextTick, is a dialog made by hand on first use: use useDialogOnDemand (core/composables/useDialogOnDemand.js)',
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
        if (isNextTick(node)) {
          if (waitsToCallMade(context, node)) context.report({ node, messageId: 'tick' })
          return
        }
        if (callee.type !== 'Identifier') return
        if (untilNames.has(callee.name)) context.report({ node, messageId: 'until' })
        else if (callee.name === 'watch' && isFunction(node.arguments[1])) {
          const watched = watchedRef(node.arguments[0])
          if (mayHoldComponent(context, watched) && callsInto(context, node.arguments[1], watched)) {
            context.report({ node, messageId: 'watch' })
          }
        } else if (WATCH_EFFECTS.has(callee.name) && isFunction(node.arguments[0])) {
          if (callsInto(context, node.arguments[0], null)) context.report({ node, messageId: 'watch' })
        }
      },
    }
  },
}

export default {
  rules: {
    'no-hand-loading': noHandLoading,
    'no-hand-load-state': noHandLoadState,
    'no-hand-dialog-on-demand': noHandDialogOnDemand,
  },
}
