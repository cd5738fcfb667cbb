import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import UnoCSS from 'unocss/vite'
import presetWind3 from '@unocss/preset-wind3'
import { fileURLToPath, URL } from 'node:url'
import { offlineIcons } from './build/offlineIcons.mjs'
import { elementOnDemand } from './build/elementOnDemand.mjs'
import { elementIcons } from './build/elementIcons.mjs'
import { appTitle } from './build/appTitle.mjs'
import { precompiledMessages } from './build/precompiledMessages.mjs'
import { preloadWithoutEntries } from './build/modulePreload.mjs'
import { MENU_ICONS } from './core/constants/menuIcons.js'

// The shell serves dist/ from memory under its own scheme, so every asset path is relative.
// No manual chunks: a library used only by feature pages then stays out of the sign-in screen,
// and every page (a lazy import in the router's page map) becomes its own chunk.
export default defineConfig(({ command }) => {
  const preload = preloadWithoutEntries()
  return {
    base: './',
    plugins: [
      vue(),
      preload.plugin,
      // the message files as compiled trees, so the page needs no message compiler
      precompiledMessages({ localesDir: fileURLToPath(new URL('./locales', import.meta.url)) }),
      // library components by tag and the loading directive come with the pages that use them
      elementOnDemand(),
      // Utility variables get their defaults only where a used utility needs them: the full set is a
      // rule giving every element (and its ::before/::after) dozens of custom properties, which made
      // drawing a busy calendar week markedly slower. The blocked words come from code, not markup
      // (CSS properties, array filters, blur events); as utilities they would bring most of those
      // defaults back for classes no element carries.
      UnoCSS({
        presets: [presetWind3({ preflight: 'on-demand' })],
        blocklist: ['transform', 'filter', 'blur', 'tabular-nums'],
      }),
      // the library's icons by name, each loaded with its first drawing
      elementIcons(),
      // the icons of the code and of the menus, drawn offline
      offlineIcons({ webRoot: fileURLToPath(new URL('.', import.meta.url)), extraNames: MENU_ICONS }),
      // the application title of index.html from its one copy
      appTitle(),
    ],
    // Built pages get only compiled messages and the composition interface: the translator's
    // compiler and legacy interface stay out of the bundle. Tests keep the compiler, so a plain
    // text handed to a translator there still works.
    define:
      command === 'build'
        ? { __INTLIFY_DROP_MESSAGE_COMPILER__: true, __VUE_I18N_LEGACY_API__: false, __INTLIFY_PROD_DEVTOOLS__: false }
        : {},
    resolve: {
      alias: {
        '@': fileURLToPath(new URL('.', import.meta.url)),
      },
    },
    build: {
      outDir: 'dist',
      emptyOutDir: true,
      chunkSizeWarningLimit: 2000,
      modulePreload: { resolveDependencies: preload.resolveDependencies },
    },
    test: {
      environment: 'happy-dom',
      include: ['**/*.test.js'],
      exclude: ['node_modules/**', 'dist/**'],
      env: { TZ: 'Asia/Shanghai' },
      // generous: the suite also runs on small, busy machines
      testTimeout: 20000,
    },
  }
})
