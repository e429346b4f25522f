#!/usr/bin/env bash
# A batch of large photographs to 80-column art in one process each, side by side in one
# hyperfine run: glyphoria-cli with --out-dir (several pictures decode and convert at once, one
# thread per core) against chafa given the same files at the same 80 x 30 grid, both on every core.
# The JPEG photographs (4000 x 3000 by default) are made at bench time from the generated test
# picture, each shifted and tinted so that no two are alike.
#
#   bench/batch_vs_chafa.sh [BUILD_DIR] [COUNT] [OTHER_CLI]   (defaults: build/, 50 pictures)
# Needs glyphoria-cli and glyphoria_bench_bands in BUILD_DIR; hyperfine, chafa and ImageMagick.
# OTHER_CLI, another glyphoria-cli (an earlier build, say), is timed in the same run too.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/require_tools.sh"
build=${1:-$root/build}
count=${2:-50}
other=${3:-}
require_built "$build/glyphoria-cli" "$build/glyphoria_bench_bands" ${other:+"$other"}
require_installed hyperfine chafa convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/glyphoria_bench_bands" --write-picture "$work/base.bmp" --write-charset "$work/charset.gbk" >/dev/null
convert "$work/base.bmp" -resize 4000x3000! -attenuate 0.4 +noise Gaussian "$work/base-large.png"
pictures=()
for i in $(seq 1 "$count"); do
  convert "$work/base-large.png" -roll "+$((i * 73))+$((i * 41))" -modulate 100,$((80 + i % 40)),$((i * 7 % 200)) \
    -quality 90 "$work/photo-$i.jpg"
  pictures+=("$work/photo-$i.jpg")
done
echo "batch_vs_chafa: $count JPEG photographs of 4000 x 3000"

# The file list goes into one command line each; --shell=none splits it at spaces.
list="${pictures[*]}"
others=()
if [ -n "$other" ]; then
  others=(--command-name "other glyphoria-cli" "$other --quiet --width 80 --no-bmp --out-dir $work/other $list")
fi
hyperfine --shell=none --warmup 1 --min-runs 5 \
  --command-name glyphoria-cli "$build/glyphoria-cli --quiet --width 80 --no-bmp --out-dir $work/out $list" \
  "${others[@]}" \
  --command-name chafa "chafa -f symbols -c 16 --size 80x30 $list"
