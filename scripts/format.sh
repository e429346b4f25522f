#!/usr/bin/env bash
# Formats every C++ source of the project with clang-format and the root .clang-format.
# With --check it changes nothing and fails when a file differs from that format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
  echo "format: all ${#files[@]} sources follow .clang-format"
else
  clang-format -i "${files[@]}"
fi
