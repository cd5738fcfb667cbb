// A signed-in session as the page keeps it in local storage, for browser and desktop tests alike.

// The page's storage cache keeps each value as {c: created, e: expires, v: the value's JSON text}.
const NEVER = new Date('9999-12-31T23:59:59Z').getTime()
export const cacheEntry = (value) => JSON.stringify({ c: Date.now(), e: NEVER, v: JSON.stringify(value) })

/** The local-storage entries of a signed-in `user` (as the stand-in's signIn answers it). */
export const sessionEntries = (user) => ({ CorvinbaseToken: cacheEntry(user.token), CorvinbaseUser: cacheEntry(user) })
