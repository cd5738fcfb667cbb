import { describe, expect, test } from 'vitest'
import { applyRows, keepSelection, mergeRows, sameData } from './keyedRows.js'

const r = (id, name = `n${id}`, extra = {}) => ({ id, name, ...extra })

describe('laying an answer over the rows shown', () => {
  // each case: rows shown, the answer, which answer rows must be the shown objects (by index in
  // the shown rows; null = the answer's own object), and whether the array changed
  test.each([
    ['an equal answer keeps every object', [r('a'), r('b')], [r('a'), r('b')], [0, 1], false],
    ['a changed row alone is replaced', [r('a'), r('b'), r('c')], [r('a'), r('b', 'new'), r('c')], [0, null, 2], true],
    ['a row gone leaves, the rest keep their objects', [r('a'), r('b'), r('c')], [r('a'), r('c')], [0, 2], true],
    ['a new row comes in as answered', [r('a')], [r('a'), r('z')], [0, null], true],
    ['a new order keeps the objects, moved', [r('a'), r('b')], [r('b'), r('a')], [1, 0], true],
    ['a nested change counts', [r('a', 'x', { tags: [1, 2] })], [r('a', 'x', { tags: [1, 3] })], [null], true],
    ['an added field counts', [r('a')], [r('a', 'na', { done: true })], [null], true],
    ['a field turned null counts', [r('a', 'x', { goal: 'g' })], [r('a', 'x', { goal: null })], [null], true],
    ['rows without an id are never matched', [{ name: 'x' }], [{ name: 'x' }], [null], true],
    ['an empty answer empties the rows', [r('a')], [], [], true],
    ['nothing shown, nothing answered', [], [], [], false],
  ])('%s', (_, shown, answer, keptFrom, changed) => {
    const target = [...shown]
    expect(applyRows(target, answer)).toBe(changed)
    expect(target).toEqual(answer)
    expect(target.map((row) => shown.indexOf(row))).toEqual(keptFrom.map((i) => (i === null ? -1 : i)))
  })

  test('the array written is the one given, shortened in place', () => {
    const target = [r('a'), r('b'), r('c')]
    const same = target
    applyRows(target, [r('c')])
    expect(same).toBe(target)
    expect(target).toEqual([r('c')])
  })

  test('merging does not touch the rows shown', () => {
    const shown = [r('a'), r('b')]
    const copy = structuredClone(shown)
    mergeRows(shown, [r('b', 'changed')])
    expect(shown).toEqual(copy)
  })
})

describe('plain data equality', () => {
  test.each([
    [1, 1, true],
    ['1', 1, false],
    [null, undefined, false],
    [null, null, true],
    [Number.NaN, Number.NaN, true],
    [[1, 2], [1, 2], true],
    [[1, 2], [2, 1], false],
    [[], {}, false],
    [{ a: 1, b: undefined }, { a: 1 }, false],
    [{ a: 1, b: undefined }, { a: 1, c: undefined }, false],
    [{ a: { b: [1, { c: 'x' }] } }, { a: { b: [1, { c: 'x' }] } }, true],
    [{ a: { b: [1, { c: 'x' }] } }, { a: { b: [1, { c: 'y' }] } }, false],
  ])('%j and %j: %s', (a, b, same) => {
    expect(sameData(a, b)).toBe(same)
    expect(sameData(b, a)).toBe(same)
  })
})

describe('the selection after an answer', () => {
  test.each([
    ['rows still listed stay ticked', ['a', 'b'], ['a', 'b', 'c'], ['a', 'b']],
    ['a row gone leaves the selection', ['a', 'b'], ['b', 'c'], ['b']],
    ['ticking order is kept', ['c', 'a'], ['a', 'b', 'c'], ['c', 'a']],
    ['nothing listed, nothing ticked', ['a'], [], []],
    ['nothing ticked stays so', [], ['a'], []],
  ])('%s', (_, ticked, listed, kept) => {
    const rows = listed.map((id) => r(id, 'now'))
    const selection = keepSelection(
      ticked.map((id) => r(id, 'then')),
      rows,
    )
    expect(selection.map((row) => row.id)).toEqual(kept)
    // the selection holds the rows listed now, not the objects of an earlier answer
    for (const row of selection) expect(rows).toContain(row)
  })
})

// A table given rows without a key forgets its ticks when the rows are laid over again: every
// table with a selection column in the page code is keyed by id.
describe('tables with a selection column', () => {
  const sources = import.meta.glob(['../../core/**/*.vue', '../../modules/**/*.vue'], {
    query: '?raw',
    import: 'default',
    eager: true,
  })
  const tables = Object.entries(sources).flatMap(([file, text]) =>
    [...text.matchAll(/<(el-table|ElTable)(?=[\s>])((?:"[^"]*"|[^>"])*)>([\s\S]*?)<\/\1>/g)]
      .filter((m) => /type="selection"/.test(m[3].split(/<(?:el-table|ElTable)(?=[\s>])/)[0]))
      .map((m) => [file, m[2]]),
  )
  test('there are such tables', () => expect(tables.length).toBeGreaterThan(0))
  test.each(tables)('%s keys its rows by id', (_, attributes) => {
    expect(attributes).toMatch(/\srow-key="id"/)
  })
})
