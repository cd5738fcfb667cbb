#!/usr/bin/env bash
# Runs every test tier and ends with one line "N passed, N failed" summed over the tiers.
# A tier that cannot run at all counts as one failure, so a broken tier never looks green.
set -uo pipefail
cd "$(dirname "$0")/.."
export TZ=Asia/Shanghai
root=$PWD
out=build/test-results
mkdir -p "$out"
rm -f "$out"/*.tap "$out"/*.json "$out"/*.log

total_pass=0
total_fail=0
add() {  # tier passed failed
  echo "tier $1: $2 passed, $3 failed"
  total_pass=$((total_pass + $2))
  total_fail=$((total_fail + $3))
}

# A skipped, cancelled or to-do test is a test that did not prove anything: it counts as failed.
tap_counts() {  # tap-file -> "pass fail"
  local f=$1 p x s c t
  p=$(grep -E '^# pass [0-9]+' "$f" | tail -1 | awk '{print $3}')
  x=$(grep -E '^# fail [0-9]+' "$f" | tail -1 | awk '{print $3}')
  s=$(grep -E '^# skipped [0-9]+' "$f" | tail -1 | awk '{print $3}')
  c=$(grep -E '^# cancelled [0-9]+' "$f" | tail -1 | awk '{print $3}')
  t=$(grep -E '^# todo [0-9]+' "$f" | tail -1 | awk '{print $3}')
  if [ "${s:-0}" -gt 0 ]; then grep -E '^ *ok .* # SKIP' "$f" | sed 's/^/skipped: /'; fi
  echo "${p:-0} $(( ${x:-0} + ${s:-0} + ${c:-0} + ${t:-0} ))"
}

# --- native unit (GoogleTest through ctest) ---------------------------------------------------
echo "== native unit tests"
ctest --test-dir build --output-on-failure -j"$(nproc)" 2>&1 | tee "$out/native.log"
summary=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$out/native.log" | tail -1)
if [ -n "$summary" ]; then
  failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
  all=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')
  # GTEST_SKIP and disabled tests are reported as passed or "not run" by ctest: count them failed.
  skipped=$(grep -cE '\*\*\*Skipped|\*\*\*Not Run|\*\*\*Disabled' "$out/native.log")
  add native $((all - failed - skipped)) $((failed + skipped))
else
  add native 0 1
fi

# --- fuzz (libFuzzer: a bounded run of each target over what pages can send) -----------------
echo "== fuzz targets"
fuzz_targets=()
for f in build-fuzz/fuzz_*; do [ -f "$f" ] && [ -x "$f" ] && fuzz_targets+=("$f"); done
if [ "${#fuzz_targets[@]}" -eq 0 ]; then
  add fuzz 0 1
else
  fp=0; fx=0
  for target in "${fuzz_targets[@]}"; do
    name=${target##*/fuzz_}
    work=$(mktemp -d); mkdir -p "$work/corpus"
    # Run from the temporary folder: whatever libFuzzer writes of its own (slow-unit-*, crash-*)
    # lands there or under build/, never in the tree.
    if (cd "$work" && "$root/$target" -runs=20000 -artifact_prefix="$root/$out/$name-" "$work/corpus" \
        "$root/tests/fuzz/corpus/$name") >"$out/fuzz-$name.log" 2>&1; then
      fp=$((fp + 1))
    else
      fx=$((fx + 1)); tail -20 "$out/fuzz-$name.log"
    fi
    rm -rf "$work"
  done
  add fuzz "$fp" "$fx"
fi

# --- page unit (Vitest) -----------------------------------------------------------------------
echo "== page unit tests"
(cd web && npx vitest run --reporter=default --reporter=json --outputFile.json=../$out/vitest.json)
if [ -f "$out/vitest.json" ]; then
  # A file that fails to load has no failed test of its own; count it as one failure.
  read -r p x < <(node -e '
    const r = require(process.argv[1])
    const broken = (r.testResults || []).filter((t) => t.status === "failed" && !t.assertionResults.some((a) => a.status === "failed")).length
    // Skipped and to-do tests prove nothing: they count as failed.
    let failed = r.numFailedTests + broken + (r.numPendingTests || 0) + (r.numTodoTests || 0)
    if (!r.success && failed === 0) failed = 1
    console.log(r.numPassedTests, failed)' "$PWD/$out/vitest.json")
  add page "$p" "$x"
else
  add page 0 1
fi

# --- page lint (eslint): a file passes when eslint finds no error in it; each error fails -------
echo "== page lint"
(cd web && node node_modules/eslint/bin/eslint.js . --format json --output-file "../$out/eslint.json")
if [ -s "$out/eslint.json" ]; then
  read -r p x < <(node -e '
    const files = require(process.argv[1])
    for (const f of files)
      for (const m of f.messages)
        if (m.severity === 2) console.error(`${f.filePath}:${m.line}:${m.column} ${m.message} (${m.ruleId})`)
    const errors = files.reduce((n, f) => n + f.errorCount, 0)
    console.log(files.filter((f) => f.errorCount === 0).length, errors)' "$PWD/$out/eslint.json")
  add lint "$p" "$x"
else
  add lint 0 1
fi

# --- node-driven tiers (browser end-to-end, desktop) ------------------------------------------
run_node_tier() {  # name files...
  local name=$1; shift
  if [ "$#" -eq 0 ]; then return; fi
  echo "== $name tests"
  node --test --test-concurrency=1 \
    --test-reporter=spec --test-reporter-destination=stdout \
    --test-reporter=tap --test-reporter-destination="$out/$name.tap" "$@"
  if [ -s "$out/$name.tap" ]; then
    read -r p x < <(tap_counts "$out/$name.tap")
    add "$name" "$p" "$x"
  else
    add "$name" 0 1
  fi
}

shopt -s nullglob
run_node_tier e2e tests/e2e/*.test.mjs
desktop_tests=(tests/desktop/*.test.mjs)
if [ "${#desktop_tests[@]}" -gt 0 ]; then
  export NO_AT_BRIDGE=1 GDK_BACKEND=x11 WEBKIT_DISABLE_COMPOSITING_MODE=1
  unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
  echo "== desktop tests"
  xvfb-run -a -s "-screen 0 1280x800x24" node --test --test-concurrency=1 \
    --test-reporter=spec --test-reporter-destination=stdout \
    --test-reporter=tap --test-reporter-destination="$out/desktop.tap" "${desktop_tests[@]}"
  if [ -s "$out/desktop.tap" ]; then
    read -r p x < <(tap_counts "$out/desktop.tap")
    add desktop "$p" "$x"
  else
    add desktop 0 1
  fi
fi

echo "${total_pass} passed, ${total_fail} failed"
[ "$total_fail" -eq 0 ]
