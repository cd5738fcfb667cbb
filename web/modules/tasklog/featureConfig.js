// The two switches of the time-log pages: the attachment row and the task-link rows.
import { useConfigStoreWithOut } from '@/core/stores/config.js'
import { isFeatureEnabled } from '@/core/features/gate.js'
import { YES_NO } from '@/core/constants/task.js'

/** {enableAttachment, enableTask}; both on when the settings cannot be read. */
export async function loadLogFeatureConfig() {
  try {
    const store = useConfigStoreWithOut()
    const settings = store.getTavikConfig || (await store.loadConfigFromServer())
    return { enableAttachment: settings?.taskLogAttachmentFlag !== YES_NO.NO, enableTask: isFeatureEnabled('task') }
  } catch (error) {
    console.error('加载功能配置失败:', error)
    return { enableAttachment: true, enableTask: true }
  }
}
