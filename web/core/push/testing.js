// Stand-ins for the browser's EventSource and WebSocket, driven by the tests.

export class FakeEventSource {
  static instances = []

  constructor(url) {
    this.url = url
    this.closed = false
    this.named = new Map()
    FakeEventSource.instances.push(this)
  }

  static latest() {
    return FakeEventSource.instances[FakeEventSource.instances.length - 1]
  }

  static reset() {
    FakeEventSource.instances = []
  }

  addEventListener(event, fn) {
    if (!this.named.has(event)) this.named.set(event, new Set())
    this.named.get(event).add(fn)
  }

  removeEventListener(event, fn) {
    this.named.get(event)?.delete(fn)
  }

  close() {
    this.closed = true
  }

  open() {
    this.onopen?.({})
  }

  message(data, lastEventId = '') {
    this.onmessage?.({ data, lastEventId })
  }

  named_(event, data) {
    for (const fn of this.named.get(event) || []) fn({ data })
  }

  fail() {
    this.onerror?.({})
  }
}

export class FakeWebSocket {
  static instances = []

  constructor(url) {
    this.url = url
    this.readyState = 0
    this.sent = []
    this.closed = false
    FakeWebSocket.instances.push(this)
  }

  static latest() {
    return FakeWebSocket.instances[FakeWebSocket.instances.length - 1]
  }

  static reset() {
    FakeWebSocket.instances = []
  }

  send(text) {
    if (this.readyState !== 1) throw new Error('not open')
    this.sent.push(JSON.parse(text))
  }

  close() {
    this.closed = true
    this.readyState = 3
  }

  open() {
    this.readyState = 1
    this.onopen?.({})
  }

  receive(frame) {
    this.onmessage?.({ data: typeof frame === 'string' ? frame : JSON.stringify(frame) })
  }

  drop() {
    this.readyState = 3
    this.onerror?.({})
    this.onclose?.({})
  }

  sentTypes() {
    return this.sent.map((frame) => frame.type)
  }
}
