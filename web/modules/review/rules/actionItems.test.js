import { describe, expect, it } from 'vitest'
import {
  ACTION_TYPE_FALLBACK_OPTIONS,
  buildActionItemFromReflection,
  canAddActionItem,
  createLinkRefusal,
  getActionTypeText,
  getCloseStatusText,
  linkLabel,
  normalizeActionItemsForSave,
  normalizePreviousActionItems,
  previousVerdictsForSave,
  removalQuestion,
  resolveReviewReflectionFields,
} from './actionItems.js'

const item = (content, extra = {}) => ({ content, ...extra })

describe('labels of action types and statuses', () => {
  it('INCREASE reads 增加 and DECREASE 减少', () => {
    expect(ACTION_TYPE_FALLBACK_OPTIONS.slice(0, 2)).toEqual([
      { value: 'INCREASE', label: '增加' },
      { value: 'DECREASE', label: '减少' },
    ])
  })
  it.each([
    [getActionTypeText, 'INCREASE', '', '增加'],
    [getActionTypeText, 'DECREASE', undefined, '减少'],
    [getActionTypeText, 'STOP', '  ', '停止'],
    [getActionTypeText, 'STOP', '叫停', '叫停'],
    [getActionTypeText, 'ODD', '', 'ODD'],
    [getCloseStatusText, 'NOT_IMPROVED', '', '未改善'],
    [getCloseStatusText, '', '', ''],
  ])('%#: %s %j → %s', (fn, code, name, text) => expect(fn(code, name)).toBe(text))
})

describe('reflection fields of a template and a period', () => {
  it.each([
    ['WEEKLY', 'GENERAL', ['wellDone', 'needImprove', 'lessonsLearned', 'reflection'], '这周哪 3 件事做成了？'],
    ['FORTNIGHT', 'general', ['wellDone', 'needImprove', 'lessonsLearned', 'reflection'], '这段时间做得最顺的是什么？'],
    ['DAILY', 'KPT', ['wellDone', 'needImprove', 'lessonsLearned'], 'KEEP · 哪些做法值得保持？'],
    ['DAILY', '4ls', ['wellDone', 'needImprove', 'lessonsLearned', 'reflection'], 'LIKED · 这段时间最喜欢什么？'],
  ])('%s %s', (period, template, keys, firstPlaceholder) => {
    const fields = resolveReviewReflectionFields(period, template)
    expect(fields.map((f) => f.key)).toEqual(keys)
    expect(fields[0].placeholder).toBe(firstPlaceholder)
  })
})

describe('an action item from a reflection field', () => {
  const long = '停'.repeat(250)
  it.each([
    ['reflection', '有内容', [], null, '该栏位不支持创建行动项'],
    ['needImprove', '   ', [], null, '请先填写该栏反思内容'],
    ['needImprove', '少开会', [item('a'), item('b'), item('c')], null, '一期复盘最多 3 条行动项'],
    ['needImprove', ' 少开会 ', [item('a'), item('b'), item('  ')], { actionType: 'STOP', content: '少开会' }, ''],
    ['wellDone', '晨跑', [], { actionType: 'KEEP', content: '晨跑' }, ''],
    ['lessonsLearned', '读书', [], { actionType: 'START', content: '读书' }, ''],
    [
      'needImprove',
      long,
      [],
      { actionType: 'STOP', content: '停'.repeat(200) },
      '内容超过 200 字，已截取前 200 字生成行动项，反思原文未改动，可在行动项区继续编辑',
    ],
  ])('%s %j', (key, text, items, expected, message) => {
    const result = buildActionItemFromReflection(key, text, items)
    expect(result.message).toBe(message)
    if (expected) expect(result.item).toMatchObject({ ...expected, id: '', closeStatus: 'UNVERIFIED', linkType: '' })
    else expect(result.item).toBeNull()
  })

  it.each([
    [[item('a'), item('b'), item('')], true],
    [[item('a'), item('b'), item('c')], false],
    [[], true],
  ])('adding beside %j: %s', (items, can) => expect(canAddActionItem(items)).toBe(can))
})

describe('what is saved', () => {
  it('drops blank items, trims, fills defaults and numbers from 1', () => {
    const saved = normalizeActionItemsForSave([
      item('  ', { sortOrder: 1 }),
      item(' 周会发议程 ', { actionType: '', closeStatus: '', sortOrder: 7, linkId: 't1' }),
      item('少刷手机', { actionType: 'DECREASE' }),
    ])
    expect(saved).toEqual([
      { content: '周会发议程', actionType: 'START', closeStatus: 'UNVERIFIED', sortOrder: 1, linkId: 't1' },
      { content: '少刷手机', actionType: 'DECREASE', closeStatus: 'UNVERIFIED', sortOrder: 2 },
    ])
  })

  it('previous items keep only their verdicts', () => {
    const previous = normalizePreviousActionItems([
      { id: 'p1', content: 'x', closeStatus: 'IMPROVED', closeRemark: '理由', linkInvalid: 1 },
      { id: 'p2' },
      null,
    ])
    expect(previous[1]).toMatchObject({
      id: 'p2',
      content: '',
      closeStatus: 'UNVERIFIED',
      closeRemark: '',
      linkInvalid: false,
    })
    expect(previousVerdictsForSave(previous)).toEqual([
      { id: 'p1', closeStatus: 'IMPROVED', closeRemark: '理由' },
      { id: 'p2', closeStatus: 'UNVERIFIED', closeRemark: '' },
      { id: '', closeStatus: 'UNVERIFIED', closeRemark: '' },
    ])
  })
})

describe('links of an item', () => {
  it.each([
    [item(''), 'TASK', '请先填写行动内容'],
    [item('一'.repeat(21)), 'HABIT', '习惯名称上限 20 字，请先精简内容'],
    [item('一'.repeat(20)), 'HABIT', ''],
    [item('一'.repeat(21)), 'TASK', ''],
  ])('%# creating a %s', (row, type, refusal) => expect(createLinkRefusal(row, type)).toBe(refusal))

  it.each([
    [{ linkType: 'TASK', linkName: '周会' }, '任务：周会'],
    [{ linkType: 'HABIT', linkName: '喝水' }, '习惯：喝水'],
    [{ linkType: 'X', linkName: 'y' }, '关联：y'],
  ])('label of %j', (row, text) => expect(linkLabel(row)).toBe(text))

  it.each([
    [
      'TASK',
      '一并移除会永久删除「周会」及其日志、附件等从属数据，此操作不可撤销。若只想解除关联并保留对象，请点「保留」。',
    ],
    ['HABIT', '一并移除会永久删除「周会」及其全部打卡记录，此操作不可撤销。若只想解除关联并保留对象，请点「保留」。'],
  ])('removal question of a %s', (linkType, message) => {
    expect(removalQuestion({ linkType, linkName: '周会' })).toEqual({ title: '移除关联对象？', message })
  })
})
