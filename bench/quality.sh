#!/usr/bin/env bash
# How closely the art matches the picture: glyphoria-cli in the classic and the perceptual colour
# match against chafa's closest setting, all rendered with our font block and palette and scored
# by build/tools/artscore/artscore (mean CIEDE2000 per pixel, the same after a 3-pixel blur, and
# lightness SSIM).
#
#   bench/quality.sh [BUILD_DIR] [RESULTS_FILE]   (default: build/, bench/quality-results.md)
#
# Settings: all 16 colours, preset 3 (更多色块), 80 columns; chafa with
# "--symbols all --dither none -c 16 -p off --color-space din99d" at the same grid. Every picture
# is first resized with ImageMagick to 560 pixels wide and a whole number of 14-pixel rows, saved
# as a 24-bit BMP, and given as it is to both programs, so both draw the same area and the scorer
# compares at the art's own size. Pictures: photographs from Debian's scikit-image data package
# (downloaded with apt-get download and unpacked into a temporary folder, not installed) and the
# project's sample. The speed of both colour matches is then measured side by side with the
# peers (hyperfine) on the largest picture.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/require_tools.sh"
build=${1:-$root/build}
results=${2:-$root/bench/quality-results.md}
cli=$build/glyphoria-cli
artscore=$build/tools/artscore/artscore
require_built "$cli" "$artscore"
require_installed chafa jp2a img2txt hyperfine convert identify apt-get dpkg

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && apt-get download python3-skimage >/dev/null 2>&1) || {
  echo "quality: cannot download the python3-skimage package" >&2
  exit 1
}
dpkg -x "$work"/python3-skimage_*.deb "$work/skimage"
data=$work/skimage/usr/lib/python3/dist-packages/skimage/data

# The three pictures the goal names first, then other photographs of the package, then ours.
pictures=("$data/hubble_deep_field.jpg" "$data/ihc.png" "$data/retina.jpg"
          "$data/astronaut.png" "$data/chelsea.png" "$data/coffee.png" "$data/rocket.jpg"
          "$data/motorcycle_left.png" "$root/samples/sample.bmp")

all_colours=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
columns=80
width=$((columns * 7))

# Prints "de2000 blurred ssim" of one art file.
score() {
  "$artscore" "$@" | sed -E 's/de2000=([^ ]*) blurred_de2000=([^ ]*) lightness_ssim=([^ ]*).*/\1 \2 \3/'
}

{
  echo "# Art quality: classic and perceptual colour match against chafa"
  echo
  echo "Made by bench/quality.sh on $(date -u +%Y-%m-%d). All 16 colours, preset 3, $columns columns;"
  echo "chafa $(chafa --version | head -1 | awk '{print $3}') with \`--symbols all --dither none -c 16 -p off --color-space din99d\`."
  echo "Each cell: mean CIEDE2000 / the same after a 3-pixel blur / lightness SSIM."
  echo "Lower CIEDE2000 and higher SSIM are better."
  echo
  echo "| picture | rows | classic | perceptual | chafa |"
  echo "|---|---|---|---|---|"
} >"$work/table.md"

largest=
largest_rows=0
for picture in "${pictures[@]}"; do
  name=$(basename "$picture")
  read -r w h < <(identify -format '%w %h\n' "$picture[0]")
  rows=$(( (h * width + w * 7) / (w * 14) ))  # nearest whole row at 80 columns
  rows=$(( rows > 42 ? 42 : rows < 1 ? 1 : rows ))
  bmp=$work/${name%.*}.bmp
  convert "$picture[0]" -resize "${width}x$((rows * 14))!" -type TrueColor BMP3:"$bmp"

  for match in classic perceptual; do
    "$cli" --quiet --match "$match" --preset 3 --colors "$all_colours" \
      --ans "$work/$match.ans" --bmp "$work/$match.bmp" "$bmp"
  done
  chafa --symbols all --dither none -c 16 -p off --color-space din99d --format symbols \
    --size "${columns}x${rows}" --stretch --animate off "$bmp" >"$work/chafa.txt"

  read -r c1 c2 c3 < <(score "$work/classic.ans" "$bmp")
  read -r p1 p2 p3 < <(score "$work/perceptual.ans" "$bmp")
  read -r k1 k2 k3 < <(score --encoding utf8 "$work/chafa.txt" "$bmp")
  echo "| $name | $rows | $c1 / $c2 / $c3 | $p1 / $p2 / $p3 | $k1 / $k2 / $k3 |" >>"$work/table.md"
  if [ "$rows" -gt "$largest_rows" ]; then largest=$bmp; largest_rows=$rows; fi
done

# Speed: both colour matches and the peers, side by side in one run, on the largest picture
# (jp2a reads JPEG, not BMP).
convert "$largest" -quality 95 "$work/largest.jpg"
hyperfine --shell=none --warmup 3 --min-runs 20 --export-markdown "$work/times.md" \
  --command-name "glyphoria-cli --match classic" \
  "$cli --quiet --match classic --preset 3 --colors $all_colours --ans $work/t.ans --bmp $work/t.bmp $largest" \
  --command-name "glyphoria-cli --match perceptual" \
  "$cli --quiet --match perceptual --preset 3 --colors $all_colours --ans $work/t.ans --bmp $work/t.bmp $largest" \
  --command-name "chafa (same settings)" \
  "chafa --symbols all --dither none -c 16 -p off --color-space din99d --format symbols --size ${columns}x$largest_rows --stretch --animate off $largest" \
  --command-name "jp2a" "jp2a --colors --width=$columns $work/largest.jpg" \
  --command-name "img2txt" "img2txt -W $columns $largest" >&2

# The band conversion alone (fast engine on one thread, best of 30 runs), both matches, when
# the band benchmark is built.
engine_times=()
if [ -x "$build/glyphoria_bench_bands" ]; then
  for match in classic perceptual; do
    engine_times+=("$("$build/glyphoria_bench_bands" --threads 1 --match "$match" |
      awk -v m="$match" '$1 == "heavy" || $1 == "default" {
        for (i = 1; i <= NF; ++i) if ($i == "fast") printf "%s %s: %s ms; ", m, $1, $(i + 1) }')")
  done
fi

{
  cat "$work/table.md"
  echo
  echo "Conversion time on $(basename "$largest") ($columns x $largest_rows characters), whole process:"
  echo
  cat "$work/times.md"
  if [ ${#engine_times[@]} -gt 0 ]; then
    echo
    echo "Band conversion only (glyphoria_bench_bands, 800 x 600 test picture, fast engine on one thread,"
    echo "best of 30 runs; heavy: 16 colours and 121 glyphs, default: 2 colours and 21 glyphs):"
    echo
    for t in "${engine_times[@]}"; do echo "- ${t%; }"; done
  fi
} >"$results"
cat "$results"
