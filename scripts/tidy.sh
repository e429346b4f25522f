#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over every C++ source the build compiles (build/ must
# exist; scripts/build.sh makes it); fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# The project's own C++ sources only: not the assembler files, not what the build generates.
mapfile -t sources < <(git ls-files '*.cpp')
run-clang-tidy -p build -j "$(nproc)" -quiet "${sources[@]}" >build/tidy.log 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' build/tidy.log | grep -E "(warning|error):" | sort -u
  echo "tidy: clang-tidy found the problems above (full output: build/tidy.log)"
  exit 1
}
echo "tidy: ${#sources[@]} sources pass .clang-tidy"
