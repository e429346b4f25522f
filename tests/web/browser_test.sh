#!/usr/bin/env bash
# The web page's end-to-end test, run by scripts/test.sh after the other tests: builds the page
# (scripts/web.sh --build on the native build BUILD_DIR, default build/) and drives it in
# headless Chromium (browser_test.mjs) against BUILD_DIR's glyphoria-cli.
#
#   tests/web/browser_test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="$(realpath "${1:-build}")"
GLYPHORIA_HOST_BUILD="$build_dir" scripts/web.sh --build
GLYPHORIA_WEB_SITE=build-web/site GLYPHORIA_CLI="$build_dir/glyphoria-cli" \
  exec node --test tests/web/browser_test.mjs
