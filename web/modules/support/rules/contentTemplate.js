// A content template's body follows its type: plain text, Markdown, or none at all.

/** How the body is edited for a type: 'text' (four-line text area), 'markdown' (the editor), or null. */
export function contentEditorOf(type) {
  if (type === 'TEXT') return 'text'
  if (type === 'HTML') return 'markdown'
  return null
}
