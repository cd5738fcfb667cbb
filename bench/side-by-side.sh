#!/usr/bin/env bash
# The program against Chromium in app mode on the same built page, under its own Xvfb:
#   bench/side-by-side.sh [runs]     (after `make build`; see bench/side-by-side.mjs)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
exec env TZ=Asia/Shanghai node bench/side-by-side.mjs "$@"
