// The lint rule "messages/only-in-owner": each message service of the component library is imported
// by one module only, so every toast goes through the toast queue (one on screen, nothing lost) and
// every box through the feedback module. Options: { owners: { ServiceName: 'path/from/web' } }.
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..')

const onlyInOwner = {
  meta: {
    type: 'problem',
    docs: { description: "the component library's message services are imported by their one owner module" },
    schema: [
      {
        type: 'object',
        properties: { owners: { type: 'object', additionalProperties: { type: 'string' } } },
        additionalProperties: false,
      },
    ],
    messages: { elsewhere: '{{name}} is reached only through {{owner}}' },
  },
  create(context) {
    const owners = context.options[0]?.owners ?? {}
    const file = path.relative(WEB_ROOT, context.filename).split(path.sep).join('/')
    return {
      ImportDeclaration(node) {
        if (node.source.value !== 'element-plus') return
        for (const spec of node.specifiers) {
          const name = spec.type === 'ImportSpecifier' ? spec.imported.name : null
          const owner = name && owners[name]
          if (owner && owner !== file) context.report({ node: spec, messageId: 'elsewhere', data: { name, owner } })
        }
      },
    }
  },
}

export default { rules: { 'only-in-owner': onlyInOwner } }
