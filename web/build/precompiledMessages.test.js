import { describe, expect, it } from 'vitest'
import { createI18n } from 'vue-i18n'
import { compileMessages } from './precompiledMessages.mjs'
import en from '@/locales/en.js'

const translator = (messages) =>
  createI18n({ legacy: false, locale: 'en', messages: { en: messages }, missingWarn: false, fallbackWarn: false })
    .global

describe('precompiled messages', () => {
  const source = {
    common: {
      ok: 'OK',
      greet: 'Hello, {name}!',
      list: '{0} of {1}',
      linked: '@:common.ok then',
      literal: "at {'@'} home",
    },
    count: 'none | one | {n} items',
  }
  const compiled = translator(compileMessages(source))

  it.each([
    ['common.ok', [], 'OK'],
    ['common.greet', [{ name: 'Ann' }], 'Hello, Ann!'],
    ['common.list', [[2, 5]], '2 of 5'],
    ['common.linked', [], 'OK then'],
    ['common.literal', [], 'at @ home'],
    ['count', [0], 'none'],
    ['count', [1], 'one'],
    ['count', [7], '7 items'],
  ])('%s %j reads %j', (key, args, text) => {
    expect(compiled.t(key, ...args)).toBe(text)
  })

  it('turns every text into a tree and keeps the families', () => {
    const tree = compileMessages(source)
    expect(Object.keys(tree.common)).toEqual(Object.keys(source.common))
    expect(typeof tree.common.ok).toBe('object')
    expect(typeof tree.count).toBe('object')
  })

  it('gives the page message files as trees', () => {
    expect(typeof en.common.closeAll).toBe('object')
    expect(translator(en).t('common.closeAll')).toBe('Close all')
  })

  it.each([
    ['a broken placeholder', { family: { bad: 'Hello {name' } }, /family\.bad/],
    ['a value that is not text', { family: { n: 3 } }, /family\.n is neither/],
  ])('fails the build on %s, naming the key', (_, messages, error) => {
    expect(() => compileMessages(messages)).toThrow(error)
  })
})
