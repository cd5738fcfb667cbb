// The props of a list-with-uploader: whose files, and the uploader's size and count limits.
export const ATTACHED_UPLOAD_PROPS = Object.freeze({
  entityId: { type: [String, Number], default: '' },
  entityType: { type: String, default: '' },
  moduleCode: { type: String, default: '' },
  maxFileSize: { type: Number, default: 0 },
  maxFileCount: { type: Number, default: 0 },
})
