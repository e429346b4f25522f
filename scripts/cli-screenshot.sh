#!/usr/bin/env bash
# Screenshot of `glyphoria-cli -p` with its defaults on the sample, in an 80 x 24 xterm under
# Xvfb, for the README: docs/cli-print-default.png. Needs xvfb-run, xterm and ImageMagick's import.
#
#   scripts/cli-screenshot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The art is shown, then the terminal waits for the shot: the file "shown" says the art is there.
cat >"$work/show.sh" <<INNER
#!/usr/bin/env bash
xterm -geometry 80x24+0+0 -fa Monospace -fs 10 -bg black -fg grey -e bash -c \
  '"$build/glyphoria-cli" -p "$root/samples/sample.bmp"; touch "$work/shown"; sleep 30' &
terminal=\$!
until [ -e "$work/shown" ]; do sleep 0.2; done
sleep 1
import -window root -crop "\$(xwininfo -root -tree | awk '/xterm/ {print \$(NF-1); exit}' | sed 's/+.*//')+0+0" "$work/shot.png"
kill "\$terminal"
INNER
chmod +x "$work/show.sh"
LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1024x768x24" "$work/show.sh"
cp "$work/shot.png" "$root/docs/cli-print-default.png"
echo "wrote docs/cli-print-default.png"
