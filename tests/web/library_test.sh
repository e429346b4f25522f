#!/usr/bin/env bash
# Builds the WebAssembly library (scripts/web.sh --build, on the native build BUILD_DIR) and runs
# library_test.mjs against BUILD_DIR's glyphoria-cli. Exit 77, a skip, when emscripten is not
# installed.
#
#   library_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build_dir="$2"
if ! command -v emcmake >/dev/null; then
  echo "emscripten is not installed (scripts/setup.sh installs it): skipped"
  exit 77
fi
GLYPHORIA_HOST_BUILD="$build_dir" "$source_dir/scripts/web.sh" --build
GLYPHORIA_WEB_SITE="$source_dir/build-web/site" GLYPHORIA_CLI="$build_dir/glyphoria-cli" \
  exec node --test "$source_dir/tests/web/library_test.mjs"
