// Reconnect delays of the server-event stream: doubling from the first delay, capped, spread by a
// random share so that many windows do not reconnect in step after a service restart.

export const SSE_DEFAULTS = Object.freeze({
  retryInterval: 3000,
  maxRetryInterval: 30000,
  maxRetry: -1,
  jitterRatio: 0.3,
})

/**
 * The delay before reconnect number `retryCount` (1 for the first): retryInterval × 2^(count − 1),
 * at most maxRetryInterval, times a factor from 1 − jitterRatio to 1 + jitterRatio, in whole ms.
 * `random` answers a number in [0, 1).
 */
export function reconnectDelay(retryCount, options = SSE_DEFAULTS, random = Math.random) {
  const { retryInterval, maxRetryInterval, jitterRatio } = { ...SSE_DEFAULTS, ...options }
  const exponent = Math.max(0, retryCount - 1)
  const base = Math.min(retryInterval * 2 ** exponent, maxRetryInterval)
  const factor = 1 - jitterRatio + random() * 2 * jitterRatio
  return Math.round(base * factor)
}

/** True while another reconnect is allowed (`maxRetry` −1 means without limit). */
export function mayRetry(retryCount, maxRetry) {
  return maxRetry === -1 || retryCount < maxRetry
}
