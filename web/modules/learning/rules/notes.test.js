import { describe, expect, it } from 'vitest'
import { normalizeListSpacing, truncateNoteContent } from './notes.js'

const filler = (n, ch = '字') => ch.repeat(n)

describe('note preview cut', () => {
  const link = `[${filler(14, 'l')}](https://e.x/${filler(3, 'p')})` // 33 characters
  it.each([
    ['short text whole', filler(100), filler(100)],
    ['plain cut at 100', filler(150), `${filler(100)}...`],
    ['link over 90-123 cut before it', `${filler(90)}${link}${filler(30)}`, `${filler(90)}...`],
    ['link ending at 100 is kept', `${filler(67)}${link}${filler(50)}`, `${filler(67)}${link}...`],
    ['inline code cut before', `${filler(95)}\`code here\`${filler(50)}`, `${filler(95)}...`],
    ['image cut before', `${filler(98)}![pic](https://e.x/a.png)${filler(20)}`, `${filler(98)}...`],
    [
      'fence at start kept whole',
      `\`\`\`\n${filler(120, 'c')}\n\`\`\`\n${filler(20)}`,
      `\`\`\`\n${filler(120, 'c')}\n\`\`\`...`,
    ],
    ['unclosed fence runs to the end', `${filler(50)}\n\`\`\`\n${filler(120, 'c')}`, `${filler(50)}\n...`],
    [
      'inline code inside a fence follows the fence',
      `${filler(60)}\`\`\`\n${filler(30)}\`x\`${filler(30)}\n\`\`\``,
      `${filler(60)}...`,
    ],
  ])('%s', (_, text, preview) => {
    expect(truncateNoteContent(text)).toBe(preview)
  })
})

describe('list spacing', () => {
  it.each([
    ['list between paragraphs', '要点：\n1. 先读\n2. 再练\n总结', '要点：\n\n1. 先读\n2. 再练\n\n总结'],
    ['bullets', '清单\n- a\n* b\n+ c\n完', '清单\n\n- a\n* b\n+ c\n\n完'],
    ['already spaced stays', '要点：\n\n1. 先读\n\n总结', '要点：\n\n1. 先读\n\n总结'],
    ['list first', '1. a\n2. b', '1. a\n2. b'],
    [
      'continuations stay in the list',
      '题目\n1. 步骤\n  细节\n1）其一\n。补充\n• 点\n结尾',
      '题目\n\n1. 步骤\n  细节\n1）其一\n。补充\n• 点\n\n结尾',
    ],
    ['no list untouched', 'a\nb\n\nc', 'a\nb\n\nc'],
    ['dash without space is text', '-1 度\n气温', '-1 度\n气温'],
  ])('%s', (_, text, normalized) => {
    expect(normalizeListSpacing(text)).toBe(normalized)
  })
})
