#!/usr/bin/env bash
# Large photographs: an 8000 x 6000 PNG and JPEG (made here by ImageMagick from a plasma fractal
# drawn at 2000 x 1500 and enlarged, within ImageMagick's default resource policy),
# each converted at 80 columns with glyphoria-cli under /usr/bin/time -v, and the PNG once more
# from standard input (a stream is held whole; a file is read as it decodes); prints the file
# size, the peak memory and the time.
#
#   bench/large_photos.sh [CLI]          CLI defaults to build/glyphoria-cli
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/require_tools.sh"
require_installed convert

cli=${1:-"$root/build/glyphoria-cli"}
require_built "$cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -seed 7 -size 2000x1500 plasma:fractal -blur 0x1 -resize 8000x6000 -depth 8 "$work/photo.png"
convert "$work/photo.png" -quality 90 "$work/photo.jpg"

printf '%-16s %9s %9s %7s\n' file "MB" "peak MB" seconds
for picture in "$work/photo.png" "$work/photo.jpg" -; do
  input=$picture
  [ "$picture" = - ] && input=$work/photo.png
  /usr/bin/time -v -o "$work/time" "$cli" -q -w 80 -o "$work/a.ans" --bmp "$work/a.bmp" \
    "$picture" <"$input" >"$work/stdout"
  peak=$(awk -F': ' '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$work/time")
  elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time" |
    awk -F: '{printf "%.2f", $1 * 60 + $2}')
  name=$(basename "$input")
  [ "$picture" = - ] && name="$name (-)"
  printf '%-16s %9.1f %9s %7s\n' "$name" \
    "$(awk -v b="$(stat -c %s "$input")" 'BEGIN {print b / 1e6}')" "$peak" "$elapsed"
done
