// A fake desktop shell for page unit tests: installs `window.__orvela` with the same surface as the
// real one (invoke, listen, emit, label), records every call and answers from a table.
//
//   const shell = installFakeShell({ answers: { get_distribution_channel: 'msix' },
//                                    failures: { set_custom_reminder: 'boom' }, label: 'main' })
//   shell.calls('set_custom_reminder')   -> [{command, args}]
//   shell.emit('tray-action', 'start')   -> number of handlers reached
//   shell.remove()
//
// An answer may be a function (args) => value | Promise, which lets a test hold a command open.
// `refuseEvents: true` makes listen reject as the shell does in pop-up windows.

const ACL_REFUSAL = (command) => `Command ${command} not allowed by ACL`

export function installFakeShell({ answers = {}, failures = {}, label = 'main', refuseEvents = false } = {}) {
  const calls = []
  const listeners = new Map()
  const state = { answers: { ...answers }, failures: { ...failures }, refuseEvents }

  async function invoke(command, args = {}) {
    calls.push({ command, args })
    if (Object.prototype.hasOwnProperty.call(state.failures, command)) throw state.failures[command]
    const answer = state.answers[command]
    return typeof answer === 'function' ? answer(args) : answer === undefined ? null : answer
  }

  let nextId = 1
  async function listen(event, handler) {
    calls.push({ command: 'core:event|listen', args: { event } })
    if (state.refuseEvents) throw ACL_REFUSAL('core:event|listen')
    const id = nextId++
    if (!listeners.has(event)) listeners.set(event, new Map())
    listeners.get(event).set(id, handler)
    return () => {
      listeners.get(event)?.delete(id)
      return Promise.resolve(null)
    }
  }

  function dispatch(event, payload) {
    const forEvent = listeners.get(event)
    if (!forEvent) return 0
    for (const [id, handler] of [...forEvent]) handler({ event, id, payload })
    return forEvent.size
  }

  window.__orvela = {
    invoke,
    listen,
    emit: (event, payload) => invoke('core:event|emit', { event, payload }),
    label,
    _dispatch: dispatch,
  }

  return {
    calls: (command) => calls.filter((call) => !command || call.command === command),
    commands: () => calls.map((call) => call.command),
    clearCalls: () => {
      calls.length = 0
    },
    answer(command, value) {
      delete state.failures[command]
      state.answers[command] = value
    },
    fail(command, reason) {
      state.failures[command] = reason
    },
    refuseEvents(value = true) {
      state.refuseEvents = value
    },
    emit: dispatch,
    listenerCount: (event) => listeners.get(event)?.size ?? 0,
    remove() {
      delete window.__orvela
    },
  }
}

export { ACL_REFUSAL }
