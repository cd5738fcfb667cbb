#!/usr/bin/env bash
# Runs browser or desktop test files with the clock shifted so that each file starts at a chosen
# local time (Asia/Shanghai), to see that nothing depends on the hour: for instance
#   scripts/at-hour.sh "2026-12-18 03:30" tests/e2e/*.test.mjs           (local date ≠ UTC date)
#   scripts/at-hour.sh "2026-12-31 23:59:30" tests/desktop/*.test.mjs    (midnight and new year inside)
# faketime's offset reaches node, the stand-in, the browser and the program alike, so they share
# one shifted clock. Two files at a time (ORVELA_TEST_JOBS=n for more); results in
# build/at-hour/<file>.{log,tap}, one line per file in build/at-hour/summary.txt (ORVELA_AT_HOUR_OUT
# names another folder, so that runs at two hours can be kept side by side). Fails when a file failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
[ "$#" -ge 2 ] || { echo "usage: $0 'YYYY-MM-DD HH:MM[:SS]' test-file..." >&2; exit 2; }
command -v faketime >/dev/null || { echo "faketime is missing (apt-get install faketime)" >&2; exit 2; }
export TZ=Asia/Shanghai
at=$(date -d "$1" +%s) || exit 2
shift
out=${ORVELA_AT_HOUR_OUT:-build/at-hour}
jobs=${ORVELA_TEST_JOBS:-2}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "ORVELA_TEST_JOBS must be a positive number" >&2; exit 2; }
mkdir -p "$out"
rm -f "$out"/*.log "$out"/*.tap "$out/summary.txt"
run() {  # n file
  local name; name=$(basename "$2" .test.mjs)
  local shift_by="+$((at - $(date +%s)))s"
  local cmd=(faketime -f "$shift_by" node --test --test-reporter=spec --test-reporter-destination=stdout
    --test-reporter=tap --test-reporter-destination="$out/$name.tap" "$2")
  local rc
  if [[ $2 == tests/desktop/* ]]; then
    # as the desktop tier runs them: a display, a single-instance name and no session bus of their own
    env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY NO_AT_BRIDGE=1 GDK_BACKEND=x11 WEBKIT_DISABLE_COMPOSITING_MODE=1 \
      ORVELA_INSTANCE="at-hour-$name-$$" xvfb-run -a -n $((400 + $1 * 7)) -s "-screen 0 1280x800x24" "${cmd[@]}" \
      >"$out/$name.log" 2>&1
    rc=$?
  else
    "${cmd[@]}" >"$out/$name.log" 2>&1
    rc=$?
  fi
  echo "$name: $([ "$rc" -eq 0 ] && echo passed || echo FAILED) (faketime $shift_by)" | tee -a "$out/summary.txt"
}
n=0
for file in "$@"; do
  n=$((n + 1))
  run "$n" "$file" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
done
wait
! grep -q FAILED "$out/summary.txt"
