// The properties of a view's model: the view names its model, the model its properties.
import { ref, watch } from 'vue'
import { lookupApi } from '@/core/mixins/context.js'

export function useViewProperties(viewId) {
  const views = lookupApi('entityconfig', 'entityView')
  const modelProperties = lookupApi('entityconfig', 'entityModelProperty')
  const properties = ref([])
  const view = ref(null)
  async function load() {
    if (!viewId.value) return
    try {
      const res = await views.get(viewId.value)
      view.value = res?.data ?? null
      if (!view.value?.entityModel) return
      const list = await modelProperties.getFullPropertyList(view.value.entityModel)
      properties.value = Array.isArray(list?.data) ? list.data : []
    } catch {
      /* shown by the HTTP client */
    }
  }
  watch(viewId, load, { immediate: true })
  return { view, properties }
}
