#!/usr/bin/env bash
# Takes the screenshots of the desktop program shown in the README: the sample picture loaded,
# its grid view, its ascii view, the picture and the art side by side, the art zoomed, and board
# art opened for PTT and edited, each in a virtual X server (Xvfb), saved as window-loaded.png,
# window-grid.png, window-ascii.png, window-side-by-side.png, window-zoom.png and
# window-editing.png in docs/ (or OUT_DIR).
# Usage: scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]   (default: build, docs; build first)
# With QT_SCALE_FACTOR=2 in the environment the window is drawn at twice the scale, as on a
# high-density screen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs}
# The test variant of the program: the real program that also clicks for the user.
program=$build/tests/ui/glyphoria-driven
sample=$root/samples/sample.bmp
[ -x "$program" ] || { echo "screenshots: $program not found; build the project first" >&2; exit 1; }
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private copy keeps the working files ("ascii.ans", "ascii.bmp") and the profile out of the
# build tree and the user's settings.
cp "$program" "$work/glyphoria"
scale=${QT_SCALE_FACTOR:-1}

# shoot NAME CLICKS [FILE]: starts the program on the sample (or FILE), clicks the controls (and
# menu commands, and types into boxes: see tests/ui/driven_program_main.cpp), takes the window.
# There is no window manager: the window keeps the size fitted to the form, centred on a black
# screen, and the black around it is trimmed away.
shoot() {
  local name=$1 clicks=$2 file=${3:-$sample}
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" GLYPHORIA_TEST_CLICKS="$clicks" \
    xvfb-run -a -s "-screen 0 $((1280 * scale))x$((1024 * scale))x24 -br" bash -c '
      "$1" "$2" & pid=$!
      sleep 3
      import -window root "$3"
      kill "$pid"' _ "$work/glyphoria" "$file" "$work/shot.png"
  convert "$work/shot.png" -trim +repage "$out/window-$name.png"
  echo "screenshots: $out/window-$name.png"
}

shoot loaded ""
shoot grid "1004"
# The ascii view with all 16 colours ticked (boxes 1008 to 1021 join the default 1007 and 1022).
shoot ascii "$(seq -s ' ' 1008 1021) 1024"
# Half-size art (x-rate and y-rate 0.5) in all colours beside its picture, both at 2:1 (查看 >
# 并排显示 32779, 放大 32775), the window fitted to the grown form.
all_colours=$(seq -s ' ' 1008 1021)
shoot side-by-side "1001=0.5 1002=0.5 $all_colours 1024 32779 32775 fit"
# The ascii view at 3:1: every character cell stays crisp; the window scrolls.
shoot zoom "$all_colours 1024 32775 32775"
# Board art opened (glyphoria-cli's GBK text of the sample), the target set to ptt (目标, 32832),
# 编辑字符图 on (32789), a cell picked and given a bright yellow 中 on blue.
"$build/glyphoria-cli" --quiet -w 60 --ans "$work/art.ans" --no-bmp "$sample"
shoot editing "32832 32789 cell=6,20 put=中,3,4,1" "$work/art.ans"
