import js from '@eslint/js'
import pluginVue from 'eslint-plugin-vue'
import globals from 'globals'
import importCycles from './build/eslintImportCycles.mjs'
import messageServices from './build/eslintMessageServices.mjs'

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
  // Messages: toasts and notices go through core/request/toast.js (one toast on screen, queued,
  // a failure never replaced by a later success), boxes through core/mixins/feedback.js. No other
  // page module imports the component library's message services. Unit tests may, to read what is
  // on screen.
  {
    files: ['**/*.js', '**/*.mjs', '**/*.vue'],
    ignores: ['**/*.test.js', 'modules/tool/view/tomatoClock/index.vue'], // the Pomodoro page moves onto showToast in its own change; drop it here then
    plugins: { messages: messageServices },
    rules: {
      'messages/only-in-owner': [
        'error',
        { owners: { ElMessage: 'core/request/toast.js', ElNotification: 'core/request/toast.js', ElMessageBox: 'core/mixins/feedback.js' } },
      ],
    },
  },
]
