// The lint rule "messages/only-in-owner": each message service of the component library is reached
// by one module only, so every toast goes through the toast queue (one on screen, nothing lost) and
// every box through the feedback module; and the feedback module's raw box is reached only inside
// core/, so a page asks through its confirmation helpers. Options: { sources: { module: { name:
// owner } } }, where `module` is a package name or a path from web/ without its extension, and an
// owner is a file from web/ or a folder ending in "/".
//
// A name counts as reached when it is imported or re-exported by name, or read off a namespace or
// default import of its module; a dynamic import or a re-export of all of such a module reaches
// anything and is refused outright outside the owners. A name may be a member of an export
// ("ElLoading.service"): then that member is reached when it is read off the export, and the export
// itself when it is used otherwise than by reading a named member (handed on whole, it could be).
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..')

const fromWeb = (file) => path.relative(WEB_ROOT, file).split(path.sep).join('/')

/** The module an import names, as the options spell it: a package, or a path from web/ without extension. */
function moduleOf(source, file) {
  let resolved = source
  if (source.startsWith('@/')) resolved = source.slice(2)
  else if (source.startsWith('.')) resolved = fromWeb(path.resolve(path.dirname(file), source))
  return resolved.replace(/\.(js|mjs|vue)$/, '').replace(/\/index$/, '')
}

const ownedBy = (owner, file) => (owner.endsWith('/') ? file.startsWith(owner) : owner === file)

const onlyInOwner = {
  meta: {
    type: 'problem',
    docs: { description: "the component library's message services and the raw box are reached by their owners" },
    schema: [
      {
        type: 'object',
        properties: {
          sources: {
            type: 'object',
            additionalProperties: { type: 'object', additionalProperties: { type: 'string' } },
          },
        },
        additionalProperties: false,
      },
    ],
    messages: {
      elsewhere: '{{name}} is reached only through {{owner}}',
      outside: '{{name}} is reached only inside {{owner}}',
      whole: "import '{{source}}' by name here: taken whole it reaches {{names}} unseen",
      handedOn: '{{name}} is handed on whole here: it reaches {{names}} unseen; read the member you need',
    },
  },
  create(context) {
    const sources = context.options[0]?.sources ?? {}
    const file = fromWeb(context.filename)
    const ownersOf = (source) => (typeof source === 'string' ? sources[moduleOf(source, context.filename)] : null)
    const check = (node, name, owners) => {
      const owner = owners[name]
      if (owner && !ownedBy(owner, file)) {
        context.report({ node, messageId: owner.endsWith('/') ? 'outside' : 'elsewhere', data: { name, owner } })
      }
    }
    // The owned members of `name` ("service" of "ElLoading.service") that this file may not reach.
    const foreignMembers = (name, owners) =>
      Object.keys(owners).filter((key) => key.startsWith(`${name}.`) && !ownedBy(owners[key], file))
    // The member names read off `node` (`x.a`, `x['a']`, `const { a } = x`); null when it is used otherwise.
    const membersRead = (node) => {
      const parent = node.parent
      if (parent.type === 'MemberExpression' && parent.object === node) {
        const name = parent.computed ? parent.property.value : parent.property.name
        return typeof name === 'string' ? [{ node: parent, name }] : null
      }
      if (parent.type === 'VariableDeclarator' && parent.init === node && parent.id.type === 'ObjectPattern') {
        const names = parent.id.properties.map((p) => (p.type === 'Property' && !p.computed ? p.key.name : null))
        return names.every(Boolean) ? names.map((name) => ({ node: parent, name })) : null
      }
      return null
    }
    // `node` holds the export `name`: its owned members are reached where they are read off it.
    const checkHolder = (node, name, owners) => {
      const foreign = foreignMembers(name, owners)
      if (!foreign.length) return
      const read = membersRead(node)
      if (!read) {
        context.report({ node, messageId: 'handedOn', data: { name, names: foreign.join(', ') } })
        return
      }
      for (const member of read) check(member.node, `${name}.${member.name}`, owners)
    }
    const referencesOf = (spec) => context.sourceCode.getDeclaredVariables(spec)[0]?.references ?? []
    // Every `ns.Name` read off a namespace or default import.
    const checkMembers = (spec, owners) => {
      for (const reference of referencesOf(spec)) {
        const member = reference.identifier.parent
        if (member.type !== 'MemberExpression' || member.object !== reference.identifier) continue
        const name = member.computed ? member.property.value : member.property.name
        if (typeof name !== 'string') continue
        check(member, name, owners)
        checkHolder(member, name, owners)
      }
    }
    const checkNamed = (node) => {
      const owners = ownersOf(node.source?.value)
      if (!owners) return
      for (const spec of node.specifiers ?? []) {
        if (spec.type === 'ImportSpecifier') {
          check(spec, spec.imported.name, owners)
          for (const reference of referencesOf(spec)) checkHolder(reference.identifier, spec.imported.name, owners)
        } else if (spec.type === 'ExportSpecifier') {
          check(spec, spec.local.name, owners)
          const foreign = foreignMembers(spec.local.name, owners)
          if (foreign.length) {
            context.report({
              node: spec,
              messageId: 'handedOn',
              data: { name: spec.local.name, names: foreign.join(', ') },
            })
          }
        } else checkMembers(spec, owners)
      }
    }
    const checkWhole = (node) => {
      const source = node.source?.type === 'Literal' ? node.source.value : null
      const owners = ownersOf(source)
      if (!owners) return
      const foreign = Object.keys(owners).filter((name) => !ownedBy(owners[name], file))
      if (foreign.length) context.report({ node, messageId: 'whole', data: { source, names: foreign.join(', ') } })
    }
    return {
      ImportDeclaration: checkNamed,
      ExportNamedDeclaration: checkNamed,
      ExportAllDeclaration: checkWhole,
      ImportExpression: checkWhole,
    }
  },
}

export default { rules: { 'only-in-owner': onlyInOwner } }
