// What the wizard's second step tells about an identity: which groups stay, which go, which cards
// and template the desktop gets.
import { FEATURE_GROUPS } from '@/core/features/switches.js'
import { getIdentityTemplate } from '@/core/constants/identity.js'
import { indexPortletCatalog } from './apply.js'
import { normalizePortletCode } from '@/core/features/rules.js'

const MENU_ONLY = ['goal', 'task', 'review', 'anniversary', 'dailyNote']
const nameOf = (code) => FEATURE_GROUPS.find((g) => g.code === code)?.name ?? code

export function wizardSummary(identityKey, allOn, catalog) {
  const template = getIdentityTemplate(identityKey)
  const disabled = allOn ? [] : [...template.disabledFeatures]
  const groups = FEATURE_GROUPS.map((g) => g.code)
  const disabledGroups = groups.filter((code) => disabled.includes(code))
  const index = indexPortletCatalog(catalog)
  return {
    template,
    disabled,
    enabledNames: groups
      .filter((code) => !disabled.includes(code))
      .map(nameOf)
      .join('、'),
    disabledNames: disabledGroups.map(nameOf).join('、'),
    disabledCount: disabledGroups.length,
    taskTomatoOff: ['task', 'tomato']
      .filter((code) => disabled.includes(code))
      .map(nameOf)
      .join('与'),
    cardNames: template.portletCodes.map((code) => index.get(normalizePortletCode(code))?.name || code).join(' / '),
    templateLabel: allOn ? '默认模板（功能全部打开）' : `${template.name}模板`,
    menuOnlyNames: MENU_ONLY.filter((code) => !disabled.includes(code))
      .map(nameOf)
      .join('、'),
  }
}
