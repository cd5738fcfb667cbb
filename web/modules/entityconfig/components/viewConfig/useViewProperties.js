// The properties of a view's model: the view names its model, the model its properties.
import { ref, watch } from 'vue'
import { apiOf } from '@/core/api'
import { listOf } from '@/core/utils/answer.js'

export function useViewProperties(viewId) {
  const views = apiOf('entityconfig', 'entityView')
  const modelProperties = apiOf('entityconfig', 'entityModelProperty')
  const properties = ref([])
  const view = ref(null)
  async function load() {
    if (!viewId.value) return
    try {
      const res = await views.get(viewId.value)
      view.value = res?.data ?? null
      if (!view.value?.entityModel) return
      const list = await modelProperties.getFullPropertyList(view.value.entityModel)
      properties.value = listOf(list)
    } catch {
      /* shown by the HTTP client */
    }
  }
  watch(viewId, load, { immediate: true })
  return { view, properties }
}
