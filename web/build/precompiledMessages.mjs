// The message files of web/locales/ become message trees at build time: every text is parsed
// once here, so the page carries no message compiler and does no parsing before the first form.
import { pathToFileURL } from 'node:url'
import path from 'node:path'
import { baseCompile } from '@intlify/message-compiler'

/** The syntax tree of one message, in the form the translator evaluates without a compiler. */
export function compileMessage(source, where) {
  const { ast } = baseCompile(source, {
    jit: true,
    location: false,
    onError: (err) => {
      throw new Error(`message ${where} cannot be compiled: ${err.message}`)
    },
  })
  return ast
}

/** A message file's nested object with every text replaced by its tree. */
export function compileMessages(messages, prefix = '') {
  return Object.fromEntries(
    Object.entries(messages).map(([key, value]) => {
      const where = prefix ? `${prefix}.${key}` : key
      if (typeof value === 'string') return [key, compileMessage(value, where)]
      if (value && typeof value === 'object' && !Array.isArray(value)) return [key, compileMessages(value, where)]
      throw new Error(`message ${where} is neither a text nor a family of texts`)
    }),
  )
}

/** The Vite plugin: a module of web/locales/ is replaced by its compiled messages. */
export function precompiledMessages({ localesDir }) {
  const root = path.resolve(localesDir) + path.sep
  return {
    name: 'precompiled-messages',
    async transform(code, id) {
      const file = id.split('?')[0]
      if (!file.startsWith(root) || !file.endsWith('.js')) return null
      // The file is plain data; a fresh import per build or edit reads its current content.
      const url = `${pathToFileURL(file).href}?compile=${Date.now()}`
      const { default: messages } = await import(url)
      return { code: `export default ${JSON.stringify(compileMessages(messages))}\n`, map: null }
    },
  }
}
