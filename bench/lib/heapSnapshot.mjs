// Reading a V8 heap snapshot (the JSON the inspector's HeapProfiler.takeHeapSnapshot writes): nodes
// grouped by constructor, what grew between two snapshots of one session (node ids are stable
// within a session), the shortest path from the roots that keeps a node alive, and the Vue
// component instances reachable, unmounted or not.

/** Flattens the snapshot into typed arrays with forward and reverse edges. */
export function parseSnapshot(raw) {
  const meta = raw.snapshot.meta
  const nodeFields = meta.node_fields
  const edgeFields = meta.edge_fields
  const nodeTypes = meta.node_types[0]
  const edgeTypes = meta.edge_types[0]
  const nf = nodeFields.length
  const ef = edgeFields.length
  const at = (name) => nodeFields.indexOf(name)
  const [iType, iName, iId, iSize, iEdges, iDetached] = [
    'type',
    'name',
    'id',
    'self_size',
    'edge_count',
    'detachedness',
  ].map(at)
  const count = raw.nodes.length / nf
  const type = new Uint8Array(count)
  const name = new Uint32Array(count)
  const id = new Uint32Array(count)
  const size = new Float64Array(count)
  const firstEdge = new Uint32Array(count + 1)
  let edgeIndex = 0
  let totalSize = 0
  // DOM nodes the engine knows to be out of the document (older engines do not say)
  let detached = 0
  for (let n = 0; n < count; n++) {
    const base = n * nf
    type[n] = raw.nodes[base + iType]
    name[n] = raw.nodes[base + iName]
    id[n] = raw.nodes[base + iId]
    size[n] = raw.nodes[base + iSize]
    totalSize += size[n]
    if (iDetached >= 0 && raw.nodes[base + iDetached] === 2) detached++
    firstEdge[n] = edgeIndex
    edgeIndex += raw.nodes[base + iEdges]
  }
  firstEdge[count] = edgeIndex
  const [eType, eName, eTo] = ['type', 'name_or_index', 'to_node'].map((f) => edgeFields.indexOf(f))
  const edgeType = new Uint8Array(edgeIndex)
  const edgeName = new Uint32Array(edgeIndex)
  const edgeTo = new Uint32Array(edgeIndex)
  for (let e = 0; e < edgeIndex; e++) {
    edgeType[e] = raw.edges[e * ef + eType]
    edgeName[e] = raw.edges[e * ef + eName]
    edgeTo[e] = raw.edges[e * ef + eTo] / nf
  }
  const weak = edgeTypes.indexOf('weak')
  // reverse edges, without the weak ones (they keep nothing alive)
  const retainerCount = new Uint32Array(count + 1)
  for (let e = 0; e < edgeIndex; e++) if (edgeType[e] !== weak) retainerCount[edgeTo[e] + 1]++
  for (let n = 0; n < count; n++) retainerCount[n + 1] += retainerCount[n]
  const retainerEdge = new Uint32Array(retainerCount[count])
  const retainerFrom = new Uint32Array(retainerCount[count])
  const fill = retainerCount.slice()
  for (let n = 0; n < count; n++)
    for (let e = firstEdge[n]; e < firstEdge[n + 1]; e++) {
      if (edgeType[e] === weak) continue
      const slot = fill[edgeTo[e]]++
      retainerEdge[slot] = e
      retainerFrom[slot] = n
    }
  return {
    strings: raw.strings,
    nodeTypes,
    edgeTypes,
    count,
    type,
    name,
    id,
    size,
    firstEdge,
    edgeType,
    edgeName,
    edgeTo,
    retainerStart: retainerCount,
    retainerEdge,
    retainerFrom,
    totalSize,
    detached,
    distance: null,
  }
}

/** The group a node is counted in: its constructor, "closure <name>", or its type. */
export function nodeKey(s, n) {
  const type = s.nodeTypes[s.type[n]]
  const name = s.strings[s.name[n]]
  if (type === 'object' || type === 'native') return name
  if (type === 'closure') return `closure ${name || '(anonymous)'}`
  if (type === 'string' || type === 'concatenated string' || type === 'sliced string') return '(string)'
  return `(${type})`
}

function edgeLabel(s, e) {
  const type = s.edgeTypes[s.edgeType[e]]
  const name = type === 'element' || type === 'hidden' ? `[${s.edgeName[e]}]` : s.strings[s.edgeName[e]]
  return `${type} ${name}`
}

/** The named edges of a node: name → target node. */
export function propertiesOf(s, n) {
  const out = new Map()
  for (let e = s.firstEdge[n]; e < s.firstEdge[n + 1]; e++) {
    const type = s.edgeTypes[s.edgeType[e]]
    if (type === 'property' || type === 'internal' || type === 'context') out.set(s.strings[s.edgeName[e]], s.edgeTo[e])
  }
  return out
}

/**
 * The groups that grew from snapshot `a` to `b`, largest growth in count first: {key, count, size,
 * newest}, newest being one node of the group in `b` that was not in `a`.
 */
export function growthBetween(a, b) {
  const before = new Set(a.id)
  const tally = new Map()
  const bump = (s, sign) => {
    for (let n = 0; n < s.count; n++) {
      const key = nodeKey(s, n)
      let t = tally.get(key)
      if (!t) tally.set(key, (t = { key, count: 0, size: 0, newest: undefined }))
      t.count += sign
      t.size += sign * s.size[n]
      if (sign > 0 && !before.has(s.id[n])) t.newest = n
    }
  }
  bump(a, -1)
  bump(b, 1)
  return [...tally.values()].filter((t) => t.count > 0 || t.size > 0).sort((x, y) => y.size - x.size)
}

function distances(s) {
  if (s.distance) return s.distance
  const distance = new Int32Array(s.count).fill(-1)
  const queue = new Uint32Array(s.count)
  let head = 0
  let tail = 0
  distance[0] = 0
  queue[tail++] = 0
  const weak = s.edgeTypes.indexOf('weak')
  while (head < tail) {
    const n = queue[head++]
    for (let e = s.firstEdge[n]; e < s.firstEdge[n + 1]; e++) {
      if (s.edgeType[e] === weak) continue
      const to = s.edgeTo[e]
      if (distance[to] === -1) {
        distance[to] = distance[n] + 1
        queue[tail++] = to
      }
    }
  }
  return (s.distance = distance)
}

/** The shortest chain of holders from the roots to node `n`, one line per holder. */
export function retainerPath(s, n, maxSteps = 30) {
  const distance = distances(s)
  const lines = []
  let node = n
  for (let step = 0; step < maxSteps && node !== 0; step++) {
    let best = -1
    let bestFrom = -1
    for (let r = s.retainerStart[node]; r < s.retainerStart[node + 1]; r++) {
      const from = s.retainerFrom[r]
      if (distance[from] < 0) continue
      if (bestFrom === -1 || distance[from] < distance[bestFrom]) {
        best = s.retainerEdge[r]
        bestFrom = from
      }
    }
    if (bestFrom === -1) {
      lines.push('    (no path from the roots)')
      break
    }
    lines.push(
      `    ${nodeKey(s, node).slice(0, 60)} ← ${edgeLabel(s, best).slice(0, 60)} of ${nodeKey(s, bestFrom).slice(0, 60)}`,
    )
    node = bestFrom
  }
  return lines.join('\n')
}

/** The Vue component instances in the snapshot: [{node, name, unmounted}]. */
export function componentInstances(s) {
  const out = []
  const objectType = s.nodeTypes.indexOf('object')
  for (let n = 0; n < s.count; n++) {
    if (s.type[n] !== objectType) continue
    const props = propertiesOf(s, n)
    if (!props.has('subTree') || !props.has('isUnmounted') || !props.has('vnode')) continue
    const type = props.get('type')
    const typeProps = type === undefined ? new Map() : propertiesOf(s, type)
    const nameNode = typeProps.get('name') ?? typeProps.get('__name')
    const name = nameNode === undefined ? '(anonymous)' : s.strings[s.name[nameNode]]
    out.push({ node: n, name, unmounted: s.strings[s.name[props.get('isUnmounted')]] === 'true' })
  }
  return out
}
