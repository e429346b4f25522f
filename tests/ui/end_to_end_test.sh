#!/usr/bin/env bash
# Runs the desktop program (its test variant) in a real X server (Xvfb) on a picture, presses GO
# through the test hook, and compares the "ascii.ans" it writes with the command-line converter's
# output for the same picture and the form's default settings. Then runs it as an installed
# program (in a folder its user cannot write) and checks that the working files go to the user's
# data folder, which it creates. With a KIND (say "jpg"), the picture is first written in that
# kind by ImageMagick and the program opens that file; the installed run is then left out.
# Usage: end_to_end_test.sh GLYPHORIA_DRIVEN GLYPHORIA_CLI PICTURE.bmp [KIND]
set -euo pipefail
program=$1 cli=$2 picture=$3 kind=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "$kind" ]; then
  convert "$picture" "$work/picture.$kind"
  picture=$work/picture.$kind
fi
# The working files go beside the program's own file when that folder is writable, so the
# program runs from a copy in a private folder; its profile goes there too.
cp "$program" "$work/glyphoria"
XDG_CONFIG_HOME="$work/config" GLYPHORIA_TEST_CLICKS=1024 GLYPHORIA_TEST_QUIT=1 \
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/glyphoria" "$picture"
test -s "$work/ascii.ans" || { echo "the desktop program wrote no ascii.ans"; exit 1; }

# The desktop program's settings, spelled out: the command line has colourful defaults of its own.
"$cli" --quiet --colors 0,15 --preset 2 --match classic --area-colour 0 \
  --ans "$work/cli.ans" --bmp "$work/cli.bmp" "$picture"
cmp "$work/ascii.ans" "$work/cli.ans"
cmp "$work/ascii.bmp" "$work/cli.bmp"
echo "desktop and command-line results are identical"
[ -z "$kind" ] || exit 0

# Installed: the program in a folder its user cannot write. As root (who may write anywhere)
# the program runs as the user "nobody"; otherwise the folder is made read-only.
installed=$work/installed
mkdir -p "$installed/bin" "$installed/home"
mkdir -m 700 "$installed/home/runtime"
cp "$program" "$installed/bin/glyphoria"
cp "$picture" "$installed/picture.bmp"
chmod 755 "$work" "$installed" "$installed/bin"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown nobody "$installed/home" "$installed/home/runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod a-w "$installed/bin"
fi
HOME="$installed/home" XDG_RUNTIME_DIR="$installed/home/runtime" XDG_CONFIG_HOME="$installed/home/config" \
  XDG_DATA_HOME="$installed/home/data" GLYPHORIA_TEST_CLICKS=1024 GLYPHORIA_TEST_QUIT=1 \
  timeout 120 "${as_user[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$installed/bin/glyphoria" "$installed/picture.bmp"
chmod u+w "$installed/bin"
cmp "$installed/home/data/glyphoria/ascii.ans" "$work/cli.ans"
cmp "$installed/home/data/glyphoria/ascii.bmp" "$work/cli.bmp"
test "$(stat -c %a "$installed/home/data/glyphoria")" = 700
test ! -e "$installed/bin/ascii.ans" || { echo "wrote beside the installed program"; exit 1; }
echo "installed: the working files are in the user's data folder"
