// Loads a dictionary's items whenever its code changes; no cache, every widget asks for itself.
// `refresh()` asks again (a select whose list opens): an item added on the dictionary page while a
// form stayed open is offered at once; the items shown stay until the answer, and after a failure.
import { computed, ref, watch } from 'vue'
import { createRequestSeq } from '../helpers/requestSeq.js'
import { apiOf } from '@/core/api'
import { mergeOptions } from './dictionaryOptions.js'
import { listOf } from '@/core/utils/answer.js'

export function useDictionary(props, onLoaded) {
  const api = apiOf('system', 'dictionaryType')
  const items = ref([])
  const seq = createRequestSeq()
  watch(
    () => props.code,
    async (code) => {
      if (!code) return
      const n = seq.next()
      items.value = []
      let loaded = []
      try {
        const res = await api.getItem(code)
        loaded = listOf(res)
      } catch {
        loaded = []
      }
      if (!seq.isLatest(n)) return
      items.value = loaded
      onLoaded?.(loaded)
    },
    { immediate: true },
  )
  async function refresh() {
    const code = props.code
    if (!code) return
    const n = seq.next()
    try {
      const loaded = listOf(await api.getItem(code))
      if (seq.isLatest(n)) items.value = loaded
    } catch {
      // the items shown stay
    }
  }
  const options = computed(() => mergeOptions(items.value, props.extraOptions, props.fallbackOptions))
  return { items, options, refresh }
}
