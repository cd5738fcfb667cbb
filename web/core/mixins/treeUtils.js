// Pure helpers over the trees the API objects answer: nodes with id, label and children.

export function findNode(nodes, id) {
  for (const node of nodes || []) {
    if (node.id === id) return node
    const hit = findNode(node.children, id)
    if (hit) return hit
  }
  return null
}

/** A node stays visible when the text is empty or its label contains the text. */
export function matchesFilter(text, node) {
  if (!text) return true
  return String(node?.label ?? '').includes(text)
}

/** The ids of the leaves (nodes without children) found in `selected`, depth first. */
export function collectLeafIds(nodes, selected) {
  const wanted = new Set(selected || [])
  const out = []
  const walk = (list) => {
    for (const node of list || []) {
      if (node.children && node.children.length) walk(node.children)
      else if (wanted.has(node.id)) out.push(node.id)
    }
  }
  walk(nodes)
  return out
}

/** Splits a comma-separated id text, dropping empty parts. */
export function splitIds(value) {
  if (Array.isArray(value)) return value.filter((v) => v !== '' && v != null)
  if (value == null || value === '') return []
  return String(value)
    .split(',')
    .filter((v) => v !== '')
}

/** Expanded-key bookkeeping: expanding adds once, collapsing removes when present. */
export function expandKey(keys, id) {
  return keys.includes(id) ? keys : [...keys, id]
}

export function collapseKey(keys, id) {
  return keys.filter((k) => k !== id)
}

/** "已选择[ n ]条" for a multi picker's box. */
export function selectedCountText(value) {
  return `已选择[ ${splitIds(value).length} ]条`
}
