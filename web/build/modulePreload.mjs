// Build plugin: which chunks a lazily imported chunk preloads beside itself. A chunk that an entry
// already ran (the page's own script) is never preloaded again: the page has it, and a preload of
// it is one more fetch and decode of the biggest file (the shell's web view keeps no preloaded
// answers). Vite calls `resolveDependencies` while it writes the bundle; the plugin has collected
// the entry chunks' final names just before.
export function preloadWithoutEntries() {
  const entries = new Set()
  return {
    plugin: {
      name: 'preload-without-entries',
      generateBundle: {
        order: 'pre',
        handler(_, bundle) {
          entries.clear()
          for (const chunk of Object.values(bundle))
            if (chunk.type === 'chunk' && chunk.isEntry) entries.add(chunk.fileName)
        },
      },
    },
    resolveDependencies: (_, deps) => deps.filter((dep) => !entries.has(dep)),
  }
}
