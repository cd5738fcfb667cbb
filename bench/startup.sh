#!/usr/bin/env bash
# Median time from exec to the main page's load-finished, over N runs under Xvfb, and the size of
# the stripped program. Usage: bench/startup.sh [runs] (default 7). Needs a built build/orvela.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
bin=build/orvela
[ -x "$bin" ] || { echo "build/orvela is not built" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 ORVELA_TIMING=1 ORVELA_INSTANCE="bench-$$"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

times=()
for _ in $(seq "$runs"); do
  data=$(mktemp -d)
  log=$(mktemp)
  start=$(date +%s%3N)
  ORVELA_DATA_DIR="$data" "$bin" 2>"$log" &
  pid=$!
  for _ in $(seq 200); do
    grep -q '^TIMING load-finished' "$log" && break
    sleep 0.05
  done
  finished=$(grep -m1 '^TIMING load-finished' "$log" | awk '{print $3}')
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$data" "$log"
  [ -n "$finished" ] && times+=($((finished - start)))
done

median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}')
stripped=$(mktemp)
strip -o "$stripped" "$bin"
size=$(stat -c %s "$stripped")
rm -f "$stripped"
echo "exec -> load-finished: median ${median} ms over ${#times[@]} runs (${times[*]})"
echo "stripped build/orvela: ${size} bytes"
