import { useAppStoreWithOut } from '@/core/stores'

/** Start and stop of the app store's `pageLoading` flag. */
export function usePageLoading() {
  return {
    loadStart: () => useAppStoreWithOut().setPageLoading(true),
    loadDone: () => useAppStoreWithOut().setPageLoading(false),
  }
}
