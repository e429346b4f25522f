#!/usr/bin/env bash
# How the time grows with the art's width: a 4000 x 3000 JPEG photograph (Debian's scikit-image
# astronaut, enlarged) converted to 40 .. 1000 columns, glyphoria-cli and chafa side by side in
# one hyperfine run per width, both printing the text to standard output (which hyperfine drops),
# chafa with 16 colours at the same grid. Prints, per width, both means and the growth from the
# width before.
#
#   bench/width_growth.sh [BUILD_DIR]      (default: build/)
# Needs glyphoria-cli in BUILD_DIR; hyperfine, chafa, ImageMagick, apt-get and dpkg.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/require_tools.sh"
build=${1:-$root/build}
cli=$build/glyphoria-cli
require_built "$cli"
require_installed hyperfine chafa convert apt-get dpkg jq

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fetch_photographs "$work"
convert "${pictures[3]}" -resize 4000x3000! -quality 92 "$work/photo.jpg"
echo "width_growth: 4000 x 3000 JPEG; $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
printf '%8s %6s %14s %10s %14s %10s %8s\n' columns rows glyphoria-ms growth chafa-ms growth ratio
previous_ours=""
previous_chafa=""
for columns in 40 80 160 320 640 1000; do
  rows=$((columns * 3000 / 4000 * 7 / 14))
  hyperfine --shell=none --warmup 2 --min-runs 10 --export-json "$work/$columns.json" \
    --command-name glyphoria "$cli --quiet -w $columns --ans - --no-bmp $work/photo.jpg" \
    --command-name chafa "chafa -f symbols -c 16 --size ${columns}x$rows $work/photo.jpg" >/dev/null
  ours=$(jq '.results[0].mean * 1000' "$work/$columns.json")
  chafa=$(jq '.results[1].mean * 1000' "$work/$columns.json")
  awk -v c="$columns" -v r="$rows" -v o="$ours" -v h="$chafa" -v po="$previous_ours" -v ph="$previous_chafa" \
    'BEGIN { printf "%8d %6d %14.1f %10s %14.1f %10s %8.2f\n", c, r, o,
             po == "" ? "-" : sprintf("%.2fx", o / po), h,
             ph == "" ? "-" : sprintf("%.2fx", h / ph), h / o }'
  previous_ours=$ours
  previous_chafa=$chafa
done
