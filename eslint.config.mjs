// Lint for the Node side of the tree: tests, tools and benchmarks (the page has its own config in
// web/). Its packages come from the page's node_modules, the project's one npm install.
import { createRequire } from 'node:module'

const fromWeb = createRequire(new URL('./web/package.json', import.meta.url))
const load = async (name) => (await import(fromWeb.resolve(name))).default
const js = await load('@eslint/js')
const globals = await load('globals')
// Layout belongs to the formatter (.prettierrc.json): this turns off the rules that would argue with it.
const formatterOwnsLayout = await load('eslint-config-prettier/flat')

const nodeFiles = ['tests/**/*.{js,mjs,cjs}', 'tools/**/*.{js,mjs,cjs}', 'bench/**/*.{js,mjs,cjs}']
// Test and benchmark files hand functions to a browser page (page.evaluate, init scripts): those
// bodies run there, with the page's globals.
const drivesPages = ['tests/e2e/**', 'tests/desktop/**', 'tests/lib/**', 'bench/**']

export default [
  { ignores: ['web/**', 'build/**', 'build-*/**', '**/node_modules/**', 'tests/e2e/fixtures/**', 'tests/fixtures/**'] },
  { files: nodeFiles, ...js.configs.recommended },
  {
    files: nodeFiles,
    languageOptions: { ecmaVersion: 'latest', sourceType: 'module', globals: { ...globals.node } },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'no-unused-vars': ['error', { argsIgnorePattern: '^_', caughtErrors: 'none', ignoreRestSiblings: true }],
    },
  },
  {
    files: drivesPages,
    languageOptions: { globals: { ...globals.browser } },
    // The files name the page globals they use in `/* global … */` comments; that is no redeclaration.
    rules: { 'no-redeclare': ['error', { builtinGlobals: false }] },
  },
  {
    // The stand-in service is the browser tests' oracle: it computes what it serves with rules of
    // its own, so a fault in the page's rules shows as a failing test instead of agreeing with itself.
    files: ['tests/service/**'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              regex: '(^|/)web/',
              message: 'The stand-in service writes its own rules; it never imports the page (web/).',
            },
          ],
        },
      ],
      'no-restricted-syntax': [
        'error',
        {
          selector: 'ImportExpression[source.value=/(^|\\/)web\\//]',
          message: 'The stand-in service writes its own rules; it never imports the page (web/).',
        },
      ],
    },
  },
  { files: nodeFiles, ...formatterOwnsLayout },
]
