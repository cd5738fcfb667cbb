// Server push of the page application: the server-event stream, the WebSocket and the system
// notifications that show pushed messages. Both channels close when the session ends: at sign-out
// (the cache clearing announces it on the page's event bus) and when the service answers 401.
import { emitter, SESSION_CLEARED } from '@/core/utils/emitter.js'
import { onSessionExpired } from '@/core/request/session.js'
import { GlobalSSE, SSE_STATUS, sseInstance } from './sse.js'
import { MyWebSocket, WS_MESSAGE, webSocketUrl } from './websocket.js'

export { GlobalSSE, SSE_STATUS, sseInstance, MyWebSocket, WS_MESSAGE, webSocketUrl }
export { showSystemNotification, showInPageNotice, presentNotice, NEW_MESSAGE_TITLE } from './notify.js'
export { reconnectDelay, SSE_DEFAULTS } from './backoff.js'

let webSocket = null

/** The window's stream client ($sse), created with the default options on first use. */
export function getGlobalSSE() {
  return sseInstance.getInstance()
}

/** The window's WebSocket client ($webSocket), created idle on first use. */
export function getWebSocket() {
  if (!webSocket) webSocket = new MyWebSocket()
  return webSocket
}

/** Closes the stream (on request, so nothing reopens it) and the WebSocket, where they exist. */
export function closePushChannels() {
  const sse = sseInstance.peek()
  if (sse && sse.getStatus() !== SSE_STATUS.CLOSED_BY_REQUEST) sse.close(true)
  if (webSocket) webSocket.close()
}

emitter.on(SESSION_CLEARED, closePushChannels)
onSessionExpired(closePushChannels)
