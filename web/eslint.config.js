import js from '@eslint/js'
import pluginVue from 'eslint-plugin-vue'
import globals from 'globals'
import importCycles from './build/eslintImportCycles.mjs'

// The sign-in pages build their few API objects from their own small table, so the sign-in screen
// does not load the whole endpoint table.
const SIGN_IN_FILES = ['modules/system/login/**', 'modules/system/view/login/**']
// Two pages being split elsewhere still import the endpoint table's old names; they leave this
// list when they call apiOf.
const ENDPOINT_RULE_PENDING = ['modules/statistic/view/index.vue', 'modules/tool/view/tomatoClock/index.vue']

// Dates: zero-padding a date or time part is the date module's job (core/utils/date.js: pad2, the
// day keys, the formatters); a page that pads by hand has its own date format.
const NO_HAND_PADDING = {
  selector: "CallExpression[callee.property.name='padStart'][arguments.0.value=2]",
  message: 'Pad dates and times with core/utils/date.js (pad2, dayKeyOf, the formatters).',
}
// Endpoints: no page reads the application's `$api`; apiOf is the one way.
const NO_GLOBAL_API = { selector: "MemberExpression[property.name='$api']", message: 'Reach an endpoint through apiOf(moduleCode, entityType).' }

export default [
  { ignores: ['dist/**', 'node_modules/**'] },
  js.configs.recommended,
  ...pluginVue.configs['flat/essential'],
  {
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: { ...globals.browser, ...globals.node },
    },
    plugins: { local: importCycles },
    rules: {
      'vue/multi-word-component-names': 'off',
      'local/no-import-cycles': 'error',
      // An unused variable or import is an error: it is dead code or a slip.
      'no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  // Dates: the date module alone pads date and time parts (tests write their expected texts by hand).
  {
    files: ['**/*.{js,vue}'],
    ignores: ['core/utils/date.js', '**/*.test.js'],
    rules: { 'no-restricted-syntax': ['error', NO_HAND_PADDING] },
  },
  // Endpoints: a page reaches an API object one way, apiOf(moduleCode, entityType) of '@/core/api'
  // (the endpoint table); no named objects or the aggregate from it, no file inside it, no `$api`.
  {
    files: ['modules/**/*.{js,vue}', 'layout/**/*.{js,vue}'],
    ignores: ['**/*.test.js', ...SIGN_IN_FILES, ...ENDPOINT_RULE_PENDING],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          paths: [{ name: '@/core/api', allowImportNames: ['apiOf'], message: 'Reach an endpoint through apiOf(moduleCode, entityType).' }],
          patterns: [{ group: ['@/core/api/*'], message: 'Reach an endpoint through apiOf(moduleCode, entityType) of @/core/api.' }],
        },
      ],
      // A later block replaces a rule's whole list, so the date rule is repeated here.
      'no-restricted-syntax': ['error', NO_HAND_PADDING, NO_GLOBAL_API],
    },
  },
]
