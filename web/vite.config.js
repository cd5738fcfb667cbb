import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import UnoCSS from 'unocss/vite'
import presetWind3 from '@unocss/preset-wind3'
import { fileURLToPath, URL } from 'node:url'
import * as ElementPlusIcons from '@element-plus/icons-vue'

// The names of the component library's icons, known at build time, so the boot can register
// every icon by name while the icon set itself loads with the first icon that is drawn.
function elementIconNames() {
  const id = 'virtual:element-icon-names'
  return {
    name: 'element-icon-names',
    resolveId: (source) => (source === id ? '\0' + id : undefined),
    load: (resolved) => (resolved === '\0' + id ? `export default ${JSON.stringify(Object.keys(ElementPlusIcons))}` : undefined),
  }
}

// Libraries that every screen needs share one long-lived chunk; the rest (charts, calendars,
// editors, feature pages) split off and load with the first page that uses them.
const SHARED_VENDOR = /node_modules\/(vue|@vue|vue-router|pinia|vue-i18n|@intlify|element-plus|@element-plus|@floating-ui|@ctrl|@popperjs|lodash-es|lodash-unified|async-validator|dayjs|@vueuse|memoize-one|normalize-wheel-es|axios|nprogress|web-storage-cache|js-base64|mitt)\//

// The shell serves dist/ from memory under its own scheme, so every asset path is relative.
export default defineConfig({
  base: './',
  plugins: [vue(), UnoCSS({ presets: [presetWind3()] }), elementIconNames()],
  resolve: {
    alias: {
      '@': fileURLToPath(new URL('.', import.meta.url)),
    },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    chunkSizeWarningLimit: 2000,
    rollupOptions: {
      output: {
        manualChunks(id) {
          // The full icon set (a self-contained copy) stays in its own chunk, loaded on demand.
          if (id.includes('/@element-plus/icons-vue/dist/global')) return 'element-icons'
          if (SHARED_VENDOR.test(id)) return 'vendor'
          return undefined
        },
      },
    },
  },
  test: {
    environment: 'happy-dom',
    include: ['**/*.test.js'],
    exclude: ['node_modules/**', 'dist/**'],
    env: { TZ: 'Asia/Shanghai' },
  },
})
