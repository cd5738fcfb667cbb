// Reflection prompts and the rules of a review's action items.
import { resolveReflectionTemplateFields } from '@/core/constants/review.js'

export const ACTION_TYPE = Object.freeze({
  INCREASE: 'INCREASE',
  DECREASE: 'DECREASE',
  START: 'START',
  STOP: 'STOP',
  KEEP: 'KEEP',
})
export const ACTION_STATUS = Object.freeze({
  IMPROVED: 'IMPROVED',
  NOT_IMPROVED: 'NOT_IMPROVED',
  UNVERIFIED: 'UNVERIFIED',
})
export const ACTION_LINK_TYPE = Object.freeze({ TASK: 'TASK', HABIT: 'HABIT' })
export const ACTION_TYPE_DICTIONARY_CODE = 'ReviewActionType'
export const ACTION_STATUS_DICTIONARY_CODE = 'ReviewActionStatus'
export const ACTION_ITEM_MAX_COUNT = 3
export const ACTION_ITEM_CONTENT_MAX_LENGTH = 200
export const CLOSE_REMARK_MAX_LENGTH = 500
export const HABIT_NAME_MAX_LENGTH = 20

// "增加" raises something and "减少" lowers it: each label sits with its own code.
export const ACTION_TYPE_FALLBACK_OPTIONS = Object.freeze([
  { value: 'INCREASE', label: '增加' },
  { value: 'DECREASE', label: '减少' },
  { value: 'START', label: '开始' },
  { value: 'STOP', label: '停止' },
  { value: 'KEEP', label: '保持' },
])
export const ACTION_STATUS_FALLBACK_OPTIONS = Object.freeze([
  { value: 'IMPROVED', label: '已改善' },
  { value: 'NOT_IMPROVED', label: '未改善' },
  { value: 'UNVERIFIED', label: '未验证' },
])

/** Which action type a reflection field turns into (Start-Stop-Continue only). */
export const REFLECTION_FIELD_ACTION_TYPE = Object.freeze({
  wellDone: 'KEEP',
  needImprove: 'STOP',
  lessonsLearned: 'START',
})

const row = (wellDone, needImprove, lessonsLearned, reflection) => ({
  wellDone,
  needImprove,
  lessonsLearned,
  reflection,
})
export const REFLECTION_PROMPTS = Object.freeze({
  DAILY: row('今天哪件事做得最顺？', '今天哪里卡住了？', '今天学到了什么可复用的方法？', '今天还想记下什么？'),
  WEEKLY: row(
    '这周哪 3 件事做成了？',
    '这周哪 3 件事没做成？原因是什么？想清楚后落到「行动项」。',
    '这周学到了什么可复用的方法？',
    '下周准备改掉的 1 件事是什么？',
  ),
  MONTHLY: row(
    '这个月最满意的进展是什么？',
    '这个月的精力结构与预期一致吗？想清楚后落到「行动项」。',
    '这个月最重要的经验是什么？',
    '下个月要调整什么？',
  ),
  QUARTERLY: row(
    '这个季度最值得保留的成果是什么？',
    '哪些事该停止？想清楚后落到「行动项」。',
    '这个季度最深的体会是什么？',
    '下个季度要加倍投入什么？',
  ),
  YEARLY: row(
    '今年最有价值的成果是什么？',
    '明年要停止做什么？想清楚后落到「行动项」。',
    '今年最重要的经验是什么？',
    '明年的主题是什么？',
  ),
  CUSTOM: row(
    '这段时间做得最顺的是什么？',
    '这段时间哪里不理想？想清楚后落到「行动项」。',
    '这段时间学到了什么？',
    '下一阶段最想改变什么？',
  ),
})

/** Fields of a template in order, a field without its own placeholder taking the period's prompt. */
export function resolveReviewReflectionFields(periodType, template) {
  const prompts = Object.hasOwn(REFLECTION_PROMPTS, periodType)
    ? REFLECTION_PROMPTS[periodType]
    : REFLECTION_PROMPTS.CUSTOM
  return resolveReflectionTemplateFields(template).map((f) => ({
    ...f,
    placeholder: f.placeholder || prompts[f.key] || '',
  }))
}

const labelOf = (options, code, serviceName) => {
  if (typeof serviceName === 'string' && serviceName.trim()) return serviceName
  return options.find((o) => o.value === code)?.label || code || ''
}
export const getActionTypeText = (code, serviceName) => labelOf(ACTION_TYPE_FALLBACK_OPTIONS, code, serviceName)
export const getCloseStatusText = (code, serviceName) => labelOf(ACTION_STATUS_FALLBACK_OPTIONS, code, serviceName)

export const createEmptyActionItem = () => ({
  id: '',
  content: '',
  actionType: 'START',
  actionTypeName: '',
  linkType: '',
  linkId: '',
  linkName: '',
  linkInvalid: false,
  closeStatus: 'UNVERIFIED',
  closeStatusName: '',
  closeRemark: '',
  verifyReviewId: '',
  sortOrder: 0,
})

const text = (value) => (typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value))
const filled = (items) => (items || []).filter((item) => text(item?.content).trim()).length

/** Another item may be added while fewer than three carry content. */
export const canAddActionItem = (items) => filled(items) < ACTION_ITEM_MAX_COUNT

/** An item built from a reflection field, or the reason there is none; `message` may accompany an item. */
export function buildActionItemFromReflection(fieldKey, value, items) {
  const actionType = Object.hasOwn(REFLECTION_FIELD_ACTION_TYPE, fieldKey)
    ? REFLECTION_FIELD_ACTION_TYPE[fieldKey]
    : null
  if (!actionType) return { item: null, message: '该栏位不支持创建行动项' }
  const content = text(value).trim()
  if (!content) return { item: null, message: '请先填写该栏反思内容' }
  if (!canAddActionItem(items)) return { item: null, message: '一期复盘最多 3 条行动项' }
  const chars = [...content]
  if (chars.length > ACTION_ITEM_CONTENT_MAX_LENGTH) {
    return {
      item: {
        ...createEmptyActionItem(),
        actionType,
        content: chars.slice(0, ACTION_ITEM_CONTENT_MAX_LENGTH).join(''),
      },
      message: '内容超过 200 字，已截取前 200 字生成行动项，反思原文未改动，可在行动项区继续编辑',
    }
  }
  return { item: { ...createEmptyActionItem(), actionType, content }, message: '' }
}

/** An item with every field present (the working copy of the editor). */
export const withItemDefaults = (item) => {
  const base = { ...createEmptyActionItem(), ...(item || {}) }
  return {
    ...base,
    actionType: base.actionType || 'START',
    closeStatus: base.closeStatus || 'UNVERIFIED',
    linkInvalid: Boolean(base.linkInvalid),
  }
}

/** Items as saved: blank ones dropped, content trimmed, defaults filled, numbered from 1. */
export function normalizeActionItemsForSave(items) {
  return (items || [])
    .filter((item) => text(item?.content).trim())
    .map((item, index) => ({
      ...item,
      content: text(item.content).trim(),
      actionType: item.actionType || 'START',
      closeStatus: item.closeStatus || 'UNVERIFIED',
      sortOrder: index + 1,
    }))
}

export function normalizePreviousActionItems(items) {
  return (Array.isArray(items) ? items : []).map((item) => ({
    id: text(item?.id),
    content: text(item?.content),
    actionType: text(item?.actionType),
    actionTypeName: text(item?.actionTypeName),
    linkType: text(item?.linkType),
    linkId: text(item?.linkId),
    linkName: text(item?.linkName),
    linkInvalid: Boolean(item?.linkInvalid),
    closeStatus: text(item?.closeStatus) || 'UNVERIFIED',
    closeRemark: text(item?.closeRemark),
  }))
}

/** The verdicts sent with a review: id, status and remark of each previous item. */
export const previousVerdictsForSave = (items) =>
  (items || []).map((item) => ({
    id: text(item.id),
    closeStatus: text(item.closeStatus) || 'UNVERIFIED',
    closeRemark: text(item.closeRemark),
  }))

/** Why a linked object cannot be created from an item, or ''. */
export function createLinkRefusal(item, linkType) {
  const content = text(item?.content).trim()
  if (!content) return '请先填写行动内容'
  if (linkType === 'HABIT' && [...content].length > HABIT_NAME_MAX_LENGTH) return '习惯名称上限 20 字，请先精简内容'
  return ''
}

/** The text of an item's link: "任务：…", "习惯：…", "关联：…". */
export function linkLabel(item) {
  const prefix = item?.linkType === 'TASK' ? '任务' : item?.linkType === 'HABIT' ? '习惯' : '关联'
  return `${prefix}：${text(item?.linkName)}`
}

/** What a previous review's valid link reads: "查看任务：<name>", "查看习惯：<name>". */
export function previousLinkLabel(item) {
  const prefix = item?.linkType === 'TASK' ? '查看任务' : item?.linkType === 'HABIT' ? '查看习惯' : '关联'
  return `${prefix}：${text(item?.linkName)}`
}

/** The question before removing a linked row. */
export function removalQuestion(item) {
  const name = text(item?.linkName)
  const owned = item?.linkType === 'HABIT' ? `「${name}」及其全部打卡记录，` : `「${name}」及其日志、附件等从属数据，`
  return {
    title: '移除关联对象？',
    message: `一并移除会永久删除${owned}此操作不可撤销。若只想解除关联并保留对象，请点「保留」。`,
  }
}
