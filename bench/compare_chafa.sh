#!/usr/bin/env bash
# Whole-process speed on the heavy case: glyphoria-cli (all 16 colours, the single-byte preset
# followed by the "更多色块" preset) against chafa with 16 colours, all symbols and the most work,
# at the same 114 x 42 character size, on the same generated 800 x 600 picture. Prints both
# timings (hyperfine) and how many times faster glyphoria-cli is.
#
#   bench/compare_chafa.sh [BUILD_DIR]     (default: build/ at the repository root)
# Needs glyphoria-cli and glyphoria_bench_bands built in BUILD_DIR, and chafa and hyperfine
# (scripts/setup.sh installs both).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/require_tools.sh"
build=${1:-$root/build}
require_built "$build/glyphoria-cli" "$build/glyphoria_bench_bands"
require_installed chafa hyperfine

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/glyphoria_bench_bands" --write-picture "$work/picture.bmp" --write-charset "$work/charset.gbk"

# --shell=none: hyperfine splits each command at spaces and runs it directly (the paths here
# have none); output goes nowhere.
hyperfine --shell=none --warmup 3 --min-runs 20 --export-csv "$work/times.csv" \
  --command-name glyphoria-cli \
  "$build/glyphoria-cli --quiet --colors 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15 --charset-file $work/charset.gbk --ans $work/art.ans --bmp $work/art.bmp $work/picture.bmp" \
  --command-name chafa \
  "chafa -f symbols -c 16 --size 114x42 --symbols all --work 9 $work/picture.bmp"

# times.csv: command,mean,stddev,median,user,system,min,max (seconds)
awk -F, 'NR > 1 { mean[$1] = $2 }
  END {
    printf "\nglyphoria-cli %.1f ms, chafa %.1f ms: glyphoria-cli is %.1f times as fast\n",
           mean["glyphoria-cli"] * 1000, mean["chafa"] * 1000, mean["chafa"] / mean["glyphoria-cli"]
  }' "$work/times.csv"
