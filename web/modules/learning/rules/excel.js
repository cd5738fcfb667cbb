// The Excel import's file checks.
export const MAX_EXCEL_BYTES = 20 * 1024 * 1024

/** The refusal of a chosen file, or "" when it may be uploaded. */
export function excelFileProblem(file) {
  if (!file) return '请先选择Excel文件'
  if (Number(file.size) > MAX_EXCEL_BYTES) return '文件大小不能超过20MB'
  return ''
}
