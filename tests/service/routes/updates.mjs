// The update manifest for `make run`: the program asks ORVELA_UPDATE_URL
// (<service>/pro/updates/{{target}}-{{arch}}/latest.json) and is told that the release it runs is
// the latest, so "检查更新" ends in "当前已是最新版本". Reachable without a session, as an
// update server is.
import fs from 'node:fs'
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..')

// The version the native build carries (CMake's project version).
function builtVersion() {
  const cmake = fs.readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8')
  return cmake.match(/project\(\s*\w+\s+VERSION\s+([0-9.]+)/)?.[1] ?? '0.0.0'
}

export default function register(service) {
  const manifestPath = '/pro/updates/:platform/latest.json'
  for (const platform of ['linux-x86_64', 'linux-aarch64']) service.open(`/pro/updates/${platform}/latest.json`)
  service.route('GET', manifestPath, ({ params }) => ({
    raw: {
      status: 200,
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        version: builtVersion(),
        notes: '',
        pub_date: '2026-01-01T00:00:00Z',
        platforms: {
          [params.platform]: { url: 'http://127.0.0.1/none', signature: 'none' },
        },
      }),
    },
  }))
}
