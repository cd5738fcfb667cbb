// The attachment list of one record, shared by the manager, the viewer and the compact list:
// loading (on mount and whenever the record changes), download and delete with confirmation.
import { onMounted, ref, watch } from 'vue'
import { attachmentApi, removeAttachment } from './attachmentApi.js'
import { confirmed, OK_CANCEL } from '@/core/mixins/feedback.js'
import { showToast } from '@/core/request/toast.js'

export function useAttachmentList(props, { onLoaded = () => {} } = {}) {
  const rows = ref([])
  const loading = ref(false)

  async function list() {
    if (!props.entityId) {
      rows.value = []
      onLoaded(0)
      return
    }
    loading.value = true
    try {
      const res = await attachmentApi().list({ entityId: props.entityId })
      rows.value = Array.isArray(res?.data) ? res.data : res?.data?.records || []
      onLoaded(rows.value.length)
    } catch {
      // a failed request leaves the previous list
    } finally {
      loading.value = false
    }
  }

  function download(id) {
    return attachmentApi().download(id)
  }

  async function remove(row) {
    if (!(await confirmed('是否删除该附件?', OK_CANCEL))) {
      showToast('info', '已取消')
      return
    }
    try {
      await removeAttachment({
        moduleCode: props.moduleCode,
        entityType: props.entityType,
        entityId: props.entityId,
        attachmentId: row.id,
      })
    } catch {
      // the HTTP client has shown the failure; the list is reloaded either way
    }
    await list()
  }

  watch(() => props.entityId, list)
  onMounted(list)
  return { rows, loading, list, download, remove }
}
