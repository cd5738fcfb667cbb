// @vitest-environment node
// The two lint configs as they are (web/eslint.config.js for the page, eslint.config.mjs at the root
// for tests, tools and the stand-in), each given files that break one of their rules: a rule that
// a later block switched off or replaced for some folder shows here, where a test of the rule
// alone cannot see it.
import { describe, expect, it } from 'vitest'
import { ESLint } from 'eslint'
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..')
const REPO_ROOT = path.resolve(WEB_ROOT, '..')
const page = new ESLint({ cwd: WEB_ROOT })
const nodeSide = new ESLint({ cwd: REPO_ROOT })

/** The rules a file of `code` at `file` (from the config's folder) breaks. */
async function broken(eslint, root, file, code) {
  const [result] = await eslint.lintText(code.valueOf(), { filePath: path.join(root, file) })
  return [...new Set(result.messages.map((m) => m.ruleId ?? m.message))]
}

// Files of 601 and 600 lines; they print as their length in the cases' names.
const lines = (n) => Object.assign(new String('// a line\n'.repeat(n)), { toString: () => `${n} lines` })

const LONG = lines(601)
const LONGEST = lines(600)

describe('the page config', () => {
  it.each([
    // the component library by a file inside it
    [
      'modules/a/b.js',
      "import { ElMessage } from 'element-plus/es/components/message/index.mjs'",
      'no-restricted-imports',
    ],
    [
      'core/a/b.js',
      "export { ElLoading } from 'element-plus/lib/components/loading/index.js'",
      'no-restricted-imports',
    ],
    ['layout/a.js', "import 'element-plus/es'", 'no-restricted-imports'],
    ['core/a/b.js', "const m = await import('element-plus/es/components/loading/index.mjs')", 'no-restricted-syntax'],
    ['modules/a/b.js', "import { ElMessage } from 'element-plus/dist/index.full.mjs'", 'no-restricted-imports'],
    ['core/a/b.js', "const EP = await import('element-plus/dist/index.full.js')", 'no-restricted-syntax'],
    // a dialog made by hand, a hand load's state, push channels and polls outside their owners
    [
      'modules/a/b.js',
      "import { nextTick, ref } from 'vue'\nconst made = ref(false)\nconst form = ref()\nexport async function edit() {\n  made.value = true\n  await nextTick()\n  form.value?.init()\n}",
      'loads/no-hand-dialog-on-demand',
    ],
    [
      'layout/a.js',
      "import { apiOf } from '@/core/api'\nimport { ref } from 'vue'\nconst rows = ref([])\nexport async function load() {\n  try {\n    rows.value = await apiOf('a', 'b').list()\n  } catch {\n    rows.value = []\n  }\n}",
      'loads/no-hand-load-state',
    ],
    ['modules/a/b.js', "export const source = new EventSource('/pro/sse')", 'jobs/no-hand-requests'],
    ['core/a/b.js', "navigator.sendBeacon('/pro/leave')", 'jobs/no-hand-requests'],
    ['modules/a/b.js', "import { load } from './c.js'\nsetInterval(load, 3000)", 'jobs/no-hand-polling'],
    // a mask made past its helper, as the week bar's import did
    [
      'modules/a/b.js',
      "import { ElLoading } from 'element-plus'\nElLoading.service({ lock: true })",
      'messages/only-in-owner',
    ],
    ['core/a/b.js', "import { ElLoadingService } from 'element-plus'\nElLoadingService({})", 'messages/only-in-owner'],
    // hand-made polls and requests
    [
      'modules/a/b.js',
      'const every = (fn, ms) => setInterval(fn, ms)\nevery(async () => {}, 2000)',
      'jobs/no-hand-polling',
    ],
    ['modules/a/b.js', "window['fetch']('/pro/x')", 'jobs/no-hand-requests'],
    ['layout/a.js', 'new XMLHttpRequest()', 'jobs/no-hand-requests'],
    // a scoped style whose :global() has more beside it
    [
      'modules/a/Card.vue',
      '<template><div /></template>\n<style scoped>\n:global(.page.is-busy) .button { display: none; }\n</style>\n',
      'styles/global-whole-selector',
    ],
    // the size bound in every folder of the page
    ['modules/a/b.js', LONG, 'max-lines'],
    ['core/a/b.js', LONG, 'max-lines'],
    ['layout/a/b.js', LONG, 'max-lines'],
  ])('%s: %s breaks %s', async (file, code, rule) => {
    expect(await broken(page, WEB_ROOT, file, code)).toContain(rule)
  })

  it.each([
    ['core/i18n/languages.js', "import zhCn from 'element-plus/es/locale/lang/zh-cn.mjs'\nexport default zhCn"],
    ['core/boot/index.js', "import 'element-plus/dist/index.css'"],
    ['core/push/sse.js', 'export const open = (url) => new EventSource(url)'],
    [
      'core/mixins/feedback.js',
      "import { ElLoading } from 'element-plus'\nexport const open = () => ElLoading.service({})",
    ],
    ['core/a/b.js', LONGEST],
    ['layout/a/b.js', LONGEST],
  ])('%s: %s passes', async (file, code) => {
    expect(await broken(page, WEB_ROOT, file, code)).toEqual([])
  })
})

describe('the root config: the stand-in never reaches the page', () => {
  it.each([
    "import { createRequire } from 'node:module'\nexport const load = createRequire(import.meta.url)",
    "import * as node from 'module'\nexport const load = node.createRequire(import.meta.url)",
    "import date from '../../web/core/utils/date.js'\nexport default date",
    "export const load = () => import('../../web/core/utils/date.js')",
    "import path from 'node:path'\nexport const load = (root) => import(path.join(root, 'web/core/utils/date.js'))",
    'export const load = (name) => import(`../../web/${name}.js`)',
    "import { webRequire } from '../lib/web-modules.mjs'\nexport const date = webRequire('../web/core/utils/date.js')",
    "import { webRequire } from '../lib/web-modules.mjs'\nexport const load = (name) => webRequire(name)",
  ])('%s is refused', async (code) => {
    const rules = await broken(nodeSide, REPO_ROOT, 'tests/service/planted.mjs', code)
    expect(rules.filter((rule) => /^no-restricted-(imports|syntax)$/.test(rule))).not.toEqual([])
  })

  it.each([
    "import { createEntityStore } from './store.mjs'\nexport default createEntityStore",
    "export const load = () => import('./store.mjs')",
    "import { webRequire } from '../lib/web-modules.mjs'\nexport const dayjs = webRequire('dayjs')",
  ])('%s passes', async (code) => {
    expect(await broken(nodeSide, REPO_ROOT, 'tests/service/planted.mjs', code)).toEqual([])
  })
})
