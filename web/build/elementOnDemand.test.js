import { describe, expect, it } from 'vitest'
import { compileTemplate } from '@vue/compiler-sfc'
import { libraryComponentNames, pascalName, rewriteLibraryLookups } from './elementOnDemand.mjs'

const known = libraryComponentNames()
const compile = (source) => compileTemplate({ source, filename: 'Page.vue', id: 'page' }).code

describe('component library parts imported where a template names them', () => {
  it.each([
    ['el-button', 'ElButton'],
    ['el-date-picker', 'ElDatePicker'],
    ['el-sub-menu', 'ElSubMenu'],
    ['ElTable', 'ElTable'],
  ])('%s is the library part %s', (tag, name) => {
    expect(pascalName(tag)).toBe(name)
    expect(known.has(name)).toBe(true)
  })

  it('rewrites library tags and the loading directive of a compiled template into imports, once each', () => {
    const code = compile(
      `<el-table v-loading="busy"><el-table-column /><el-table-column /></el-table><my-widget /><Dialog />`,
    )
    const out = rewriteLibraryLookups(code, known)
    const importsFrom = (source) => {
      const line = out.split('\n').find((l) => l.endsWith(`from '${source}';`))
      return /^import \{ (.*) \} from /.exec(line)[1].split(', ').sort()
    }
    expect(importsFrom('element-plus')).toEqual(['ElTable as __lib_ElTable', 'ElTableColumn as __lib_ElTableColumn'])
    // the loading directive is our own, which closes the library's show-after-close race
    expect(importsFrom('@/core/directives/loading.js')).toEqual(['vLoading as __lib_vLoading'])
    expect(out).not.toMatch(/resolveComponent\("el-/)
    expect(out).not.toMatch(/resolveDirective\("loading"\)/)
    // our own globally registered widgets are still looked up by name
    expect(out).toMatch(/resolveComponent\("my-widget"\)/)
    expect(out).toMatch(/resolveComponent\("Dialog"\)/)
  })

  it('leaves names the library does not export, and code without library names, as they are', () => {
    const unknown = compile(`<el-no-such-part /><component-x v-focus />`)
    expect(rewriteLibraryLookups(unknown, known)).toBeNull()
  })
})
