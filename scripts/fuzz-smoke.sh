#!/usr/bin/env bash
# Builds the fuzzers into build-fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a bounded time from a copy of its seed corpus.
# Exits nonzero on any finding; the input that caused it is kept in build-fuzz/findings/.
# Usage: scripts/fuzz-smoke.sh [seconds per fuzzer, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
seconds="${1:-60}"

# The compiler is chosen at the first configure only.
CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja >/dev/null
cmake --build build-fuzz -j2
mkdir -p build-fuzz/findings

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Longest input each fuzzer tries: room for the largest seed, and a character set whose
# conversion stays quick.
declare -A max_len=([bmp]=4096 [picture]=8192 [charset]=512 [number]=64 [settings]=512 [art]=4096)

status=0
for name in bmp picture charset number settings art; do
  mkdir -p "$work/$name"
  cp "fuzz/corpus/$name/"* "$work/$name/"
  echo "fuzz-smoke: ${name}_fuzzer for ${seconds} s"
  if (cd "$work" && TMPDIR="$work" "$root/build-fuzz/${name}_fuzzer" -max_total_time="$seconds" \
        -max_len="${max_len[$name]}" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$root/build-fuzz/findings/${name}-" "$work/$name") >"$work/$name.log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units)' "$work/$name.log" || true
  else
    status=1
    tail -n 60 "$work/$name.log"
    echo "fuzz-smoke: ${name}_fuzzer FOUND A FAULT; input kept in build-fuzz/findings/" >&2
  fi
done
exit "$status"
