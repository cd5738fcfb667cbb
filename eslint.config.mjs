// Lint for the Node side of the tree: tests, tools and benchmarks (the page has its own config in
// web/). Its packages come from the page's node_modules, the project's one npm install.
import { createRequire } from 'node:module'

const fromWeb = createRequire(new URL('./web/package.json', import.meta.url))
const load = async (name) => (await import(fromWeb.resolve(name))).default
const js = await load('@eslint/js')
const globals = await load('globals')
// Layout belongs to the formatter (.prettierrc.json): this turns off the rules that would argue with it.
const formatterOwnsLayout = await load('eslint-config-prettier/flat')

const STAND_IN = 'The stand-in service writes its own rules; it never imports the page (web/).'
const WRITTEN_PATHS = 'Import by a written path (no computed import, no createRequire).'
const PACKAGES = `${STAND_IN} webRequire loads a package by its name, never a file by its path.`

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
    // It imports by written paths only: a path computed at run time, or a require made with
    // createRequire, could reach the page where no rule sees it.
    files: ['tests/service/**'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          paths: ['module', 'node:module'].map((name) => ({ name, importNames: ['createRequire'], message: STAND_IN })),
          patterns: [{ regex: '(^|/)web/', message: STAND_IN }],
        },
      ],
      'no-restricted-syntax': [
        'error',
        { selector: 'ImportExpression[source.value=/(^|\\/)web\\//]', message: STAND_IN },
        { selector: "ImportExpression[source.type!='Literal']", message: `${STAND_IN} ${WRITTEN_PATHS}` },
        { selector: "MemberExpression[property.name='createRequire']", message: `${STAND_IN} ${WRITTEN_PATHS}` },
        // webRequire (tests/lib/web-modules.mjs) loads packages by name, never a file by its path.
        { selector: "CallExpression[callee.name='webRequire'][arguments.0.type!='Literal']", message: PACKAGES },
        { selector: "CallExpression[callee.name='webRequire'][arguments.0.value=/^[./]/]", message: PACKAGES },
      ],
    },
  },
  { files: nodeFiles, ...formatterOwnsLayout },
]
