import js from '@eslint/js'
import pluginVue from 'eslint-plugin-vue'
import globals from 'globals'
import importCycles from './build/eslintImportCycles.mjs'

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
]
