// Which API objects the attachment widgets talk to: the attachment object for list, download,
// merge and delete, or the owning record's object when it removes its own attachments.
import { apiOf } from '@/core/api'

export function attachmentApi() {
  return apiOf('support', 'attachment')
}

/** The object that merges the chunks: `mergeChunkApi` names another object's path. */
export function mergeApiFor(path) {
  if (!path) return attachmentApi()
  const [moduleCode, entityType] = String(path).split(/[./]/).filter(Boolean)
  return apiOf(moduleCode, entityType) || attachmentApi()
}

/** Deletes one attachment through its owner's `removeAttachment` when there is one. */
export function removeAttachment({ moduleCode, entityType, entityId, attachmentId }) {
  const owner = moduleCode && entityType ? apiOf(moduleCode, entityType) : undefined
  if (owner && typeof owner.removeAttachment === 'function') return owner.removeAttachment(entityId, attachmentId)
  return attachmentApi().remove(attachmentId)
}
