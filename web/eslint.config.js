import js from '@eslint/js'
import pluginVue from 'eslint-plugin-vue'
import globals from 'globals'
import importCycles from './build/eslintImportCycles.mjs'
import pageJobs from './build/eslintPageJobs.mjs'
import messageServices from './build/eslintMessageServices.mjs'
import scopedStyles from './build/eslintScopedStyles.mjs'
import pageLoads from './build/eslintPageLoads.mjs'

// The sign-in pages build their few API objects from their own small table, so the sign-in screen
// does not load the whole endpoint table.
const SIGN_IN_FILES = ['modules/system/login/**', 'modules/system/view/login/**']

// Dates: zero-padding a date or time part is the date module's job (core/utils/date.js: pad2, the
// day keys, the formatters); a page that pads by hand has its own date format.
const NO_HAND_PADDING = {
  selector: "CallExpression[callee.property.name='padStart'][arguments.0.value=2]",
  message: 'Pad dates and times with core/utils/date.js (pad2, dayKeyOf, the formatters).',
}
// Stale answers: each page, card or list keeps its own guard (createRequestSeq, or usePageLoad's).
// A counter shared by name across the application let two open copies of a page drop each other's
// answers; its names stay banned.
const NO_SHARED_REQUEST_SEQ = {
  selector:
    'ImportSpecifier[imported.name=/^(nextRequestSeq|isLatestRequest|currentRequestSeq|latestRequest|listRequestSeq)$/]',
  message: 'Keep a guard per page: createRequestSeq() where the page is set up, or the current() of usePageLoad.',
}
// Loading masks: the library's own directive shows a mask again after a close made in the tick
// that created it (left over drawn data for 0.4 s); ours closes that race.
const NO_LIBRARY_LOADING_DIRECTIVE = {
  selector:
    "ImportDeclaration[source.value='element-plus'] > ImportSpecifier[imported.name=/^(vLoading|ElLoadingDirective)$/]",
  message: "Use vLoading of '@/core/directives/loading.js'.",
}
// The component library by its name: a file inside it (element-plus/es/…, /lib/…, /dist/…) reaches
// its message services, masks and parts past the rules here and past the on-demand build. Its
// locale texts are published only as files, and its style sheets are styles: the exceptions.
const LIBRARY_FILES = {
  regex: '^element-plus/(?!(es|lib)/locale/lang/)(?!.*\\.css$).+$',
  message: "Import the component library as 'element-plus' (a file inside it passes the rules on its parts).",
}
const NO_LIBRARY_FILE_IMPORT = {
  selector: 'ImportExpression[source.value=/^element-plus\\/(?!.*\\.css$)/]',
  message: LIBRARY_FILES.message,
}
// Endpoints: no page reads the application's `$api`; apiOf is the one way.
const NO_GLOBAL_API = {
  selector: "MemberExpression[property.name='$api']",
  message: 'Reach an endpoint through apiOf(moduleCode, entityType).',
}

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
  // Charts: the Echart component (core/helpers/Echart.js) is the one way to draw a chart; it brings
  // the resize and dark-mode handling. Only it and the registration of chart types import the chart
  // library (or that registration). Tests may render with the library directly.
  {
    files: ['**/*.{js,mjs,vue}'],
    ignores: ['core/helpers/Echart.js', 'core/helpers/echarts.js', '**/*.test.js'],
    plugins: { jobs: pageJobs },
    rules: { 'jobs/no-chart-library': 'error' },
  },
  // Polling: asking again and again goes through createPoller (core/helpers/poller.js), which keeps
  // one request in flight, waits while the window is hidden and ends with the page; waiting for a
  // component's ref goes through until() of @vueuse/core. Caught: a setTimeout at a fixed beat that
  // re-arms the function or method it lies in or waits in a loop of an async function, a
  // setInterval whose callback is async or calls an API object (itself or through a function of its
  // own), each also through a local name or wrapper of the timer, and a useTimeoutFn that starts
  // itself again. A timer whose wait is computed each time (the midnight reload) is a single event,
  // not a poll. The poller itself is the one exception.
  {
    files: ['**/*.{js,mjs,vue}'],
    ignores: ['core/helpers/poller.js', '**/*.test.js'],
    plugins: { jobs: pageJobs },
    rules: { 'jobs/no-hand-polling': 'error' },
  },
  // Endpoints, by hand: the HTTP facade (request, service) is used by the API objects and the
  // request layer; the HTTP library by the client; the window's fetch by the download helpers (a
  // file fetched with the token in its address, then saved); its XMLHttpRequest by the upload to
  // the storage host the service hands out (no client, no token); its EventSource, WebSocket and
  // navigator.sendBeacon by the push module. Everything else calls apiOf().
  {
    files: ['**/*.{js,mjs,vue}'],
    ignores: ['**/*.test.js'],
    plugins: { jobs: pageJobs },
    rules: {
      'jobs/no-hand-requests': [
        'error',
        {
          facade: ['core/api/', 'core/request/'],
          library: ['core/request/client.js', 'core/request/testing/'],
          fetch: ['core/request/download.js'],
          xhr: ['modules/contentextraction/rules/upload.js'],
          push: ['core/push/'],
        },
      ],
    },
  },
  // Messages: toasts and notices go through core/request/toast.js (one toast on screen, queued,
  // a failure never replaced by a later success), boxes and loading masks through
  // core/mixins/feedback.js (openLoading, openMask). No other page module reaches the component
  // library's message services or its mask service, by name, namespace or dynamic import. Outside
  // core/ a confirmation is asked through confirmed() or confirmThen(), never the raw box with a
  // try/catch of its own. Unit tests may, to read what is on screen.
  {
    files: ['**/*.js', '**/*.mjs', '**/*.vue'],
    ignores: ['**/*.test.js'],
    plugins: { messages: messageServices },
    rules: {
      'messages/only-in-owner': [
        'error',
        {
          sources: {
            'element-plus': {
              ElMessage: 'core/request/toast.js',
              ElNotification: 'core/request/toast.js',
              ElMessageBox: 'core/mixins/feedback.js',
              'ElLoading.service': 'core/mixins/feedback.js',
              ElLoadingService: 'core/mixins/feedback.js',
            },
            'core/mixins/feedback': { confirm: 'core/' },
          },
        },
      ],
    },
  },
  // Loads and dialogs: a page loads through usePageLoad or the list mixin (no loading flag or load
  // state of its own around a request, no failed read that empties the page), and a dialog made on
  // first use goes through useDialogOnDemand. Rule modules are plain state machines a page drives
  // and tests without a component: not pages.
  {
    files: ['modules/**/*.{js,vue}', 'layout/**/*.{js,vue}'],
    ignores: ['**/*.test.js', 'modules/*/rules/**'],
    plugins: { loads: pageLoads },
    rules: {
      'loads/no-hand-loading': 'error',
      'loads/no-hand-load-state': 'error',
      'loads/no-hand-dialog-on-demand': 'error',
    },
  },
  // Page size: no file of the page (modules, core, layout) is longer than 600 lines as formatted
  // (blank lines and comments count, so the figure is the formatted file's); a longer one is split
  // by job into composables, components or rule modules beside it. Style sheets are kept small by hand.
  {
    files: ['modules/**/*.{js,mjs,vue}', 'core/**/*.{js,mjs,vue}', 'layout/**/*.{js,mjs,vue}'],
    rules: { 'max-lines': ['error', { max: 600, skipBlankLines: false, skipComments: false }] },
  },
  // Scoped styles: a :global() is the whole selector (the style compiler drops what stands beside
  // it, so `:global(.page.is-busy) .button` hid the whole page).
  {
    files: ['**/*.vue'],
    plugins: { styles: scopedStyles },
    rules: { 'styles/global-whole-selector': 'error' },
  },
  // Dates: the date module alone pads date and time parts (tests write their expected texts by hand).
  {
    files: ['**/*.{js,vue}'],
    ignores: ['core/utils/date.js', '**/*.test.js'],
    rules: {
      'no-restricted-syntax': [
        'error',
        NO_HAND_PADDING,
        NO_SHARED_REQUEST_SEQ,
        NO_LIBRARY_LOADING_DIRECTIVE,
        NO_LIBRARY_FILE_IMPORT,
      ],
    },
  },
  // The component library by its name everywhere (the endpoint rule below repeats it for its files).
  {
    files: ['**/*.{js,mjs,vue}'],
    ignores: ['**/*.test.js'],
    rules: { 'no-restricted-imports': ['error', { patterns: [LIBRARY_FILES] }] },
  },
  // Endpoints: a page reaches an API object one way, apiOf(moduleCode, entityType) of '@/core/api'
  // (the endpoint table); no named objects or the aggregate from it, no file inside it, no `$api`.
  {
    files: ['modules/**/*.{js,vue}', 'layout/**/*.{js,vue}'],
    ignores: ['**/*.test.js', ...SIGN_IN_FILES],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          paths: [
            {
              name: '@/core/api',
              allowImportNames: ['apiOf'],
              message: 'Reach an endpoint through apiOf(moduleCode, entityType).',
            },
          ],
          patterns: [
            {
              group: ['@/core/api/*'],
              message: 'Reach an endpoint through apiOf(moduleCode, entityType) of @/core/api.',
            },
            LIBRARY_FILES,
          ],
        },
      ],
      // A later block replaces a rule's whole list, so the date rule is repeated here.
      'no-restricted-syntax': [
        'error',
        NO_HAND_PADDING,
        NO_GLOBAL_API,
        NO_SHARED_REQUEST_SEQ,
        NO_LIBRARY_LOADING_DIRECTIVE,
        NO_LIBRARY_FILE_IMPORT,
      ],
    },
  },
]
