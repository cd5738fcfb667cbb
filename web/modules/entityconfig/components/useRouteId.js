// The record id (or another query parameter) of a page opened for one record ("?id="). A cached
// page keeps it while the user is on another page, and takes the new one when it is opened again
// for another record.
import { ref, watch } from 'vue'
import { useRoute } from 'vue-router'

export function useRouteId(name = 'id') {
  const route = useRoute()
  const path = route.path
  const value = ref(String(route.query[name] ?? ''))
  watch(
    () => [route.path, route.query[name]],
    ([nowPath, now]) => {
      if (nowPath === path && now !== undefined) value.value = String(now)
    },
  )
  return value
}
