import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import UnoCSS from 'unocss/vite'
import presetWind3 from '@unocss/preset-wind3'
import { fileURLToPath, URL } from 'node:url'
import * as ElementPlusIcons from '@element-plus/icons-vue'
import { offlineIcons } from './core/boot/offlineIcons.mjs'
import { elementOnDemand } from './core/boot/elementOnDemand.mjs'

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

// The shell serves dist/ from memory under its own scheme, so every asset path is relative.
// No manual chunks: a library used only by feature pages then stays out of the sign-in screen,
// and every page (a lazy import in the router's page map) becomes its own chunk.
export default defineConfig({
  base: './',
  plugins: [
    vue(),
    // library components by tag and the loading directive come with the pages that use them
    elementOnDemand(),
    UnoCSS({ presets: [presetWind3()] }),
    elementIconNames(),
    // the icons of the code and of the demo account's menus, drawn offline
    offlineIcons({
      webRoot: fileURLToPath(new URL('.', import.meta.url)),
      extraFiles: [fileURLToPath(new URL('../tests/service/data/menus.mjs', import.meta.url))],
    }),
  ],
  resolve: {
    alias: {
      '@': fileURLToPath(new URL('.', import.meta.url)),
    },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    chunkSizeWarningLimit: 2000,
  },
  test: {
    environment: 'happy-dom',
    include: ['**/*.test.js'],
    exclude: ['node_modules/**', 'dist/**'],
    env: { TZ: 'Asia/Shanghai' },
    // generous: the suite also runs on small, busy machines
    testTimeout: 20000,
  },
})
