#!/usr/bin/env bash
# Whole-process speed from a 4000 x 3000 JPEG photograph to the art at 114 x 42 characters:
# glyphoria-cli (fitted to 800 x 600, all 16 colours, the "更多色块" preset, writing both files)
# against chafa, jp2a and img2txt at the same cell grid, side by side in one hyperfine run. Then
# the 800 x 600 BMP case: the same conversion from a BMP file, with a check that it loads no Qt
# library, optionally side by side with a reference build of glyphoria-cli.
#
#   bench/compare_photo.sh [BUILD_DIR] [REFERENCE_GLYPHORIA_CLI]
# Needs glyphoria-cli built in BUILD_DIR (default: build/), ImageMagick, hyperfine and the peers
# (scripts/setup.sh installs them all). The photograph is made here from the bundled sample.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/require_tools.sh"
build=${1:-$root/build}
reference=${2:-}
cli=$build/glyphoria-cli
require_built "$cli"
require_installed convert hyperfine chafa jp2a img2txt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A photograph-like picture: the sample enlarged to a 12-megapixel camera's size, with sensor-like
# noise so the JPEG coder has real detail to code (about 1.5 MB at quality 90).
convert "$root/samples/sample.bmp" -resize '4000x3000!' -attenuate 0.15 +noise Gaussian \
  -quality 90 "$work/photo.jpg"
convert "$work/photo.jpg" -resize '800x600!' -type truecolor BMP3:"$work/picture.bmp"

settings="--quiet --colors 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15 --preset 3 --ans $work/art.ans --bmp $work/art.bmp"

echo "== 4000 x 3000 JPEG photograph to 114 x 42 characters"
hyperfine --shell=none --warmup 3 --min-runs 20 --export-csv "$work/photo.csv" \
  --command-name glyphoria-cli "$cli $settings $work/photo.jpg" \
  --command-name chafa "chafa -f symbols -c 16 --size 114x42 $work/photo.jpg" \
  --command-name jp2a "jp2a --width=114 --height=42 --colors $work/photo.jpg" \
  --command-name img2txt "img2txt -W 114 -H 42 $work/photo.jpg"
# photo.csv: command,mean,stddev,median,user,system,min,max (seconds)
awk -F, 'NR > 1 { mean[$1] = $2 }
  END {
    ours = mean["glyphoria-cli"]
    for (peer in mean) if (peer != "glyphoria-cli")
      printf "glyphoria-cli %.1f ms, %s %.1f ms: %.2f times as fast\n",
             ours * 1000, peer, mean[peer] * 1000, mean[peer] / ours
  }' "$work/photo.csv"

echo
echo "== 800 x 600 BMP"
qt_libraries=$(LD_DEBUG=files "$cli" $settings "$work/picture.bmp" 2>&1 | grep -c 'file=.*libQt6' || true)
echo "Qt libraries loaded for a BMP file: $qt_libraries"
commands=(--command-name glyphoria-cli "$cli $settings $work/picture.bmp")
if [ -n "$reference" ]; then
  commands+=(--command-name reference "$reference $settings $work/picture.bmp")
fi
hyperfine --shell=none --warmup 3 --min-runs 20 "${commands[@]}"
