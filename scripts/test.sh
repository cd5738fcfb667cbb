#!/usr/bin/env bash
# Runs every test tier and ends with one line "N passed, N failed" summed over the tiers.
# A tier that cannot run at all counts as one failure, so a broken tier never looks green.
set -uo pipefail
cd "$(dirname "$0")/.."
export TZ=Asia/Shanghai
root=$PWD
out=build/test-results
mkdir -p "$out"
rm -f "$out"/*.tap "$out"/*.json "$out"/*.log "$out"/*.txt

# Files of the browser and desktop tiers run side by side, this many at a time (each file starts
# its own service, browser or program; see the desktop tier for what keeps those apart). One file
# keeps about four threads busy (browser, renderer, GPU process, service), so one file per CPU
# drove an idle 8-CPU machine to a load of ~33 and its timers ran late; half as many files keep
# every CPU busy with half the waiting.
jobs=${ORVELA_TEST_JOBS:-$(( $(nproc) / 2 > 2 ? $(nproc) / 2 : 2 ))}

total_pass=0
total_fail=0
timings=()
tier_start=$SECONDS
add() {  # tier passed failed: also closes the tier's clock, started by the tier's heading
  local took=$((SECONDS - tier_start))
  echo "tier $1: $2 passed, $3 failed (${took} s)"
  timings+=("$1 ${took}s")
  total_pass=$((total_pass + $2))
  total_fail=$((total_fail + $3))
}
heading() {  # text: prints the tier's heading and starts its clock
  echo "== $1"
  tier_start=$SECONDS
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
heading "native unit tests"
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
heading "fuzz targets"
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
heading "page unit tests"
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

# --- lint (eslint): the page with its own config, tests/tools/bench with the root one. A file
# passes when eslint finds no error in it; each error fails ----------------------------------
heading "lint"
(cd web && node node_modules/eslint/bin/eslint.js . --format json --output-file "../$out/eslint-web.json")
node web/node_modules/eslint/bin/eslint.js . --format json --output-file "$out/eslint-node.json"
if [ -s "$out/eslint-web.json" ] && [ -s "$out/eslint-node.json" ]; then
  read -r p x < <(node -e '
    const files = process.argv.slice(1).flatMap((f) => require(f))
    for (const f of files)
      for (const m of f.messages)
        if (m.severity === 2) console.error(`${f.filePath}:${m.line}:${m.column} ${m.message} (${m.ruleId})`)
    const errors = files.reduce((n, f) => n + f.errorCount, 0)
    console.log(files.filter((f) => f.errorCount === 0).length, errors)' "$PWD/$out/eslint-web.json" "$PWD/$out/eslint-node.json")
  add lint "$p" "$x"
else
  add lint 0 1
fi

# --- format (prettier with .prettierrc.json, width 120): the page, tests, tools and benchmarks, the
# files `npm run format` in web/ rewrites. A file passes when it is formatted; each other one fails -
heading "format"
git ls-files -co --exclude-standard -- 'web/*.js' 'web/*.mjs' 'web/*.cjs' 'web/*.vue' 'tests/*.js' 'tests/*.mjs' \
  'tests/*.cjs' 'tests/*.vue' 'tools/*.js' 'tools/*.mjs' 'tools/*.cjs' 'bench/*.js' 'bench/*.mjs' 'bench/*.cjs' \
  eslint.config.mjs >"$out/format-files.txt"
if [ -s "$out/format-files.txt" ] && read -r p x < <(node -e '
    const fs = require("node:fs")
    const prettier = require(process.argv[1] + "/web/node_modules/prettier")
    const files = fs.readFileSync(process.argv[2], "utf8").split("\n").filter((f) => f && fs.existsSync(f))
    const ignorePath = [".gitignore", ".prettierignore"]
    ;(async () => {
      let passed = 0
      let failed = 0
      for (const file of files) {
        if ((await prettier.getFileInfo(file, { ignorePath })).ignored) continue
        const options = { ...(await prettier.resolveConfig(file)), filepath: file }
        if (await prettier.check(fs.readFileSync(file, "utf8"), options)) passed += 1
        else {
          failed += 1
          console.error(`not formatted: ${file}`)
        }
      }
      console.log(passed, failed)
    })().catch((err) => {
      console.error(err)
      process.exit(1)
    })' "$root" "$out/format-files.txt" 2>"$out/format.log"); then
  head -40 "$out/format.log"
  [ "$x" -gt 0 ] && echo "(cd web && npm run format) formats them"
  add format "$p" "$x"
else
  cat "$out/format.log"
  add format 0 1
fi

# --- tidy (clang-tidy with .clang-tidy over our own sources in the build's compile commands) ----
heading "tidy"
if command -v clang-tidy >/dev/null 2>&1 && [ -f build/compile_commands.json ]; then
  node -e '
    const root = process.argv[1] + "/"
    const seen = new Set()
    for (const c of require(process.argv[1] + "/build/compile_commands.json")) {
      const file = require("node:path").resolve(c.directory, c.file)
      if (file.startsWith(root) && !file.startsWith(root + "build") && /\.cpp$/.test(file)) seen.add(file)
    }
    console.log([...seen].join("\n"))' "$root" >"$out/tidy-files.txt"
  # One clang-tidy per file, side by side; a file passes when it has no finding.
  : >"$out/tidy.log"; rm -f "$out/tidy-status.txt"
  xargs -a "$out/tidy-files.txt" -P "$(nproc)" -I{} sh -c \
    'clang-tidy -p build --quiet "$1" >"$2/tidy-$(echo "$1" | md5sum | cut -c1-12).log" 2>&1; echo "$? $1" >>"$2/tidy-status.txt"' _ {} "$out"
  cat "$out"/tidy-*.log >>"$out/tidy.log" 2>/dev/null
  findings=$(grep -cE '(error|warning): .*\[[a-z0-9.,-]+\]$' "$out/tidy.log")
  grep -E '(error|warning): .*\[[a-z0-9.,-]+\]$' "$out/tidy.log" | sort -u
  files=$(wc -l <"$out/tidy-files.txt")
  failed_files=$(grep -cv '^0 ' "$out/tidy-status.txt")
  # A file clang-tidy could not read at all fails even when it printed no finding.
  add tidy $((files - failed_files)) $((findings > failed_files ? findings : failed_files))
  rm -f "$out"/tidy-*.log "$out/tidy-status.txt"
else
  add tidy 0 1
fi

# --- node-driven tiers (browser end-to-end, desktop) ------------------------------------------
# Browser files share nothing: each starts its own stand-in service and browser on free ports, so
# they run side by side. The files in e2e_serial let the page's clock run on in real time and
# read it between steps; they lost seconds to the other files' load and run alone, after the rest.
shopt -s nullglob
e2e_serial=(tests/e2e/pomodoro-page.test.mjs tests/e2e/pomodoro-timer-bar.test.mjs)
e2e_parallel=()
for file in tests/e2e/*.test.mjs; do
  [[ " ${e2e_serial[*]} " == *" $file "* ]] || e2e_parallel+=("$file")
done
run_e2e() {  # concurrency tap-file files...
  local n=$1 tap=$2; shift 2
  [ "$#" -gt 0 ] || return 0
  node --test --test-concurrency="$n" \
    --test-reporter=spec --test-reporter-destination=stdout \
    --test-reporter=tap --test-reporter-destination="$tap" "$@"
}
if [ "${#e2e_parallel[@]}" -gt 0 ]; then
  heading "e2e tests"
  rm -f "$out"/e2e-*.tap
  run_e2e "$jobs" "$out/e2e-parallel.tap" "${e2e_parallel[@]}"
  run_e2e 1 "$out/e2e-serial.tap" "${e2e_serial[@]}"
  ep=0; ex=0
  for tap in "$out/e2e-parallel.tap" "$out/e2e-serial.tap"; do
    if [ -s "$tap" ]; then
      read -r p x < <(tap_counts "$tap")
      ep=$((ep + p)); ex=$((ex + x))
    elif [ "$tap" = "$out/e2e-parallel.tap" ] || [ "${#e2e_serial[@]}" -gt 0 ]; then
      ex=$((ex + 1))
    fi
  done
  add e2e "$ep" "$ex"
fi

# Desktop files find windows by title and click the screen: each file gets an X display of its
# own (and so its own tray host), its own single-instance name (the program's lock is machine
# wide) and no session bus, so files run side by side without seeing each other.
desktop_tests=(tests/desktop/*.test.mjs)
if [ "${#desktop_tests[@]}" -gt 0 ]; then
  export NO_AT_BRIDGE=1 GDK_BACKEND=x11 WEBKIT_DISABLE_COMPOSITING_MODE=1
  unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
  heading "desktop tests"
  rm -f "$out"/desktop-*.tap "$out"/desktop-*.log
  printf '%s\n' "${desktop_tests[@]}" | nl -w1 -s' ' | xargs -P "$jobs" -L1 sh -c '
    n=$1 file=$2 name=$(basename "$2" .test.mjs)
    # Display numbers apart per file; -a moves on from there when one is taken.
    ORVELA_INSTANCE="desktop-$name-$$" xvfb-run -a -n $((300 + n * 7)) -s "-screen 0 1280x800x24" \
      node --test --test-reporter=spec --test-reporter-destination=stdout \
        --test-reporter=tap --test-reporter-destination="$0/desktop-$name.tap" "$file" >"$0/desktop-$name.log" 2>&1
    cat "$0/desktop-$name.log"' "$out"
  dp=0; dx=0
  for file in "${desktop_tests[@]}"; do
    tap="$out/desktop-$(basename "$file" .test.mjs).tap"
    if [ -s "$tap" ]; then
      read -r p x < <(tap_counts "$tap")
      dp=$((dp + p)); dx=$((dx + x))
    else
      echo "desktop: $file wrote no results"; dx=$((dx + 1))
    fi
  done
  add desktop "$dp" "$dx"
fi

# The failed browser and desktop tests again, each with its place and error, where a reader of
# only the run's last lines sees them.
tap_failures() {  # tap-files...
  # Per failed test: its name, place, error (a one-line `error: '...'` or an indented `|-` block)
  # and the first frames of its stack outside node itself.
  awk '
    function indent() { match($0, /^ */); return RLENGTH }
    /^ *not ok / { name = $0; sub(/^ *not ok [0-9]+ - /, "", name); inblock = 1; block = ""; shown = 0
                   print "failed: " name; next }
    !inblock { next }
    /^ *\.\.\.$/ { inblock = 0; next }
    block != "" && /[^ ]/ && indent() <= keyindent { block = "" }
    /^ *location: / { sub(/^ */, "  "); print; next }
    /^ *(error|stack): / {
      key = $0; sub(/^ */, "", key); sub(/:.*/, "", key)
      rest = $0; sub(/^ *[a-z]+: */, "", rest)
      keyindent = indent(); shown = 0
      if (rest ~ /^[|>][-+]?$/) { block = key; if (key == "stack") print "  stack:" }
      else print "    " rest
      next
    }
    block == "error" && shown < 12 { print "    " substr($0, keyindent + 3); shown++ }
    block == "stack" && shown < 4 && !/node:/ { print "    " substr($0, keyindent + 3); shown++ }
  ' "$@"
}
if [ -f "$out/vitest.json" ]; then
  node -e '
    const r = require(process.argv[1])
    for (const file of r.testResults || []) {
      const failed = file.assertionResults.filter((a) => a.status === "failed")
      if (file.status === "failed" && failed.length === 0) console.log(`failed: ${file.name}\n    ${String(file.message).split("\n").slice(0, 12).join("\n    ")}`)
      for (const a of failed) console.log(`failed: ${a.fullName}\n  location: ${file.name}\n    ${a.failureMessages.join("\n").split("\n").slice(0, 12).join("\n    ")}`)
    }' "$PWD/$out/vitest.json" >"$out/page-failures.txt"
fi
failed_taps=()
for tap in "$out"/*.tap; do grep -qE '^ *not ok ' "$tap" && failed_taps+=("$tap"); done
if [ "${#failed_taps[@]}" -gt 0 ] || [ -s "$out/page-failures.txt" ]; then
  echo "== failed tests"
  cat "$out/page-failures.txt" 2>/dev/null
  [ "${#failed_taps[@]}" -eq 0 ] || tap_failures "${failed_taps[@]}"
fi

echo "seconds per tier: ${timings[*]}"
echo "${total_pass} passed, ${total_fail} failed"
[ "$total_fail" -eq 0 ]
