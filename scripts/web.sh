#!/usr/bin/env bash
# Builds the web page into build-web/site (the library in WebAssembly with Debian's emscripten,
# and the page's own files) and serves it on http://127.0.0.1:PORT/ for a look (PORT 8040 unless
# given); --build only builds. The font block and colour tables come from a native build
# (GLYPHORIA_HOST_BUILD, default build/), whose few generating targets are built first.
#
#   scripts/web.sh [--build] [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8040
for argument in "$@"; do
  case "$argument" in
    --build) build_only=1 ;;
    *[!0-9]* | '') echo "usage: scripts/web.sh [--build] [PORT]" >&2; exit 2 ;;
    *) port="$argument" ;;
  esac
done
if ! command -v emcmake >/dev/null; then
  echo "web.sh: emscripten is missing: run scripts/setup.sh" >&2
  exit 1
fi
host="${GLYPHORIA_HOST_BUILD:-build}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$host/build.ninja" ]; then
  cmake -S . -B "$host" -G Ninja "${launcher[@]}" >/dev/null
fi
cmake --build "$host" --target glyphoria_fontblock glyphoria_engine >/dev/null
# Debian's emscripten finds its JavaScript tools (acorn) with Debian's node path.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLYPHORIA_WERROR=ON \
  "-DGLYPHORIA_HOST_BUILD=$(realpath "$host")" "${launcher[@]}" >/dev/null
cmake --build build-web
if [ "$build_only" -eq 1 ]; then exit 0; fi
exec node web/serve.mjs build-web/site "$port"
