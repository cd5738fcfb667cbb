// Pasted tables become Markdown tables: HTML from web pages and office documents (the table and the
// blocks around it), and tab-separated rows from spreadsheets. Pure apart from the HTML parser.

export const MIN_TAB_TABLE_ROWS = 2
export const FLOW_CONTAINER_TAGS = new Set([
  'P',
  'DIV',
  'SECTION',
  'ARTICLE',
  'HEADER',
  'FOOTER',
  'MAIN',
  'ASIDE',
  'FIGURE',
  'FIGCAPTION',
  'DL',
  'DT',
  'DD',
])

const TABLE_TAG = /<table[\s>]/i
const collapse = (text) =>
  String(text ?? '')
    .replace(/\s+/g, ' ')
    .trim()
const escapeCell = (text) => text.replace(/\|/g, '\\|')

/** Whether clipboard HTML holds a table tag. */
export function hasTableTag(html) {
  return TABLE_TAG.test(String(html ?? ''))
}

/** Rows (lists of cell texts) as a Markdown table; the first row is the header. */
export function renderTable(rows) {
  const width = Math.max(...rows.map((r) => r.length))
  const fit = (row) => Array.from({ length: width }, (_, i) => row[i] ?? '')
  const line = (cells) => `| ${cells.join(' | ')} |`
  const [head, ...body] = rows
  return [line(fit(head)), line(Array(width).fill('---')), ...body.map((r) => line(fit(r)))].join('\n')
}

function inline(node) {
  if (node.nodeType === 3) return node.nodeValue
  if (node.nodeType !== 1) return ''
  const tag = node.tagName
  const inner = () => Array.from(node.childNodes).map(inline).join('')
  switch (tag) {
    case 'BR':
      return '<br>'
    case 'STRONG':
    case 'B': {
      const t = inner()
      return t.trim() ? `**${t}**` : t
    }
    case 'EM':
    case 'I': {
      const t = inner()
      return t.trim() ? `*${t}*` : t
    }
    case 'DEL':
    case 'S': {
      const t = inner()
      return t.trim() ? `~~${t}~~` : t
    }
    case 'CODE':
      return `\`${collapse(node.textContent)}\``
    case 'A': {
      const text = inner().trim()
      const href = node.getAttribute('href')
      return href && href !== text ? `[${text}](${href})` : text
    }
    case 'IMG': {
      const src = node.getAttribute('src')
      const alt = node.getAttribute('alt') || ''
      return !src || src.startsWith('data:') ? alt : `![${alt}](${src})`
    }
    default:
      return inner()
  }
}

function tableRows(table) {
  const rows = []
  for (const child of Array.from(table.children)) {
    if (child.tagName === 'TR') rows.push(child)
    else if (['THEAD', 'TBODY', 'TFOOT'].includes(child.tagName)) {
      for (const tr of Array.from(child.children)) if (tr.tagName === 'TR') rows.push(tr)
    }
  }
  const out = []
  for (const tr of rows) {
    const cells = []
    for (const cell of Array.from(tr.children)) {
      if (cell.tagName !== 'TD' && cell.tagName !== 'TH') continue
      cells.push(escapeCell(collapse(inline(cell))))
      const span = Math.max(1, Number.parseInt(cell.getAttribute('colspan') || '1', 10) || 1)
      for (let i = 1; i < span; i += 1) cells.push('')
    }
    if (cells.some((c) => c !== '')) out.push(cells)
  }
  return out.length ? renderTable(out) : ''
}

function list(el, depth) {
  const ordered = el.tagName === 'OL'
  const lines = []
  let n = 0
  for (const item of Array.from(el.children)) {
    if (item.tagName !== 'LI') continue
    const copy = item.cloneNode(true)
    for (const sub of Array.from(copy.children)) if (sub.tagName === 'UL' || sub.tagName === 'OL') sub.remove()
    const marker = ordered ? `${n + 1}. ` : '- '
    lines.push(`${'  '.repeat(depth)}${marker}${collapse(inline(copy))}`)
    for (const sub of Array.from(item.children))
      if (sub.tagName === 'UL' || sub.tagName === 'OL') lines.push(list(sub, depth + 1))
    n += 1
  }
  return lines.join('\n')
}

function children(node, depth) {
  return Array.from(node.childNodes)
    .map((c) => block(c, depth))
    .filter((t) => t)
    .join('\n\n')
}

function block(node, depth) {
  if (node.nodeType === 3) return collapse(node.nodeValue)
  if (node.nodeType !== 1) return ''
  const tag = node.tagName
  if (/^H[1-6]$/.test(tag)) {
    const text = collapse(inline(node))
    return text ? `${'#'.repeat(Number(tag[1]))} ${text}` : ''
  }
  if (tag === 'TABLE') return tableRows(node)
  if (tag === 'UL' || tag === 'OL') return list(node, depth)
  if (tag === 'BLOCKQUOTE') {
    return children(node, depth)
      .split('\n')
      .map((line) => (line ? `> ${line}` : '>'))
      .join('\n')
  }
  if (tag === 'PRE') {
    const code = node.querySelector('code')
    const lang =
      /(?:^|\s)language-(\S+)/.exec(code?.className || '')?.[1] ||
      /(?:^|\s)language-(\S+)/.exec(node.className || '')?.[1] ||
      ''
    return `\`\`\`${lang}\n${node.textContent.replace(/\n+$/, '')}\n\`\`\``
  }
  if (tag === 'HR') return '---'
  if (FLOW_CONTAINER_TAGS.has(tag)) return collapse(inline(node))
  if (tag === 'SCRIPT' || tag === 'STYLE') return ''
  return children(node, depth)
}

/** HTML from the clipboard as Markdown, or '' when it holds no table worth converting. */
export function htmlToMarkdown(html) {
  if (!html || !String(html).trim() || !hasTableTag(html)) return ''
  let doc
  try {
    doc = new DOMParser().parseFromString(String(html), 'text/html')
  } catch {
    return ''
  }
  if (!doc?.body) return ''
  const text = children(doc.body, 0)
    .replace(/\n{3,}/g, '\n\n')
    .trim()
  return text && text.includes('| --- |') ? text : ''
}

/** Tab-separated rows (a spreadsheet's copy) as Markdown tables, or '' when none became a table. */
export function tabsToMarkdownTables(text) {
  if (!text || !String(text).includes('\t')) return ''
  const lines = String(text).split(/\r?\n/)
  const cellsOf = (line) => (line && !line.startsWith('\t') ? line.split('\t').map((c) => c.trim()) : null)
  const out = []
  let converted = false
  let i = 0
  while (i < lines.length) {
    const cells = cellsOf(lines[i])
    if (!cells || cells.length < 2) {
      out.push(lines[i])
      i += 1
      continue
    }
    const run = []
    while (i < lines.length) {
      const c = cellsOf(lines[i])
      if (!c || c.length < 2) break
      run.push({ line: lines[i], cells: c })
      i += 1
    }
    const width = Math.max(...run.map((r) => r.cells.length))
    const full = run.filter((r) => r.cells.length === width).length
    if (run.length >= MIN_TAB_TABLE_ROWS && full >= 2) {
      out.push('', renderTable(run.map((r) => r.cells.map(escapeCell))), '')
      converted = true
    } else {
      out.push(...run.map((r) => r.line))
    }
  }
  if (!converted) return ''
  return out
    .join('\n')
    .replace(/\n{3,}/g, '\n\n')
    .replace(/^\n+|\n+$/g, '')
}

/** The inserted block padded so that it stands apart from the text before and after it. */
export function ensureBlockBlankLines(block, before, after) {
  let out = block
  if (before && !/\n[ \t]*\n$/.test(before)) out = (before.endsWith('\n') ? '\n' : '\n\n') + out
  if (after && !/^\n[ \t]*\n/.test(after)) out += after.startsWith('\n') ? '\n' : '\n\n'
  return out
}

/** What a paste event's clipboard turns into, or '' when the paste should go ahead unchanged. */
export function convertClipboard({ html, text }) {
  if (hasTableTag(html)) {
    const md = htmlToMarkdown(html)
    if (md) return md
  }
  return tabsToMarkdownTables(text)
}
