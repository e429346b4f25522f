#!/usr/bin/env bash
# The Debian packages as a user meets them: builds them (scripts/package.sh, which also runs
# lintian), installs them into this machine with apt-get, and as an ordinary user converts a PNG
# and a JPEG with the installed glyphoria-cli, starts the installed desktop program in a real X
# server (Xvfb) until its window shows the opened picture, and builds the library example of
# docs/library.md against the installed development files. Then it purges the packages and
# checks that nothing they installed is left. Needs root, so it is meant for a throwaway machine
# (CI); anyone else is told it was skipped.
# Usage: package_install_test.sh [USER]   (the ordinary user, made if missing; default glyphoria-test)
set -euo pipefail
cd "$(dirname "$0")/../.."
user=${1:-glyphoria-test}
packages=(glyphoria libglyphoria1 libglyphoria-dev)
fail() {
  echo "package install test: $*" >&2
  exit 1
}
if [ "$(id -u)" != 0 ]; then
  echo "package install test: skipped (installing packages needs root; CI runs it as root)"
  exit 0
fi

work=$(mktemp -d)
purge() { apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1 || true; }
trap 'purge; rm -rf "$work"' EXIT
export DEBIAN_FRONTEND=noninteractive

# Into build-deb/ as the README says, where ccache makes repeated package builds quick.
mapfile -t debs < <(scripts/package.sh build-deb)
test "${#debs[@]}" = 3 || fail "expected 3 packages, got: ${debs[*]}"
echo "lintian:"
sed 's/^/  /' build-deb/lintian.txt
purge
apt-get install -y -qq --no-install-recommends "${debs[@]}" >"$work/apt.log" 2>&1 ||
  fail "apt-get install failed: $(cat "$work/apt.log")"
dpkg -L "${packages[@]}" | grep -vx '/\.' | sort -u >"$work/installed.txt"

echo "validators:"
desktop=$(grep '^/usr/share/applications/.*\.desktop$' "$work/installed.txt")
desktop-file-validate "$desktop"
echo "  desktop-file-validate $desktop: clean"
metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/installed.txt")
appstreamcli validate --no-net --pedantic "$metainfo" | sed 's/^/  /'

# The ordinary user, and a folder of the user's own inside a folder everyone may enter.
id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
chmod 755 "$work"
home=$work/home
mkdir -m 700 "$home" "$work/runtime"
chown "$user:" "$home" "$work/runtime"
as_user() {
  runuser -u "$user" -- env HOME="$home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$home/config" \
    XDG_DATA_HOME="$home/data" PATH=/usr/bin:/bin "$@"
}

# glyphoria-cli: a PNG gives the art of the BMP picture it was made from; a JPEG converts.
cp samples/sample.bmp "$home/sample.bmp"
convert samples/sample.bmp "$home/picture.png"
convert samples/sample.bmp "$home/picture.jpg"
chown "$user:" "$home"/sample.bmp "$home"/picture.*
as_user glyphoria-cli -q -w 80 -o "$home/bmp.ans" --bmp "$home/bmp.bmp" "$home/sample.bmp"
as_user glyphoria-cli -q -w 80 -o "$home/png.ans" --bmp "$home/png.bmp" "$home/picture.png"
as_user glyphoria-cli -q -w 80 -o "$home/jpg.ans" --bmp "$home/jpg.bmp" "$home/picture.jpg"
cmp "$home/bmp.ans" "$home/png.ans"
cmp "$home/bmp.bmp" "$home/png.bmp"
{ test -s "$home/jpg.ans" && test "$(head -c 2 "$home/jpg.bmp")" = BM; } || fail "no art from the JPEG"
echo "glyphoria-cli: PNG and JPEG converted as $user"

# The desktop program in Xvfb: its window shows the opened picture in its title.
# shellcheck disable=SC2016 # the script expands its own arguments
as_user timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  glyphoria "$1" &
  program=$!
  xdotool search --sync --name "^picture\.png - Glyphoria$" >/dev/null
  kill "$program"
  wait "$program" 2>/dev/null || true' sh "$home/picture.png" ||
  fail "the installed desktop program showed no window with the picture"
echo "glyphoria: the window shows picture.png"

# The library: the C example of docs/library.md, with pkg-config, and the CMake package.
awk '/^```c$/ {inside = 1; next} /^```$/ && inside {exit} inside' docs/library.md >"$home/art.c"
mkdir "$home/cpp"
cat >"$home/cpp/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(art C)
find_package(Glyphoria REQUIRED)
add_executable(art ../art.c)
target_link_libraries(art PRIVATE Glyphoria::glyphoria)
CMAKE
chown -R "$user:" "$home/art.c" "$home/cpp"
read -ra flags <<<"$(pkg-config --cflags --libs glyphoria)"
as_user cc -std=c99 -Wall -Werror "$home/art.c" "${flags[@]}" -o "$home/art"
as_user "$home/art" "$home/picture.png" 80 >"$home/library.ans" 2>/dev/null
cmp "$home/bmp.ans" "$home/library.ans"
as_user cmake -S "$home/cpp" -B "$home/cpp/build" -G Ninja >/dev/null
as_user cmake --build "$home/cpp/build" >/dev/null
as_user "$home/cpp/build/art" "$home/picture.png" 80 >"$home/cmake.ans" 2>/dev/null
cmp "$home/bmp.ans" "$home/cmake.ans"
echo "libglyphoria-dev: the example builds with pkg-config and with find_package"

# Purged, nothing the packages installed is left: no file, and no folder that no other
# package owns.
apt-get purge -y -qq "${packages[@]}" >"$work/apt.log" 2>&1 || fail "apt-get purge failed: $(cat "$work/apt.log")"
left=()
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
  left+=("$path")
done <"$work/installed.txt"
[ ${#left[@]} = 0 ] || fail "left after purge: ${left[*]}"
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then fail "$package still known"; fi
done
echo "package install test: installed, used as $user and purged without a trace"
