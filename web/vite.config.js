import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import { fileURLToPath, URL } from 'node:url'

// The shell serves dist/ from memory under its own scheme, so every asset path is relative.
export default defineConfig({
  base: './',
  plugins: [vue()],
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
