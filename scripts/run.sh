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
  # The stand-in answers the update manifest too (the program's release is the latest).
  export ORVELA_UPDATE_URL="${ORVELA_UPDATE_URL:-$ORVELA_SERVICE_URL/pro/updates/{{target}}-{{arch}}/latest.json}"
fi
if [ -x build/orvela ]; then
  build/orvela "$@"
else
  echo "build/orvela is not built yet; the page is served at $ORVELA_SERVICE_URL/index.html"
  wait
fi
