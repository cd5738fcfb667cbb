import { describe, it, expect } from 'vitest'
import { isWebUrl } from './url.js'

describe('isWebUrl', () => {
  it.each([
    ['https://example.test/path?q=1', true],
    ['http://127.0.0.1:8080/', true],
    ['  https://example.test  ', true],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['orvela://app/index.html', false],
    ['data:text/html,<b>x</b>', false],
    ['//example.test/no-scheme', false],
    ['', false],
    [null, false],
    [42, false],
  ])('%s -> %s', (input, expected) => {
    expect(isWebUrl(input)).toBe(expected)
  })
})
