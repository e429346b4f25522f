#!/usr/bin/env bash
# Builds Glyphoria's Debian packages from this source tree with dpkg-buildpackage and checks
# them with lintian: glyphoria (the programs, manual pages, completion, desktop entry, icons,
# AppStream description), libglyphoria1 (the shared library and its picture decoder) and
# libglyphoria-dev (headers, pkg-config file, CMake package).
# Usage: scripts/package.sh [OUTPUT_FOLDER]   (default build-deb/); prints the .deb files made.
# The version is the project's CMake version. The build works on a copy of the tracked files
# (plus new, not ignored ones), so build folders and local leftovers never reach a package.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
out=$(realpath -m "${1:-build-deb}")

version=$(sed -n 's/^project(Glyphoria VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "package: no version in CMakeLists.txt's project() line" >&2
  exit 1
fi

staging=$out/glyphoria-$version
rm -rf "$staging"
rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.changes "$out"/*.buildinfo
mkdir -p "$staging"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    tar -C "$source_dir" --null --files-from=- --ignore-failed-read -cf - | tar -C "$staging" -xf -
else
  tar -C "$source_dir" --exclude='./build' --exclude='./build-*' -cf - . | tar -C "$staging" -xf -
fi

# The changelog entry is made from the CMake version, so the two never disagree.
maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
date=$(git -C "$source_dir" log -1 --format=%aD 2>/dev/null || date -R)
cat >"$staging/debian/changelog" <<CHANGELOG
glyphoria ($version) unstable; urgency=medium

  * Glyphoria $version.

 -- $maintainer  $date
CHANGELOG

if command -v ccache >/dev/null; then export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}; fi
# No separate debug-symbol packages: nobody here installs them.
(cd "$staging" && DEB_BUILD_OPTIONS="parallel=$(nproc) noddebs ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -b -us -uc) >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log" >&2
  echo "package: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
}
rm -rf "$staging"

changes=$(ls "$out"/glyphoria_"$version"_*.changes)
lintian --fail-on error --display-info --pedantic "$changes" >"$out/lintian.txt" 2>&1 || {
  cat "$out/lintian.txt" >&2
  echo "package: lintian reports errors" >&2
  exit 1
}
ls "$out"/*_"$version"_*.deb
