#!/usr/bin/env bash
# A batch of photographs on 1, 2, 4, 8 and all cores, side by side in one hyperfine run per core
# count: one glyphoria-cli process with --out-dir (every picture's two files), xargs -P running
# one glyphoria-cli per picture on as many cores, and chafa given the same files at the same
# 80 x 30 grid. The photographs (800 x 600 JPEG by default) are made at bench time from Debian's
# scikit-image photographs, each cropped, shifted and tinted so that no two are alike.
#
#   bench/batch_scaling.sh [BUILD_DIR] [COUNT]   (defaults: build/, 200 pictures)
# Needs glyphoria-cli in BUILD_DIR; hyperfine, chafa, ImageMagick, taskset, apt-get and dpkg.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/require_tools.sh"
build=${1:-$root/build}
count=${2:-200}
cli=$build/glyphoria-cli
require_built "$cli"
require_installed hyperfine chafa convert taskset apt-get dpkg nproc

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fetch_photographs "$work"
photos=("${pictures[@]}")
mkdir -p "$work/batch"
for i in $(seq 1 "$count"); do
  source=${photos[$((i % ${#photos[@]}))]}
  convert "$source" -resize 800x600! -roll "+$((i * 37))+$((i * 23))" \
    -modulate "100,$((80 + i % 40)),$((i * 7 % 200))" -quality 90 "$work/batch/photo-$i.jpg"
done
ls "$work"/batch/photo-*.jpg >"$work/list"
# One command line each; --shell=none splits it at spaces (the paths here have none).
list=$(tr '\n' ' ' <"$work/list")
cores=$(nproc)
echo "batch_scaling: $count JPEG photographs of 800 x 600, 80 columns; $cores cores"

for n in 1 2 4 8 "$cores"; do
  [ "$n" -le "$cores" ] || continue
  set_of_cores="0-$((n - 1))"
  echo "== $n cores (taskset -c $set_of_cores), load $(cut -d' ' -f1 /proc/loadavg)"
  hyperfine --shell=none --warmup 1 --min-runs 5 --export-markdown "$work/$n.md" \
    --command-name "glyphoria-cli batch" \
    "taskset -c $set_of_cores $cli --quiet -w 80 --out-dir $work/out-batch $list" \
    --command-name "xargs -P $n glyphoria-cli" \
    "taskset -c $set_of_cores xargs -a $work/list -P $n -n 1 $cli --quiet -w 80 --out-dir $work/out-xargs" \
    --command-name "chafa" \
    "taskset -c $set_of_cores chafa -f symbols -c 16 --size 80x30 $list" >/dev/null
  cat "$work/$n.md"
done
