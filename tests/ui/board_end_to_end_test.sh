#!/usr/bin/env bash
# Runs the desktop program (its test variant) in a real X server (Xvfb, a 1600 x 1000 screen) on
# a picture, chooses a board in the 目标 menu and ticks every colour through the test hook,
# presses GO, and compares the "ascii.ans" and "ascii.bmp" it writes with the command-line
# converter's for the same board and the form's settings.
# Usage: board_end_to_end_test.sh GLYPHORIA_DRIVEN GLYPHORIA_CLI PICTURE.bmp BOARD MENU_ID
set -euo pipefail
program=$1 cli=$2 picture=$3 board=$4 menu_id=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private copy: its working files go beside it, where the test looks for them.
cp "$program" "$work/glyphoria"
colours=$(seq -s ' ' 1008 1021)  # with the default 1007 and 1022: all 16
XDG_CONFIG_HOME="$work/config" GLYPHORIA_TEST_CLICKS="$menu_id $colours 1024" GLYPHORIA_TEST_QUIT=1 \
  timeout 120 xvfb-run -a -s "-screen 0 1600x1000x24" "$work/glyphoria" "$picture"
test -s "$work/ascii.ans" || { echo "the desktop program wrote no ascii.ans"; exit 1; }

"$cli" --quiet --colors 0-15 --preset 2 --match classic --area-colour 0 --scale-limit 800x600 \
  --board "$board" --ans "$work/cli.ans" --bmp "$work/cli.bmp" "$picture"
cmp "$work/ascii.ans" "$work/cli.ans"
cmp "$work/ascii.bmp" "$work/cli.bmp"
echo "desktop and command-line results for $board are identical"
