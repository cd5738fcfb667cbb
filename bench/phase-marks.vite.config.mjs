// The page's own build with phase marks, for bench/page-phases.mjs only (never shipped: the
// program embeds web/dist, built without them). Built by the benchmark from web/:
//   npx vite build --config ../bench/phase-marks.vite.config.mjs --outDir <folder>
// Every script chunk marks the start and the end of its own evaluation (a performance mark as its
// first and its last statement: a chunk's imports are evaluated before its first statement), the
// entry marks where the boot starts and where its synchronous part (to the mount) ends, and
// index.html gets, before anything else, the observer that collects what each engine saw up to the
// sign-in form on screen (bench/phase-marks.page.js) and prints it as one console line.
import fs from 'node:fs'
import webConfig from '../web/vite.config.js'

const observerSource = fs.readFileSync(new URL('./phase-marks.page.js', import.meta.url), 'utf8')

function phaseMarks() {
  return {
    name: 'orvela-phase-marks',
    enforce: 'post',
    // the boot's synchronous part (to the mount, which starts loading the first route) apart from
    // the entry chunk's module evaluation before it
    transform(code, id) {
      if (!id.endsWith('/web/main.js')) return null
      if (!/^setupAll\(\)$/m.test(code)) throw new Error('main.js no longer calls setupAll() on a line of its own')
      return {
        code: code.replace(
          /^setupAll\(\)$/m,
          'performance.mark("orvela-boot-start"); setupAll(); performance.mark("orvela-boot-mounted")',
        ),
        map: null,
      }
    },
    renderChunk(code, chunk) {
      const name = JSON.stringify(chunk.fileName)
      return {
        code: `performance.mark("orvela-chunk-start:" + ${name});\n${code}\n;performance.mark("orvela-chunk-end:" + ${name});\n`,
        map: null,
      }
    },
    transformIndexHtml() {
      return [{ tag: 'script', children: observerSource, injectTo: 'head-prepend' }]
    },
  }
}

export default (env) => {
  const config = webConfig(env)
  return { ...config, plugins: [...config.plugins, phaseMarks()], build: { ...config.build, sourcemap: false } }
}
