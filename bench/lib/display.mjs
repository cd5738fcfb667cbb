// The desktop benchmarks drive the real window: without a display they run themselves again under
// Xvfb (the screen the desktop tests use), and inside it they stay off any session bus or Wayland
// compositor the caller had, with the tests' time zone.
import { spawnSync } from 'node:child_process'

export function runUnderDisplay() {
  if (!process.env.DISPLAY) {
    const rerun = spawnSync(
      'xvfb-run',
      ['-a', '-s', '-screen 0 1280x800x24', process.execPath, ...process.argv.slice(1)],
      { stdio: 'inherit', env: { ...process.env, NO_AT_BRIDGE: '1', GDK_BACKEND: 'x11' } },
    )
    process.exit(rerun.status ?? 1)
  }
  delete process.env.DBUS_SESSION_BUS_ADDRESS
  delete process.env.WAYLAND_DISPLAY
  process.env.TZ ||= 'Asia/Shanghai'
}
