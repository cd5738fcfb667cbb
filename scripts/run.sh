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
  # The program asks the service for the kept session's desktop as soon as its page loads (well
  # before the stand-in listens, were both started at once): it starts only once the stand-in
  # answers (a first start that seeds its records takes seconds on a busy machine), or not at all.
  if ! node --input-type=module -e '
    const [url, pid, seconds] = [process.argv[1], Number(process.argv[2]), Number(process.argv[3])]
    const deadline = Date.now() + seconds * 1000
    const running = () => { try { process.kill(pid, 0); return true } catch { return false } }
    while (Date.now() < deadline && running()) {
      // Any HTTP answer will do (an unknown address is a 404): the service is up.
      const answered = await fetch(url, { signal: AbortSignal.timeout(1000) }).then(() => true, () => false)
      if (answered) process.exit(0)
      await new Promise((resolve) => setTimeout(resolve, 100))
    }
    console.error(running()
      ? `The stand-in service did not answer at ${url} within ${seconds} s; the program was not started.`
      : `The stand-in service ended before it answered at ${url} (its output is above); the program was not started.`)
    process.exit(1)
  ' "$ORVELA_SERVICE_URL/pro" "$service_pid" 90; then
    exit 1
  fi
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
