import { describe, expect, it, vi } from 'vitest'
import { onPress } from './pressable.js'

describe('onPress', () => {
  it.each([
    ['click', 'click', {}, true, false],
    ['Enter', 'keydown', { key: 'Enter' }, true, true],
    ['Space', 'keydown', { key: ' ' }, true, true],
    ['Tab', 'keydown', { key: 'Tab' }, false, false],
    ['a letter', 'keydown', { key: 'a' }, false, false],
  ])('%s: runs the handler %s', (_, type, init, runs, prevented) => {
    const handler = vi.fn()
    const event = { ...init, preventDefault: vi.fn() }
    onPress(handler)[type](event)
    expect(handler).toHaveBeenCalledTimes(runs ? 1 : 0)
    expect(event.preventDefault).toHaveBeenCalledTimes(prevented ? 1 : 0)
  })
})
