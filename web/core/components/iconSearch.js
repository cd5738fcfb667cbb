/** Icon names containing the text, ignoring case; all names for an empty text. */
export function filterIconNames(names, text) {
  const wanted = String(text || '').toLowerCase()
  return wanted ? names.filter((n) => n.toLowerCase().includes(wanted)) : [...names]
}
