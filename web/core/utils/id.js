import { nanoid } from 'nanoid'

function randomInt(maxExclusive) {
  const buffer = new Uint32Array(1)
  globalThis.crypto.getRandomValues(buffer)
  return buffer[0] % maxExclusive
}

const hexGroup = () => randomInt(0x10000).toString(16).padStart(4, '0')

/**
 * Identifier of four parts joined by "_": a number from the clock plus a random number up to
 * 10000, then three groups of four hex digits. It names the session of a QR-code sign-in, so its
 * random parts come from the platform's cryptographic source.
 */
export function uuid(now = new Date()) {
  const clock = now.getDay() + now.getHours() + now.getMinutes() + now.getSeconds() + now.getMilliseconds()
  return [clock + randomInt(10001), hexGroup(), hexGroup(), hexGroup()].join('_')
}

/** A short random identifier for keys of rows, items and components. */
export function shortId(size = 10) {
  return nanoid(size)
}
