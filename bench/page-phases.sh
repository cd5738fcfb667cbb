#!/usr/bin/env bash
# The sign-in page's cost by phase, the program against Chromium (see bench/page-phases.mjs):
#   bench/page-phases.sh [runs] [--no-build]
# Builds the page with its phase marks into build/bench/dist-phase-marks and the program that
# carries it (build/bench/orvela-phase-marks; the shipped program and web/dist stay as they are),
# then runs both engines alternately under their own Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ " $* " != *" --no-build "* ]]; then
  (cd web && npx vite build --config ../bench/phase-marks.vite.config.mjs --outDir ../build/bench/dist-phase-marks \
    --logLevel error)
  cmake --build build --target orvela-phase-marks
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@" --no-build
fi
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
exec env TZ=Asia/Shanghai node bench/page-phases.mjs "$@"
