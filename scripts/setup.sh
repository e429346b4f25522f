#!/usr/bin/env bash
# Installs every Debian package Glyphoria needs to build, test and run.
# Idempotent: only missing packages are installed. Works as root or through sudo.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config ccache clang-format clang-tidy
  # engine and command-line tests, benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # font block generator and its fonts
  libfreetype-dev xfonts-base fonts-arphic-uming xfonts-wqy
  # desktop program
  qt6-base-dev libgl-dev fonts-arphic-uming
  # Qt's own Chinese translations; more picture formats (WebP, TIFF)
  qt6-translations-l10n qt6-image-formats-plugins
  # JPEG photographs and PNG pictures decoded without loading Qt
  libjpeg-dev libpng-dev
  # interop fixtures, real X server for UI tests, screenshots
  imagemagick xvfb xauth x11-apps xterm
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # the Debian package and its checks: building, icons, validators, the installed desktop program
  dpkg-dev debhelper fakeroot lintian librsvg2-bin appstream desktop-file-utils xdotool x11-utils
  # the shells whose completions the tests run
  zsh fish
  # the art's HTML page: a validator and a real browser that draws it
  tidy chromium
  # peers for the speed and quality comparisons
  chafa jp2a caca-utils hyperfine jq
  # the web page: the library in WebAssembly, and the browser its tests drive
  emscripten chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# de-duplicate while keeping order
if [ ${#missing[@]} -gt 0 ]; then
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
else
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver (puppeteer-core, which uses Debian's chromium and downloads no
# browser), exactly as web/package-lock.json records it; again only when the lock has changed.
web_folder="$(dirname "$0")/../web"
if command -v npm >/dev/null &&
  ! cmp -s "$web_folder/package-lock.json" "$web_folder/node_modules/.installed-lock.json"; then
  echo "setup: installing the web tests' npm packages"
  (cd "$web_folder" && npm ci --no-audit --no-fund --loglevel=error &&
    cp package-lock.json node_modules/.installed-lock.json)
fi
