import { describe, expect, it } from 'vitest'
import { configuredCardCount, configuredText } from './desktopConfig.js'
import { contentEditorOf } from './contentTemplate.js'

const card = (i) => ({ i, x: 0, y: 0, w: 4, h: 4, config: { name: i, code: 'notice', paramList: [] } })

describe('a desktop template says how many cards its layout holds', () => {
  it.each([
    ['', null, ''],
    ['   ', null, ''],
    [null, null, ''],
    [undefined, null, ''],
    [JSON.stringify([card('a'), card('b')]), 2, '已配置 2 个组件'],
    ['[]', 0, '已配置 0 个组件'],
    ['{not json', 0, '已配置 0 个组件'],
    ['{"i":"a"}', 0, '已配置 0 个组件'],
    ['"text"', 0, '已配置 0 个组件'],
  ])('%j → %j cards, "%s"', (text, count, sentence) => {
    expect(configuredCardCount(text)).toBe(count)
    expect(configuredText(text)).toBe(sentence)
  })
})

describe("a content template's body follows its type", () => {
  it.each([
    ['TEXT', 'text'],
    ['HTML', 'markdown'],
    ['NONE', null],
    ['', null],
    [undefined, null],
  ])('%j is edited as %j', (type, editor) => {
    expect(contentEditorOf(type)).toBe(editor)
  })
})
