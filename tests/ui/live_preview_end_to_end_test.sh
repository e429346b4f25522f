#!/usr/bin/env bash
# Runs the desktop program (its test variant) in a real X server (Xvfb) on a picture, turns the
# live preview on and edits the rates and colours through the test hook, then checks that the
# art the preview shows is the command-line converter's for the same settings, and that no
# working file was written.
# Usage: live_preview_end_to_end_test.sh GLYPHORIA_DRIVEN GLYPHORIA_CLI PICTURE.bmp
set -euo pipefail
program=$1 cli=$2 picture=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private copy: its working files would go beside it, where the test looks for them.
cp "$program" "$work/glyphoria"
# 32780: 查看 > 实时预览; then x-rate and y-rate 0.5 and the colour boxes of entries 1 and 9.
XDG_CONFIG_HOME="$work/config" GLYPHORIA_TEST_CLICKS="32780 1001=0.5 1002=0.5 1008 1016" \
  GLYPHORIA_TEST_PREVIEW_OUT="$work/preview.png" GLYPHORIA_TEST_QUIT=1 \
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/glyphoria" "$picture"
test -s "$work/preview.png" || { echo "the live preview showed no art"; exit 1; }
for name in ascii.ans ascii.bmp; do
  test ! -e "$work/$name" || { echo "the live preview wrote $name"; exit 1; }
done

"$cli" --quiet --no-ans --bmp "$work/cli.bmp" --x-rate 0.5 --y-rate 0.5 --colors 0,1,9,15 \
  --preset 2 --match classic --area-colour 0 "$picture"
# Every pixel the same (ImageMagick counts the differing ones).
differing=$(compare -metric AE "$work/preview.png" "$work/cli.bmp" "$work/difference.png" 2>&1 || true)
[ "$differing" = 0 ] || { echo "the preview differs from the converter's art in $differing pixels"; exit 1; }
echo "the live preview shows the converter's art and wrote no file"
