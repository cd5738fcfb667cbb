#!/usr/bin/env bash
# Starts the stand-in service on loopback (unless ORVELA_SERVICE_URL names a real one) and the program.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${ORVELA_SERVICE_URL:-}" ]; then
  port=${ORVELA_SERVICE_PORT:-8787}
  node tests/service/server.mjs --port "$port" &
  service_pid=$!
  trap 'kill $service_pid 2>/dev/null || true' EXIT
  export ORVELA_SERVICE_URL="http://127.0.0.1:$port"
  # The account a new user signs in with, read from where the stand-in takes it.
  node --input-type=module -e '
    const { DEMO_ACCOUNT, DEMO_PASSWORD } = await import(process.argv[1])
    console.log(`Sign in as "${DEMO_ACCOUNT}" with the password "${DEMO_PASSWORD}" (the stand-in service'"'"'s demo account; ORVELA_DEMO_PASSWORD sets another).`)
  ' "$PWD/tests/service/data/demo-user.mjs"
  # The stand-in answers the update manifest too (the program's release is the latest). The
  # default stands in a variable of its own: inside ${…:-…} bash would end it at the first "}".
  default_update_url="$ORVELA_SERVICE_URL/pro/updates/{{target}}-{{arch}}/latest.json"
  export ORVELA_UPDATE_URL="${ORVELA_UPDATE_URL:-$default_update_url}"
fi
if [ -x build/orvela ]; then
  # The program runs as a child that an ending signal reaches (forwarded), so the service is
  # ended after it whether the terminal or another process stops the script.
  build/orvela "$@" &
  program_pid=$!
  trap 'kill -TERM "$program_pid" 2>/dev/null || true' INT TERM
  while :; do
    wait "$program_pid" && status=0 || status=$?
    kill -0 "$program_pid" 2>/dev/null || break
  done
  exit "$status"
else
  echo "build/orvela is not built yet; the page is served at $ORVELA_SERVICE_URL/index.html"
  wait
fi
