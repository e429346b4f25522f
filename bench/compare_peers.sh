#!/usr/bin/env bash
# Whole-process speed of glyphoria-cli on one 800 x 600 picture next to the usual terminal-art
# converters, side by side in one hyperfine run: glyphoria-cli with the heavy settings (16
# colours, preset 3) and with its defaults, img2txt and jp2a at the same 114 x 42 characters,
# and chafa with 16 colours. Every command reads the same generated picture (PNG for jp2a, which
# reads no BMP). glyphoria-cli replaces its two files in a temporary folder on every run (each
# written beside and renamed over); the peers print to standard output, which hyperfine drops,
# so "text to stdout" is glyphoria-cli doing what the peers do. "I/O floor" only reads the picture
# and replaces two files of the same sizes the same way (bench/io_floor.cpp): what no conversion
# can go below.
#
#   bench/compare_peers.sh [BUILD_DIR]     (default: build/ at the repository root)
# Needs glyphoria-cli and glyphoria_bench_bands in BUILD_DIR; hyperfine, img2txt (caca-utils),
# jp2a, chafa and ImageMagick's convert (scripts/setup.sh installs them).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/require_tools.sh"
build=${1:-$root/build}
require_built "$build/glyphoria-cli" "$build/glyphoria_bench_bands" "$build/glyphoria_io_floor"
require_installed hyperfine img2txt jp2a chafa convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/glyphoria_bench_bands" --write-picture "$work/picture.bmp" --write-charset "$work/charset.gbk" >/dev/null
convert "$work/picture.bmp" "$work/picture.png"
heavy="--colors 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15 --preset 3"
"$build/glyphoria-cli" --quiet --ans "$work/sized.ans" --no-bmp "$work/picture.bmp"
text_bytes=$(stat -c %s "$work/sized.ans")

# --shell=none: each command is split at spaces and run directly (the paths here have none).
hyperfine --shell=none --warmup 5 --min-runs 40 \
  --command-name "glyphoria-cli heavy" \
  "$build/glyphoria-cli --quiet $heavy --ans $work/heavy.ans --bmp $work/heavy.bmp $work/picture.bmp" \
  --command-name "glyphoria-cli defaults" \
  "$build/glyphoria-cli --quiet --ans $work/plain.ans --bmp $work/plain.bmp $work/picture.bmp" \
  --command-name "glyphoria-cli defaults, text to stdout" \
  "$build/glyphoria-cli --quiet --ans - --no-bmp $work/picture.bmp" \
  --command-name "I/O floor" \
  "$build/glyphoria_io_floor $work/picture.bmp $text_bytes $work/floor.ans $work/floor.bmp" \
  --command-name "img2txt" "img2txt -W 114 -H 42 $work/picture.bmp" \
  --command-name "jp2a" "jp2a --size=114x42 --colors $work/picture.png" \
  --command-name "chafa" "chafa -f symbols -c 16 --size 114x42 $work/picture.bmp"

# The same picture as BMP, PNG and JPEG: glyphoria-cli's defaults writing both files, beside
# img2txt printing its text, alternating in one run.
convert "$work/picture.bmp" -quality 90 "$work/picture.jpg"
formats=()
for kind in bmp png jpg; do
  formats+=(--command-name "glyphoria-cli $kind"
    "$build/glyphoria-cli --quiet --ans $work/$kind.ans --bmp $work/$kind.bmp $work/picture.$kind"
    --command-name "img2txt $kind" "img2txt -W 114 -H 42 $work/picture.$kind")
done
hyperfine --shell=none --warmup 5 --min-runs 40 "${formats[@]}" \
  --command-name "I/O floor" \
  "$build/glyphoria_io_floor $work/picture.bmp $text_bytes $work/floor.ans $work/floor.bmp"
