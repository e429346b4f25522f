#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything into build/ with warnings as
# errors, and runs every test; then the sanitizer build of the tests and a bounded run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/format.sh --check
scripts/build.sh -DGLYPHORIA_WERROR=ON
(cd build && ctest --output-on-failure -j"$(nproc)")
if [ -x scripts/test-sanitizers.sh ]; then scripts/test-sanitizers.sh; fi
if [ -x scripts/fuzz-smoke.sh ]; then scripts/fuzz-smoke.sh; fi
echo "All tests passed."
