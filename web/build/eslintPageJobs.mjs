// Lint rules that keep one way for three jobs of the page:
// - "jobs/no-chart-library": charts are drawn by the Echart component; only it, the registration
//   of chart types and the boot module that registers the global chart tag import the library.
// - "jobs/no-hand-polling": asking again and again at a fixed beat goes through createPoller (or,
//   to wait for a component's ref, until() of @vueuse/core), not through a hand-made timer loop.
// - "jobs/no-hand-requests": the service is reached through the API objects; the HTTP facade, the
//   HTTP library and the window's fetch are each used by their owner modules only.
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..')
const fromWeb = (file) => path.relative(WEB_ROOT, file).split(path.sep).join('/')

const CHART_LIBRARY = /^(echarts|vue-echarts)(\/|$)/
// The one registration of chart types; importing it draws charts by hand as well.
const CHART_REGISTRATION = /(^|\/)helpers\/echarts(\.js)?$/

const sourceOf = (node) =>
  node.source?.type === 'Literal' && typeof node.source.value === 'string' ? node.source.value : null

const noChartLibrary = {
  meta: {
    type: 'problem',
    docs: { description: 'the chart library is imported only by the chart component and its boot module' },
    schema: [],
    messages: {
      chart:
        "'{{source}}' is imported outside the chart component: draw the chart with <Echart> (core/helpers/Echart.js)",
    },
  },
  create(context) {
    const check = (node) => {
      const source = sourceOf(node)
      if (source && (CHART_LIBRARY.test(source) || CHART_REGISTRATION.test(source))) {
        context.report({ node, messageId: 'chart', data: { source } })
      }
    }
    return {
      ImportDeclaration: check,
      ExportNamedDeclaration: check,
      ExportAllDeclaration: check,
      ImportExpression: check,
    }
  },
}

const TIMERS = new Set(['setTimeout', 'setInterval'])
const WINDOW_NAMES = new Set(['window', 'globalThis', 'self'])

/** The name `member` reads (`a.name`, `a['name']`), else null. */
const memberName = (member) =>
  member.computed ? (typeof member.property.value === 'string' ? member.property.value : null) : member.property.name

/** True when `node` is `name` of the window: the global itself, or read off window/globalThis/self. */
function isWindowMember(context, node, names) {
  if (node?.type === 'Identifier') return names.has(node.name) && !variableOf(context, node, node.name)
  return (
    node?.type === 'MemberExpression' &&
    node.object.type === 'Identifier' &&
    WINDOW_NAMES.has(node.object.name) &&
    names.has(memberName(node))
  )
}

const timerOf = (context, node) =>
  isWindowMember(context, node, TIMERS) ? (node.type === 'Identifier' ? node.name : memberName(node)) : null

/** The variable `name` stands for where `node` lies, or null for a global (declared by no code). */
export function variableOf(context, node, name) {
  for (let scope = context.sourceCode.getScope(node); scope; scope = scope.upper) {
    const variable = scope.set.get(name)
    if (variable) return variable.defs.length ? variable : null
  }
  return null
}

/**
 * A fixed wait (a number, a sum of numbers, a constant, or none), whatever the constant's name:
 * the beat of a poll. A wait computed each time (until midnight, until a reminder is due: a call,
 * a parameter, a variable assigned again, a member) schedules a single event, not a poll.
 */
function isFixedDelay(context, delay, depth = 0) {
  if (!delay) return true
  if (depth > 8) return false
  if (delay.type === 'Literal') return typeof delay.value === 'number'
  if (delay.type === 'BinaryExpression') {
    return isFixedDelay(context, delay.left, depth + 1) && isFixedDelay(context, delay.right, depth + 1)
  }
  if (delay.type !== 'Identifier') return false
  const variable = variableOf(context, delay, delay.name)
  if (!variable) return true // a global constant
  const [definition] = variable.defs
  if (definition?.type === 'ImportBinding') return true // another module's constant
  if (definition?.type !== 'Variable' || !definition.node.init) return false
  const assignedAgain = variable.references.some((r) => r.isWrite() && r.identifier !== definition.node.id)
  return !assignedAgain && isFixedDelay(context, definition.node.init, depth + 1)
}

export const isFunction = (node) =>
  ['FunctionDeclaration', 'FunctionExpression', 'ArrowFunctionExpression'].includes(node?.type)

/** The name a function is called by: its own, or that of the variable or property holding it. */
function functionName(fn) {
  if (fn.id?.name) return fn.id.name
  const parent = fn.parent
  if (parent?.type === 'VariableDeclarator' && parent.id.type === 'Identifier') return parent.id.name
  if ((parent?.type === 'Property' || parent?.type === 'MethodDefinition') && parent.key.type === 'Identifier')
    return parent.key.name
  return null
}

/** True when a call inside `node` (its own included) answers true to `matches`. */
export function containsCall(node, matches) {
  let found = false
  const visit = (n) => {
    if (found || !n || typeof n.type !== 'string') return
    if (n.type === 'CallExpression' && matches(n)) {
      found = true
      return
    }
    for (const [key, value] of Object.entries(n)) {
      if (key === 'parent') continue
      if (Array.isArray(value)) value.forEach(visit)
      else if (value && typeof value.type === 'string') visit(value)
    }
  }
  visit(node)
  return found
}

/** True when `node` names one of `names`: `name`, or `this.name` (a method of the same object). */
const namesAny = (node, names) =>
  (node.type === 'Identifier' && names.has(node.name)) ||
  (node.type === 'MemberExpression' && node.object.type === 'ThisExpression' && names.has(memberName(node)))

/** True when `node` (the timer's callback) is, or calls, one of `names`. */
function callsAny(node, names) {
  if (namesAny(node, names)) return true
  return containsCall(node, (call) => namesAny(call.callee, names))
}

// A name that holds an API object: `api`, `taskApi`, `$api`.
const API_NAME = /^(\$?api|\w+Api)$/

/** True when `node` is an API object: apiOf(...), a name holding one, or a value made from one. */
export function isApiObject(context, node, depth = 0) {
  if (!node || depth > 8) return false
  if (node.type === 'MemberExpression') {
    return (!node.computed && node.property.name === '$api') || isApiObject(context, node.object, depth + 1)
  }
  if (node.type === 'CallExpression') {
    return node.callee.type === 'Identifier' && (node.callee.name === 'apiOf' || API_NAME.test(node.callee.name))
  }
  if (node.type !== 'Identifier') return false
  if (API_NAME.test(node.name)) return true
  const definition = variableOf(context, node, node.name)?.defs[0]
  if (definition?.type === 'ImportBinding') return /(^|\/)api(\/|\.js$|$)/.test(definition.parent.source.value)
  return definition?.type === 'Variable' && isApiObject(context, definition.node.init, depth + 1)
}

/** True when `fn`'s body calls a method of an API object. */
function callsApi(context, fn) {
  return containsCall(
    fn.body,
    (call) => call.callee.type === 'MemberExpression' && isApiObject(context, call.callee.object),
  )
}

/**
 * A call that starts a timer: {timer, callback, delay} as the call gives them, else null. The timer
 * is called by its name or off the window, through a local name for it (`const every = setInterval`)
 * or through a local function that hands its own parameters on to one
 * (`const every = (fn, ms) => setInterval(fn, ms)`).
 */
function timerCall(context, call, depth = 0) {
  const direct = timerOf(context, call.callee)
  const [first, second] = call.arguments
  if (direct) return { timer: direct, callback: first, delay: second }
  if (depth > 4 || call.callee.type !== 'Identifier') return null
  const definition = variableOf(context, call.callee, call.callee.name)?.defs[0]
  let wrapper = null
  if (definition?.type === 'FunctionName') wrapper = definition.node
  else if (definition?.type === 'Variable' && definition.node.init) {
    const alias = timerOf(context, definition.node.init)
    if (alias) return { timer: alias, callback: first, delay: second }
    if (isFunction(definition.node.init)) wrapper = definition.node.init
  }
  if (!wrapper) return null
  const params = wrapper.params.map((p) => (p.type === 'AssignmentPattern' ? p.left : p)).map((p) => p.name)
  const given = (node) =>
    node?.type === 'Identifier' && params.includes(node.name) ? call.arguments[params.indexOf(node.name)] : node
  let inner = null
  containsCall(wrapper.body, (c) => {
    const found = timerCall(context, c, depth + 1)
    if (found?.callback?.type === 'Identifier' && params.includes(found.callback.name)) inner = found
    return Boolean(inner)
  })
  return inner && { timer: inner.timer, callback: given(inner.callback), delay: given(inner.delay) }
}

/** True when `fn` calls an API object, itself or through the local functions it calls (a few deep). */
function asksService(context, fn, seen = new Set()) {
  if (!fn || seen.has(fn) || seen.size > 8) return false
  seen.add(fn)
  if (callsApi(context, fn)) return true
  let found = false
  containsCall(fn.body, (call) => {
    if (call.callee.type === 'Identifier') found = asksService(context, callbackFunction(context, call.callee), seen)
    return found
  })
  return found
}

/** True when `node` names a function imported from another module. */
function isImported(context, node) {
  if (node?.type !== 'Identifier') return false
  return variableOf(context, node, node.name)?.defs[0]?.type === 'ImportBinding'
}

/**
 * True when a timer's callback is another module's function, or only calls one (`load`,
 * `() => load()`): what it does is not seen here, and an interval of it asks again and again.
 */
function onlyCallsImported(context, callback) {
  if (isImported(context, callback)) return true
  if (!isFunction(callback)) return false
  let body = callback.body
  if (body.type === 'BlockStatement') {
    if (body.body.length !== 1 || body.body[0].type !== 'ExpressionStatement') return false
    body = body.body[0].expression
  }
  if (body.type === 'AwaitExpression') body = body.argument
  return body.type === 'CallExpression' && isImported(context, body.callee)
}

/** The function a timer's callback is: written in place, or a local function it names. */
function callbackFunction(context, callback) {
  if (isFunction(callback)) return callback
  if (callback.type !== 'Identifier') return null
  const definition = variableOf(context, callback, callback.name)?.defs[0]
  if (definition?.type === 'FunctionName') return definition.node
  if (definition?.type === 'Variable' && isFunction(definition.node.init)) return definition.node.init
  return null
}

// The timers of @vueuse/core that repeat: only the poller builds on them.
const REPEATING_HELPERS = new Set(['useIntervalFn', 'useTimeoutPoll'])

/**
 * The names that start a useTimeoutFn again, for its call: `start` of `const { start } = …`, or
 * `t.start` of `const t = …`. Empty when its handle is not kept.
 */
function restartersOf(call) {
  const declarator = call.parent
  if (declarator?.type !== 'VariableDeclarator' || declarator.init !== call) return { names: new Set(), handle: null }
  if (declarator.id.type === 'Identifier') return { names: new Set(), handle: declarator.id.name }
  const names = new Set()
  for (const p of declarator.id.properties ?? []) {
    if (p.type === 'Property' && !p.computed && p.key.name === 'start' && p.value.type === 'Identifier') {
      names.add(p.value.name)
    }
  }
  return { names, handle: null }
}

/** True when `node` (a useTimeoutFn's callback) starts the same timer again. */
function restartsItself(node, { names, handle }) {
  return containsCall(
    node,
    (call) =>
      (call.callee.type === 'Identifier' && names.has(call.callee.name)) ||
      (call.callee.type === 'MemberExpression' &&
        call.callee.object.type === 'Identifier' &&
        call.callee.object.name === handle &&
        memberName(call.callee) === 'start'),
  )
}

/** True when `callee` is useTimeoutFn of @vueuse/core (imported by name, or read off its namespace). */
function isUseTimeoutFn(context, callee) {
  if (callee.type === 'MemberExpression') return memberName(callee) === 'useTimeoutFn'
  if (callee.type !== 'Identifier') return false
  const definition = variableOf(context, callee, callee.name)?.defs[0]
  return (
    definition?.type === 'ImportBinding' &&
    definition.parent.source.value === '@vueuse/core' &&
    definition.node.imported?.name === 'useTimeoutFn'
  )
}

const noHandPolling = {
  meta: {
    type: 'problem',
    docs: { description: 'polling goes through createPoller (core/helpers/poller.js)' },
    schema: [],
    messages: {
      rearm:
        '{{timer}} re-arms {{name}}() from inside itself at a fixed beat: a polling loop; use createPoller (core/helpers/poller.js), or until() of @vueuse/core to wait for a ref',
      loop: '{{timer}} at a fixed beat inside a loop that waits: a polling loop; use createPoller (core/helpers/poller.js), or until() of @vueuse/core to wait for a ref',
      interval: 'setInterval with an async callback polls by hand; use createPoller (core/helpers/poller.js)',
      intervalApi:
        'setInterval whose callback calls an API object (itself or through a function of its own) polls by hand; use createPoller (core/helpers/poller.js)',
      intervalImported:
        "setInterval of another module's function (a load whose requests are not seen here) polls by hand; use createPoller (core/helpers/poller.js)",
      helper: '{{name}} repeats by hand; poll with createPoller (core/helpers/poller.js)',
      restart:
        'useTimeoutFn starts itself again from its callback at a fixed beat: a polling loop; use createPoller (core/helpers/poller.js)',
    },
  },
  create(context) {
    return {
      ImportDeclaration(node) {
        if (node.source.value !== '@vueuse/core') return
        for (const spec of node.specifiers) {
          if (spec.type === 'ImportSpecifier' && REPEATING_HELPERS.has(spec.imported.name)) {
            context.report({ node: spec, messageId: 'helper', data: { name: spec.imported.name } })
          } else if (spec.type === 'ImportNamespaceSpecifier') {
            for (const { identifier } of context.sourceCode.getDeclaredVariables(spec)[0].references) {
              const member = identifier.parent
              if (member.type === 'MemberExpression' && REPEATING_HELPERS.has(member.property.name)) {
                context.report({ node: member, messageId: 'helper', data: { name: member.property.name } })
              }
            }
          }
        }
      },
      CallExpression(node) {
        if (isUseTimeoutFn(context, node.callee)) {
          const [callback, delay] = node.arguments
          if (callback && isFixedDelay(context, delay) && restartsItself(callback, restartersOf(node))) {
            context.report({ node, messageId: 'restart' })
          }
          return
        }
        const { timer, callback, delay } = timerCall(context, node) ?? {}
        if (!timer || !callback) return
        if (timer === 'setInterval') {
          const fn = callbackFunction(context, callback)
          if (fn?.async) {
            context.report({ node, messageId: 'interval' })
            return
          }
          if (fn && asksService(context, fn)) {
            context.report({ node, messageId: 'intervalApi' })
            return
          }
          if (onlyCallsImported(context, callback)) {
            context.report({ node, messageId: 'intervalImported' })
            return
          }
        }
        if (!isFixedDelay(context, delay)) return
        // Walk outwards: a timer that calls a function it lies in, or that waits inside a loop of
        // an async function, asks again and again.
        const enclosing = new Set()
        for (let up = node.parent; up; up = up.parent) {
          if (isFunction(up)) {
            if (up !== callback) {
              const name = functionName(up)
              if (name) enclosing.add(name)
            }
          } else if (
            ['WhileStatement', 'DoWhileStatement', 'ForStatement', 'ForOfStatement', 'ForInStatement'].includes(up.type)
          ) {
            const fn = context.sourceCode.getScope(up).variableScope.block
            if (fn?.async && timer === 'setTimeout') {
              context.report({ node, messageId: 'loop', data: { timer } })
              return
            }
          }
        }
        if (enclosing.size && callsAny(callback, enclosing)) {
          const name = [...enclosing].find((n) => callsAny(callback, new Set([n])))
          context.report({ node, messageId: 'rearm', data: { timer, name } })
        }
      },
    }
  },
}

// The HTTP facade's module and its two factories, as paths from web/ without extension.
const FACADE_MODULES = new Set(['core/request', 'core/request/facade', 'core/request/client'])
// What of core/request is the facade; its other exports (saveTextFile, the status texts) are for everyone.
const FACADE_NAMES = new Set(['request', 'service', 'default'])
const HTTP_LIBRARY = /^axios(\/|$)/
const FETCH = new Set(['fetch'])
const XHR = new Set(['XMLHttpRequest'])
// The channels the service pushes through, and the beacon: the push module's own.
const PUSH = new Set(['EventSource', 'WebSocket'])
const BEACON = new Set(['sendBeacon'])
const NAVIGATOR = new Set(['navigator'])

/** True when `node` is the window's navigator: `navigator`, `window.navigator`. */
const isNavigator = (context, node) => isWindowMember(context, node, NAVIGATOR)

/**
 * The names read off the window (or the navigator) by destructuring: `fetch` of
 * `const { fetch: get } = window`, `sendBeacon` of `const { sendBeacon } = navigator`.
 */
function destructuredNames(context, node) {
  if (node.id?.type !== 'ObjectPattern' || !node.init) return []
  const fromWindow =
    node.init.type === 'Identifier' &&
    WINDOW_NAMES.has(node.init.name) &&
    !variableOf(context, node.init, node.init.name)
  const fromNavigator = isNavigator(context, node.init)
  if (!fromWindow && !fromNavigator) return []
  return node.id.properties
    .filter((p) => p.type === 'Property')
    .map((p) => ({ node: p, name: p.computed ? p.key.value : p.key.name, navigator: fromNavigator }))
}

/** The module an import names: a package, or a path from web/ without extension or index. */
function moduleOf(source, file) {
  let resolved = source
  if (source.startsWith('@/')) resolved = source.slice(2)
  else if (source.startsWith('.')) resolved = fromWeb(path.resolve(path.dirname(file), source))
  return resolved.replace(/\.(js|mjs|vue)$/, '').replace(/\/index$/, '')
}

const ownedBy = (owners, file) =>
  owners.some((owner) => (owner.endsWith('/') ? file.startsWith(owner) : owner === file))

const noHandRequests = {
  meta: {
    type: 'problem',
    docs: { description: 'the service is reached through the API objects, not by hand' },
    schema: [
      {
        type: 'object',
        properties: {
          facade: { type: 'array', items: { type: 'string' } },
          library: { type: 'array', items: { type: 'string' } },
          fetch: { type: 'array', items: { type: 'string' } },
          xhr: { type: 'array', items: { type: 'string' } },
          push: { type: 'array', items: { type: 'string' } },
        },
        additionalProperties: false,
      },
    ],
    messages: {
      facade:
        "the HTTP facade ({{name}} of '{{source}}') is for the API objects: reach the endpoint through apiOf(moduleCode, entityType)",
      library:
        "'{{source}}' is imported by the HTTP client only: reach the endpoint through apiOf(moduleCode, entityType)",
      fetch:
        'fetch is called by the download helpers only (core/request/download.js): reach the endpoint through apiOf(moduleCode, entityType), save a file through the helpers',
      xhr: "the window's XMLHttpRequest is for the storage upload only: reach the endpoint through apiOf(moduleCode, entityType)",
      push: "the window's {{name}} is the push module's (core/push/): take pushed messages from it, reach an endpoint through apiOf(moduleCode, entityType)",
    },
  },
  create(context) {
    const options = context.options[0] ?? {}
    const file = fromWeb(context.filename)
    const mayUse = (kind) => ownedBy(options[kind] ?? [], file)
    const isFacade = (source) => typeof source === 'string' && FACADE_MODULES.has(moduleOf(source, context.filename))
    const whole = (module) => moduleOf(module, context.filename) !== 'core/request'

    const checkImport = (node) => {
      const source = sourceOf(node)
      if (!source) return
      if (HTTP_LIBRARY.test(source)) {
        if (!mayUse('library')) context.report({ node, messageId: 'library', data: { source } })
        return
      }
      if (!isFacade(source) || mayUse('facade')) return
      const specifiers = node.specifiers ?? []
      if (node.type === 'ImportExpression' || node.type === 'ExportAllDeclaration' || whole(source)) {
        context.report({ node, messageId: 'facade', data: { name: 'the module', source } })
        return
      }
      for (const spec of specifiers) {
        const name =
          spec.type === 'ImportSpecifier'
            ? spec.imported.name
            : spec.type === 'ExportSpecifier'
              ? spec.local.name
              : spec.type === 'ImportDefaultSpecifier'
                ? 'default'
                : '*'
        if (name === '*' || FACADE_NAMES.has(name)) {
          context.report({
            node: spec,
            messageId: 'facade',
            data: { name: name === '*' ? 'the module' : name, source },
          })
        }
      }
    }
    return {
      ImportDeclaration: checkImport,
      ExportNamedDeclaration: checkImport,
      ExportAllDeclaration: checkImport,
      ImportExpression: checkImport,
      // The window's fetch, XMLHttpRequest, push channels and beacon, called or not (a name for
      // them is as good as a call).
      Identifier(node) {
        const parent = node.parent
        if (parent.type === 'MemberExpression' && parent.property === node && !parent.computed) return
        if (parent.type === 'Property' && parent.key === node && !parent.computed) return
        checkWindow(node, node)
      },
      MemberExpression(node) {
        checkWindow(node, node)
        if (BEACON.has(memberName(node)) && isNavigator(context, node.object) && !mayUse('push')) {
          context.report({ node, messageId: 'push', data: { name: 'navigator.sendBeacon' } })
        }
      },
      VariableDeclarator(node) {
        for (const { node: prop, name, navigator } of destructuredNames(context, node)) {
          if (navigator) {
            if (BEACON.has(name) && !mayUse('push')) {
              context.report({ node: prop, messageId: 'push', data: { name: 'navigator.sendBeacon' } })
            }
          } else checkName(prop, name)
        }
      },
    }

    /** Reports `name`, a thing of the window, where its owner is not this file. */
    function checkName(node, name) {
      if (FETCH.has(name) && !mayUse('fetch')) context.report({ node, messageId: 'fetch' })
      if (XHR.has(name) && !mayUse('xhr')) context.report({ node, messageId: 'xhr' })
      if (PUSH.has(name) && !mayUse('push')) context.report({ node, messageId: 'push', data: { name } })
    }
    function checkWindow(node) {
      for (const names of [FETCH, XHR, PUSH]) {
        if (isWindowMember(context, node, names))
          checkName(node, node.type === 'Identifier' ? node.name : memberName(node))
      }
    }
  },
}

export default {
  rules: { 'no-chart-library': noChartLibrary, 'no-hand-polling': noHandPolling, 'no-hand-requests': noHandRequests },
}
