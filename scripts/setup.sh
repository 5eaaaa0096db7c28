#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine (as root).
# Idempotent: packages already present and unchanged lockfiles cost nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config ninja-build clang-format-14
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libbrotli-dev libssl-dev nlohmann-json3-dev libgtest-dev libpng-dev
  xvfb xauth xdotool x11-utils openbox imagemagick wmctrl sqlite3
  librsvg2-bin icnsutils icoutils binutils-mingw-w64-x86-64
  chromium nodejs npm
  libcpp-httplib-dev
  rapidjson-dev
  fonts-wqy-microhei fonts-noto-color-emoji
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# node and npm may come from outside Debian's packages on this machine.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages from the committed lockfiles; reinstalled only when a lockfile changed.
npm_ci() {
  local dir=$1; shift
  local stamp="$dir/node_modules/.lock-stamp"
  if [[ ! -f $stamp ]] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    (cd "$dir" && npm ci --no-audit --no-fund "$@")
    cp "$dir/package-lock.json" "$stamp"
  fi
}
npm_ci . 
npm_ci third_party/sqlite --ignore-scripts
