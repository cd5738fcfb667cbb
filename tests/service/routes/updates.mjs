// The update manifest for `make run`: the program asks ORVELA_UPDATE_URL
// (<service>/pro/updates/{{target}}-{{arch}}/latest.json) and is told that the release it runs is
// the latest, so "检查更新" ends in "当前已是最新版本". Reachable without a session, as an
// update server is.
import { programVersion } from '../../lib/program-version.mjs'

export default function register(service) {
  const manifestPath = '/pro/updates/:platform/latest.json'
  for (const platform of ['linux-x86_64', 'linux-aarch64']) service.open(`/pro/updates/${platform}/latest.json`)
  service.route('GET', manifestPath, ({ params }) => ({
    raw: {
      status: 200,
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        version: programVersion(),
        notes: '',
        pub_date: '2026-01-01T00:00:00Z',
        platforms: {
          [params.platform]: { url: 'http://127.0.0.1/none', signature: 'none' },
        },
      }),
    },
  }))
}
