// A generated page's modify dialog draws the form laid out for its entity's modify view, when one
// was laid out; the stored design is read as data only, through the allow-list of designed forms.
import { apiOf } from '@/core/api'
import { hasDesignedRule, storedDesign } from '../../rules/designer.js'

/** The designed modify form of the configured entity `code`: {rule, options}, or null. */
export async function designedModifyOf(code) {
  const entities = apiOf('entityconfig', 'entity')
  const views = apiOf('entityconfig', 'entityView')
  const entity = (await entities.list({ code }))?.data?.[0]
  if (!entity) return null
  const modifyViews = (await views.list({ entity: entity.id, entityViewType: 'MODIFY' }))?.data || []
  const view = modifyViews.find((v) => v.enableAdvanceConfig === 'YES' && hasDesignedRule(v.advanceConfigRule))
  if (!view) return null
  return storedDesign(view.advanceConfigRule, view.advanceConfigOption)
}

/** The entity description with its modify dialog drawn from a design (as it is without one). */
export function withDesignedModify(entity, design) {
  if (!design) return entity
  const modify = { ...entity.forms.modify, rule: design.rule, options: design.options, width: '800px' }
  return { ...entity, forms: { ...entity.forms, modify } }
}
