// The props of a record's attachment list above its uploader, in the table style and in the
// compact style that forms choose under its own name.
export const managerUploaderProps = {
  entityId: { type: [String, Number], default: '' },
  entityType: { type: String, default: '' },
  moduleCode: { type: String, default: '' },
  maxFileSize: { type: Number, default: 0 },
  maxFileCount: { type: Number, default: 0 },
  showDelete: { type: Boolean, default: true },
}
