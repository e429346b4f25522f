#!/usr/bin/env bash
# Takes the screenshots of the desktop program shown in the README: the sample picture loaded,
# its grid view and its ascii view, each in a virtual X server (Xvfb), saved as
# docs/window-loaded.png, docs/window-grid.png and docs/window-ascii.png.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build; the program must be built)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
# The test variant of the program: the real program that also clicks for the user.
program=$build/tests/ui/glyphoria-driven
sample=$root/samples/sample.bmp
[ -x "$program" ] || { echo "screenshots: $program not found; build the project first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private copy keeps the working files ("ascii.ans", "ascii.bmp") and the profile out of the
# build tree and the user's settings.
cp "$program" "$work/glyphoria"

# shoot NAME CLICKS: starts the program on the sample, clicks the controls, takes the screen.
shoot() {
  local name=$1 clicks=$2
  XDG_CONFIG_HOME="$work/config" GLYPHORIA_TEST_CLICKS="$clicks" \
    xvfb-run -a -s "-screen 0 1280x960x24" bash -c '
      "$1" "$2" & pid=$!
      sleep 3
      import -window root "$3"
      kill "$pid"' _ "$work/glyphoria" "$sample" "$root/docs/window-$name.png"
  echo "screenshots: docs/window-$name.png"
}

shoot loaded ""
shoot grid "1004"
# The ascii view with all 16 colours ticked (boxes 1008 to 1021 join the default 1007 and 1022).
shoot ascii "$(seq -s ' ' 1008 1021) 1024"
