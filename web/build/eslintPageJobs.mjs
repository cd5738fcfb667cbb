// Lint rules that keep one way for two jobs of the page:
// - "jobs/no-chart-library": charts are drawn by the Echart component; only it, the registration
//   of chart types and the boot module that registers the global chart tag import the library.
// - "jobs/no-hand-polling": asking again and again at a fixed beat goes through createPoller (or,
//   to wait for a component's ref, until() of @vueuse/core), not through a hand-made timer loop.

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

/** `setTimeout` / `window.setTimeout` (and the same for setInterval): the timer's name, else null. */
function timerName(call) {
  const callee = call.callee
  if (callee.type === 'Identifier' && TIMERS.has(callee.name)) return callee.name
  if (
    callee.type === 'MemberExpression' &&
    !callee.computed &&
    TIMERS.has(callee.property.name) &&
    ['window', 'globalThis'].includes(callee.object.name)
  ) {
    return callee.property.name
  }
  return null
}

/**
 * A fixed wait (a number, a constant's name, or none): the beat of a poll. A wait computed each
 * time (until midnight, until a reminder is due) schedules a single event, not a poll.
 */
function isFixedDelay(delay) {
  if (!delay) return true
  if (delay.type === 'Literal') return typeof delay.value === 'number'
  return delay.type === 'Identifier' && /^[A-Z][A-Z0-9_]*$/.test(delay.name)
}

const isFunction = (node) =>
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

/** True when `node` (the timer's callback) is, or calls, one of `names`. */
function callsAny(node, names) {
  if (node.type === 'Identifier') return names.has(node.name)
  let found = false
  const visit = (n) => {
    if (found || !n || typeof n.type !== 'string') return
    if (n.type === 'CallExpression' && n.callee.type === 'Identifier' && names.has(n.callee.name)) {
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
    },
  },
  create(context) {
    return {
      CallExpression(node) {
        const timer = timerName(node)
        if (!timer) return
        const [callback, delay] = node.arguments
        if (!callback) return
        if (timer === 'setInterval' && isFunction(callback) && callback.async) {
          context.report({ node, messageId: 'interval' })
          return
        }
        if (!isFixedDelay(delay)) return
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

export default { rules: { 'no-chart-library': noChartLibrary, 'no-hand-polling': noHandPolling } }
