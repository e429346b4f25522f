#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything into build/ with warnings as
# errors, runs clang-tidy over every source, and runs every test; the Debian packages are built,
# installed, tried and purged (when
# run as root, as CI does); then the sanitizer build of the tests and a bounded run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/format.sh --check
scripts/build.sh -DGLYPHORIA_WERROR=ON
scripts/tidy.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
# The web page in headless Chromium: the WebAssembly library's art against glyphoria-cli's.
tests/web/browser_test.sh build
# The Debian packages built, installed, used by an ordinary user and purged (as root only).
tests/packaging/package_install_test.sh
if [ -x scripts/test-sanitizers.sh ]; then scripts/test-sanitizers.sh; fi
if [ -x scripts/fuzz-smoke.sh ]; then scripts/fuzz-smoke.sh; fi
echo "All tests passed."
