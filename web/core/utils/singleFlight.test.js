import { describe, expect, it } from 'vitest'
import { createSingleFlight } from './singleFlight.js'

function deferred() {
  let resolve, reject
  const promise = new Promise((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

describe('createSingleFlight', () => {
  it('drops a second run of a key while the first runs, and runs again once it has ended', async () => {
    const flight = createSingleFlight()
    const box = deferred()
    let starts = 0
    const job = () => {
      starts += 1
      return box.promise
    }
    const first = flight.run('reset', job)
    expect(flight.run('reset', job)).toBeNull()
    expect(flight.run('reset', job)).toBeNull()
    await Promise.resolve()
    expect(starts).toBe(1)
    box.resolve('answered')
    await expect(first).resolves.toBe('answered')
    expect(flight.isRunning('reset')).toBe(false)
    const again = flight.run('reset', () => 'second')
    await expect(again).resolves.toBe('second')
  })

  it.each([
    ['rejects', () => Promise.reject(new Error('refused'))],
    [
      'throws',
      () => {
        throw new Error('broken')
      },
    ],
  ])('a job that %s frees its key', async (_, failing) => {
    const flight = createSingleFlight()
    await expect(flight.run('check', failing)).rejects.toThrow()
    expect(flight.isRunning('check')).toBe(false)
    await expect(flight.run('check', () => 'ok')).resolves.toBe('ok')
  })

  it('keeps keys apart', async () => {
    const flight = createSingleFlight()
    const box = deferred()
    flight.run('reset', () => box.promise)
    const other = flight.run('check', () => 'checked')
    await expect(other).resolves.toBe('checked')
    expect(flight.isRunning('reset')).toBe(true)
    box.resolve()
  })
})
