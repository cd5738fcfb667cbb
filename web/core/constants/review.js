// Reflection templates of periodic reviews.

export const REFLECTION_TEMPLATE = Object.freeze({ GENERAL: 'GENERAL', KPT: 'KPT', SSC: 'SSC', FOUR_LS: '4LS' })
export const REFLECTION_TEMPLATE_DICTIONARY_CODE = 'ReviewReflectionTemplate'

const field = (key, label, placeholder = '') => ({ key, label, placeholder })

/** Label and the review fields each template uses. */
export const REFLECTION_TEMPLATE_META = Object.freeze({
  GENERAL: {
    label: '通用模板',
    fields: [
      field('wellDone', '做得好的方面'),
      field('needImprove', '需要改进的方面'),
      field('lessonsLearned', '经验教训'),
      field('reflection', '自由反思'),
    ],
  },
  KPT: {
    label: 'KPT',
    fields: [
      field('wellDone', '保持（Keep）', 'KEEP · 哪些做法值得保持？'),
      field('needImprove', '问题（Problem）', 'PROBLEM · 哪些问题需要解决？'),
      field('lessonsLearned', '尝试（Try）', 'TRY · 下次想尝试什么新方法？'),
    ],
  },
  SSC: {
    label: 'Start-Stop-Continue',
    fields: [
      field('wellDone', '继续（Continue）', 'CONTINUE · 哪些做法继续保留？'),
      field('needImprove', '停止（Stop）', 'STOP · 哪些做法该停止？'),
      field('lessonsLearned', '开始（Start）', 'START · 想开始做哪件事？'),
    ],
  },
  '4LS': {
    label: '4Ls',
    fields: [
      field('wellDone', '喜欢（Liked）', 'LIKED · 这段时间最喜欢什么？'),
      field('needImprove', '欠缺（Lacked）', 'LACKED · 缺少了什么？'),
      field('lessonsLearned', '学到（Learned）', 'LEARNED · 学到了什么？'),
      field('reflection', '期待（Longed for）', 'LONGED FOR · 期待接下来发生什么？'),
    ],
  },
})

export const REFLECTION_TEMPLATE_FALLBACK_OPTIONS = Object.freeze([
  { value: 'GENERAL', label: '通用模板' },
  { value: 'KPT', label: 'KPT（保持 / 问题 / 尝试）' },
  { value: 'SSC', label: 'Start-Stop-Continue' },
  { value: '4LS', label: '4Ls（喜欢 / 学到 / 欠缺 / 期待）' },
])

export const REFLECTION_TEMPLATE_EXTRA_OPTIONS = Object.freeze([{ value: 'GENERAL', label: '通用模板' }])

/** A known template code (trimmed, any case), else "GENERAL". */
export function normalizeReflectionTemplate(value) {
  if (typeof value !== 'string') return REFLECTION_TEMPLATE.GENERAL
  const code = value.trim().toUpperCase()
  return Object.hasOwn(REFLECTION_TEMPLATE_META, code) ? code : REFLECTION_TEMPLATE.GENERAL
}

/** Copies of the fields of the (normalised) template. */
export function resolveReflectionTemplateFields(value) {
  return REFLECTION_TEMPLATE_META[normalizeReflectionTemplate(value)].fields.map((f) => ({ ...f }))
}
