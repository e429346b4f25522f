#!/usr/bin/env bash
# Screenshot of `glyphoria-cli --width 80 --print` on the sample in xterm under Xvfb, for the
# README: docs/cli-print-80.png. Needs xvfb-run, xterm and ImageMagick's import.
#
#   scripts/cli-screenshot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/show.sh" <<INNER
#!/usr/bin/env bash
xterm -geometry 82x32+0+0 -fa Monospace -fs 10 -bg black -fg grey -e bash -c \
  '"$build/glyphoria-cli" --colors 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15 --preset 3 --width 80 --print "$root/samples/sample.bmp"; sleep 4' &
sleep 3
import -window root -crop "\$(xwininfo -root -tree | awk '/xterm/ {print \$(NF-1); exit}' | sed 's/+.*//')+0+0" "$work/shot.png"
wait
INNER
chmod +x "$work/show.sh"
LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1024x768x24" "$work/show.sh"
cp "$work/shot.png" "$root/docs/cli-print-80.png"
echo "wrote docs/cli-print-80.png"
