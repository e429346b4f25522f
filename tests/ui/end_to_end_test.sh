#!/usr/bin/env bash
# Runs the desktop program in a real X server (Xvfb) on a picture, presses GO through the test
# hook, and compares the "ascii.ans" it writes with the command-line converter's output for the
# same picture and the form's default settings. With a KIND (say "jpg"), the picture is first
# written in that kind by ImageMagick and the program opens that file.
# Usage: end_to_end_test.sh GLYPHORIA GLYPHORIA_CLI PICTURE.bmp [KIND]
set -euo pipefail
program=$1 cli=$2 picture=$3 kind=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "$kind" ]; then
  convert "$picture" "$work/picture.$kind"
  picture=$work/picture.$kind
fi
# The working files go beside the program's own file, so the program runs from a copy in a
# private folder; its profile goes there too.
cp "$program" "$work/glyphoria"
XDG_CONFIG_HOME="$work/config" GLYPHORIA_TEST_CLICKS=1024 GLYPHORIA_TEST_QUIT=1 \
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/glyphoria" "$picture"
test -s "$work/ascii.ans" || { echo "the desktop program wrote no ascii.ans"; exit 1; }

"$cli" --quiet --ans "$work/cli.ans" --bmp "$work/cli.bmp" "$picture"
cmp "$work/ascii.ans" "$work/cli.ans"
cmp "$work/ascii.bmp" "$work/cli.bmp"
echo "desktop and command-line results are identical"
