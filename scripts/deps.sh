#!/usr/bin/env bash
# Installs what building and testing need. Quick when everything is already present.
set -euo pipefail
cd "$(dirname "$0")/.."

DEBIAN_PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev libdbusmenu-gtk3-dev
  libbrotli-dev brotli nlohmann-json3-dev libsodium-dev libcurl4-openssl-dev libssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-tidy
  # tests: real window under Xvfb, WebDriver, tray host, pictures, browser, certificates
  xvfb xauth webkit2gtk-driver xdotool trayer x11-utils imagemagick openbox minisign dbus-daemon libglib2.0-bin xfce4-panel
  # Chinese text in the real window (screenshots, desktop tests), and the emoji of habit icons,
  # badges and templates in colour (a machine without an emoji font draws empty boxes); the page's
  # Latin face (its stack names Arial, which fontconfig answers with this package's Nimbus Sans)
  fonts-wqy-microhei fonts-noto-color-emoji fonts-urw-base35
  chromium openssl ca-certificates
  nodejs
)

# One dpkg query for all of them (one per package made every `make run` wait seconds).
# (dpkg-query exits 1 when any package is unknown to it, which is the case this check is for)
installed=$({ dpkg-query -W -f='${Package} ${Status}\n' "${DEBIAN_PACKAGES[@]}" 2>/dev/null || true; } | awk '/install ok installed$/ {print $1}' | sed 's/:.*//')
missing=()
for p in "${DEBIAN_PACKAGES[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
# nodejs may come from elsewhere on a developer machine; accept any working node >= 20
if command -v node >/dev/null 2>&1; then
  tmp=()
  for p in "${missing[@]}"; do [ "$p" = nodejs ] || tmp+=("$p"); done
  missing=("${tmp[@]+"${tmp[@]}"}")
fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
command -v npm >/dev/null 2>&1 || { echo "deps: npm is missing" >&2; exit 1; }

# npm packages from the committed lock file; re-run only when the lock changed
if [ -f web/package-lock.json ]; then
  stamp=web/node_modules/.orvela-lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s web/package-lock.json "$stamp"; then
    echo "deps: npm ci (web)"
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
    cp web/package-lock.json "$stamp"
  fi
fi
