import { describe, it, expect } from 'vitest'
import { pathResolve } from './path.js'

describe('pathResolve', () => {
  it.each([
    ['', 'a', '/a'],
    ['', '/a', '/a'],
    ['/a', 'b', '/a/b'],
    ['/a/', '/b', '/a/b'],
    ['/a', '', '/a'],
    ['', '', ''],
    ['/a//b', 'c//d', '/a/b/c/d'],
    ['/a', 'https://example.com//x', 'https://example.com//x'],
    ['/a', 'http://example.com', 'http://example.com'],
    ['/a', '//cdn.example.com/x', '//cdn.example.com/x'],
    ['/a', 'www.example.com/docs', 'www.example.com/docs'],
    ['/a', 'list', '/a/list'],
    ['/a', undefined, '/a'],
  ])('%j + %j -> %j', (parent, path, out) => {
    expect(pathResolve(parent, path)).toBe(out)
  })
})
