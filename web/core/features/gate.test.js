import { describe, it, expect, afterEach, vi } from 'vitest'

afterEach(() => {
  vi.doUnmock('@/core/stores/config.js')
  vi.resetModules()
})

async function gateWith(storeModule) {
  vi.resetModules()
  // Both names exist on the module; a missing one is undefined, as in a plain module.
  vi.doMock('@/core/stores/config.js', () => ({
    useConfigStoreWithOut: undefined,
    useConfigStore: undefined,
    ...storeModule,
  }))
  return (await import('./gate.js')).isFeatureEnabled
}

const storeAnswering = (answer) => ({ isFeatureEnabled: answer })

describe('isFeatureEnabled against an unusual store module', () => {
  it.each([
    ['no store function at all', {}, true],
    [
      'a store function that throws',
      {
        useConfigStoreWithOut: () => {
          throw new Error('no pinia')
        },
      },
      true,
    ],
    ['a store without the test', { useConfigStore: () => ({}) }, true],
    [
      'a test that throws',
      {
        useConfigStore: () =>
          storeAnswering(() => {
            throw new Error('x')
          }),
      },
      true,
    ],
    ['an answer that is not an explicit false', { useConfigStore: () => storeAnswering(() => 0) }, true],
    ['an explicit false', { useConfigStore: () => storeAnswering(() => false) }, false],
    [
      'both functions (the one for outside components wins)',
      { useConfigStoreWithOut: () => storeAnswering(() => false), useConfigStore: () => storeAnswering(() => true) },
      false,
    ],
  ])('%s', async (_name, module, expected) => {
    const isFeatureEnabled = await gateWith(module)
    expect(isFeatureEnabled('habit')).toBe(expected)
  })
})
