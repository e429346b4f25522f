#!/usr/bin/env bash
# How closely the art matches the picture, like for like in each palette: our art chosen for a
# palette (glyphoria-cli --palette) against chafa's text drawn in the same palette, both scored by
# build/tools/artscore/artscore (mean CIEDE2000 per pixel, the same after a 3-pixel blur, which is
# the art seen from a distance, and lightness SSIM). Two palettes: ours (pcman, the PCMan family's
# and the classic text-mode table) and the one chafa assumes for 16 colours; readers see one or
# the other, and the palette decides several comparisons.
#
#   bench/quality.sh [BUILD_DIR] [RESULTS_FILE]   (default: build/, bench/quality-results.md)
#
# Settings: all 16 colours, preset 3 (更多色块), 80 and 114 columns. Ours: today's perceptual
# match without the area term (--area-colour 0), the command line's default (the area term at its
# default strength), the default with error diffusion, and error diffusion alone. chafa: "--symbols
# all -c 16 -p off" with din99d, rgb, and din99d with its diffusion; "chafa's best" is the best of
# the three on each grid and measure. Every picture is first resized with ImageMagick to 7 pixels
# per column and a whole number of 14-pixel rows, saved as a 24-bit BMP, and given as it is to
# every program. Pictures: the photographs the settings were chosen on (Debian's scikit-image data
# and the project's sample) and three fresh ones no setting was tuned on (scikit-learn's china and
# flower, matplotlib's grace_hopper); all are downloaded with apt-get download and unpacked into a
# temporary folder, not installed. docs/quality-side-by-side.png puts the fresh flower, our art
# and chafa's side by side in chafa's palette. Then the speed of the area term: the band
# conversion alone in process (glyphoria_bench_bands, alternating runs) and the whole process
# beside chafa (hyperfine).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/require_tools.sh"
build=${1:-$root/build}
results=${2:-$root/bench/quality-results.md}
cli=$build/glyphoria-cli
artscore=$build/tools/artscore/artscore
bands=$build/glyphoria_bench_bands
require_built "$cli" "$artscore" "$bands"
require_installed chafa hyperfine convert identify apt-get dpkg

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fetch_photographs "$work"
tuned=("${pictures[@]}")
fetch_fresh_photographs "$work"
fresh=("${pictures[@]}")

common=(--quiet --preset 3 --colors 0-15)
ours_names=(today default "default + dither" "dither alone")
ours_settings=("--area-colour 0" "" "--dither diffuse" "--area-colour 0 --dither diffuse")
chafa_common=(--symbols all -c 16 -p off --format symbols --stretch --animate off)
chafa_names=("chafa din99d" "chafa rgb" "chafa din99d + diffusion")
chafa_settings=("--dither none --color-space din99d" "--dither none --color-space rgb"
                "--dither diffusion --color-space din99d")
palettes=(pcman chafa)
side_by_side=flower-80

# Prints "de2000 blurred ssim" of one art file.
score() {
  "$artscore" "$@" | sed -E 's/de2000=([^ ]*) blurred_de2000=([^ ]*) lightness_ssim=([^ ]*).*/\1 \2 \3/'
}

scores=$work/scores.txt  # set palette method columns picture de blurred ssim
: >"$scores"
largest=
largest_rows=0
for set in tuned fresh; do
  if [ "$set" = tuned ]; then list=("${tuned[@]}"); else list=("${fresh[@]}"); fi
  for columns in 80 114; do
    width=$((columns * 7))
    for picture in "${list[@]}"; do
      name=$(basename "$picture")
      name=${name%.*}
      read -r w h < <(identify -format '%w %h\n' "$picture[0]")
      rows=$(( (h * width + w * 7) / (w * 14) ))  # nearest whole row at this width
      rows=$(( rows > 42 ? 42 : rows < 1 ? 1 : rows ))
      bmp=$work/$name-$columns.bmp
      convert "$picture[0]" -resize "${width}x$((rows * 14))!" -type TrueColor BMP3:"$bmp"
      if [ "$columns" = 114 ] && [ "$rows" -gt "$largest_rows" ]; then
        largest=$bmp
        largest_rows=$rows
      fi
      for i in "${!chafa_settings[@]}"; do
        read -ra setting <<<"${chafa_settings[$i]}"
        chafa "${chafa_common[@]}" "${setting[@]}" --size "${columns}x${rows}" "$bmp" \
          >"$work/chafa$i.txt"
      done
      for palette in "${palettes[@]}"; do
        for i in "${!ours_settings[@]}"; do
          read -ra setting <<<"${ours_settings[$i]}"
          "$cli" "${common[@]}" --palette "$palette" "${setting[@]}" --ans "$work/ours$i.ans" \
            --bmp "$work/ours$i-$palette.bmp" "$bmp"
          read -r d1 d2 d3 < <(score --palette "$palette" "$work/ours$i.ans" "$bmp")
          echo "$set $palette ours$i $columns $name $d1 $d2 $d3" >>"$scores"
        done
        for i in "${!chafa_settings[@]}"; do
          read -r k1 k2 k3 < <(score --encoding utf8 --palette "$palette" \
            --render "$work/chafa$i-$palette.bmp" "$work/chafa$i.txt" "$bmp")
          echo "$set $palette chafa$i $columns $name $k1 $k2 $k3" >>"$scores"
        done
      done
      if [ "$name-$columns" = "$side_by_side" ]; then
        convert "$bmp" "$work/ours1-chafa.bmp" "$work/chafa0-chafa.bmp" "$work/chafa2-chafa.bmp" \
          +append "$root/docs/quality-side-by-side.png"
      fi
    done
  done
done

# One table for a set of pictures in one palette: each cell CIEDE2000 / blurred / SSIM.
table() {
  local set=$1 palette=$2 header="| picture | columns |" rule="|---|---|" name
  for name in "${ours_names[@]}" "${chafa_names[@]}"; do
    header+=" $name |"
    rule+="---|"
  done
  echo "$header"
  echo "$rule"
  awk -v set="$set" -v palette="$palette" '
    $1 == set && $2 == palette {
      key = $5 " | " $4; if (!(key in row)) order[++n] = key
      row[key] = row[key] " " $6 " / " $7 " / " $8 " |" }
    END { for (i = 1; i <= n; ++i) print "| " order[i] " |" row[order[i]] }' "$scores"
}

# The goals for a set in one palette, grid by grid: the default below chafa's best setting from
# a distance; its error per pixel against today's; its SSIM against chafa's best.
summary() {
  local set=$1 palette=$2
  awk -v set="$set" -v palette="$palette" '
    function low(t, k, v) { if (!(k in t) || v < t[k]) t[k] = v }
    function high(t, k, v) { if (!(k in t) || v > t[k]) t[k] = v }
    $1 == set && $2 == palette {
      k = $5 " " $4; n[$3]++; de[$3] += $6; bl[$3] += $7; ss[$3] += $8
      if ($3 == "ours0") { todayDe[k] = $6 }
      if ($3 == "ours1") { mineDe[k] = $6; mineBl[k] = $7; mineSs[k] = $8 }
      if ($3 ~ /^chafa/) { low(chafaBl, k, $7); high(chafaSs, k, $8) } }
    END {
      split("ours0 ours1 ours2 ours3 chafa0 chafa1 chafa2", order)
      split("today|default|default + dither|dither alone|chafa din99d|chafa rgb|chafa din99d + diffusion", names, "|")
      for (i = 1; i in order; ++i) { m = order[i]
        printf "- %s: %.3f / %.3f / %.4f\n", names[i], de[m] / n[m], bl[m] / n[m], ss[m] / n[m] }
      worstDe = -1e9; worstSs = 1e9
      for (k in mineBl) { total++; if (mineBl[k] < chafaBl[k]) below++
        r = 100 * (mineDe[k] / todayDe[k] - 1); if (r > worstDe) worstDe = r; sumDe += r
        d = mineSs[k] - chafaSs[k]; if (d < worstSs) { worstSs = d; worstAt = k } }
      printf "- the default from a distance below chafa'"'"'s best setting: %d of %d grids\n", below, total
      printf "- the default per pixel against today'"'"'s: %+.1f %% on average, at most %+.1f %%\n", sumDe / total, worstDe
      printf "- the default'"'"'s lightness SSIM against chafa'"'"'s best: at worst %+.4f (%s)\n", worstSs, worstAt
    }' "$scores"
}

# The band conversion alone, without and with the area term, in alternating runs (best of each),
# on one thread and on all of this machine's.
band_times=()
for threads in 1 0; do
  best_off=1e9
  best_on=1e9
  for _ in 1 2 3; do
    for area in 0 default; do
      options=(--picture "$largest" --match perceptual --only terminal --fast-only --threads "$threads")
      [ "$area" = default ] && options+=(--area default)
      t=$("$bands" "${options[@]}" | awk '$1 == "terminal" { for (i = 1; i <= NF; ++i) if ($i == "fast") print $(i + 1) }')
      if [ "$area" = 0 ]; then best_off=$(awk -v a="$best_off" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
      else best_on=$(awk -v a="$best_on" -v b="$t" 'BEGIN { print (b < a ? b : a) }'); fi
    done
  done
  band_times+=("$(awk -v t="$threads" -v a="$best_off" -v b="$best_on" 'BEGIN {
    printf "%s: %.3f ms without the area term, %.3f ms with it (%.2f x)", (t == 0 ? "all threads" : t " thread"), a, b, b / a }')")
done

hyperfine --shell=none --warmup 3 --min-runs 20 --export-markdown "$work/times.md" \
  --command-name "glyphoria-cli --area-colour 0" \
  "$cli ${common[*]} --area-colour 0 --ans $work/t.ans --bmp $work/t.bmp $largest" \
  --command-name "glyphoria-cli (default)" \
  "$cli ${common[*]} --ans $work/t.ans --bmp $work/t.bmp $largest" \
  --command-name "chafa (din99d)" \
  "chafa ${chafa_common[*]} ${chafa_settings[0]} --size 114x$largest_rows $largest" >&2

{
  echo "# Art quality, like for like in each palette"
  echo
  echo "Made by bench/quality.sh on $(date -u +%Y-%m-%d), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)."
  echo "All 16 colours, preset 3 (更多色块); chafa $(chafa --version | head -1 | awk '{print $3}') with"
  echo "\`--symbols all -c 16 -p off\` and the settings named. Our art is chosen for the palette it is"
  echo "drawn in (\`--palette\`); chafa's text is the same in both and drawn in each. Each cell: mean"
  echo "CIEDE2000 / the same after a 3-pixel blur / lightness SSIM. Lower CIEDE2000 and higher SSIM are"
  echo "better. today: \`--area-colour 0\`; default: the command line's defaults; dither: \`--dither diffuse\`."
  for set in tuned fresh; do
    for palette in "${palettes[@]}"; do
      echo
      if [ "$set" = tuned ]; then echo "## The photographs the defaults were chosen on, palette $palette"
      else echo "## Fresh photographs, palette $palette"; fi
      echo
      table "$set" "$palette"
      echo
      echo "Means (CIEDE2000 / blurred / lightness SSIM) and the goals grid by grid:"
      echo
      summary "$set" "$palette"
    done
  done
  echo
  echo "## Speed"
  echo
  echo "Band conversion alone on $(basename "$largest" .bmp) (114 x $largest_rows characters), in process,"
  echo "best of three alternating runs of glyphoria_bench_bands --fast-only each:"
  echo
  for t in "${band_times[@]}"; do echo "- $t"; done
  echo
  echo "Whole process, both files, side by side:"
  echo
  cat "$work/times.md"
} >"$results"
cat "$results"
