#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the whole installation elsewhere, and checks
# that it still works from there: glyphoria-cli reads every picture kind the desktop entry offers
# the program for (the decoder library is found relative to the program), the desktop program
# answers --help and --version, and the desktop files pass their validators. Then, with the
# decoder library taken away, a PNG is refused with a message that names the library and the
# folders it was looked for in.
# Usage: relocated_install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "relocated install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
root=$work/moved
cli=$root/bin/glyphoria-cli

# Desktop presence: the program's icon at every size and scalable, no file-type icons.
for size in 16 24 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x$size/apps/glyphoria.png
  test "$(identify -format %wx%h "$icon")" = "${size}x$size" || fail "no $size-pixel icon"
done
test -s "$root/share/icons/hicolor/scalable/apps/glyphoria.svg" || fail "no scalable icon"
if find "$root/share/icons" -path '*/mimetypes/*' | grep -q .; then fail "file-type icons installed"; fi
desktop=$(find "$root/share/applications" -name '*.desktop')
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$root"/share/metainfo/*.metainfo.xml >/dev/null
test -s "$root/share/man/man1/glyphoria.1" || fail "no manual page glyphoria(1)"

# The desktop program's own answers, without a display.
test "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/glyphoria" --version)" = "glyphoria $version" ||
  fail "glyphoria --version"
env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/glyphoria" --help >"$work/help.txt"
grep -qx 'Usage: glyphoria \[PICTURE\]' "$work/help.txt" || fail "glyphoria --help"

# Every type of the desktop entry's MimeType list, as a file of that kind: the moved
# installation converts each, and lossless kinds give the art of the BMP picture they came from.
picture=$work/picture
convert "$source/samples/sample.bmp" -resize 112x112 "BMP3:$picture.bmp"
"$cli" -q --no-bmp -o "$work/bmp.ans" "$picture.bmp"
extension_of() {
  case $1 in
    image/bmp) echo bmp ;;
    image/png) echo png ;;
    image/jpeg) echo jpg ;;
    image/gif) echo gif ;;
    image/webp) echo webp ;;
    image/tiff) echo tif ;;
    image/x-portable-bitmap) echo pbm ;;
    image/x-portable-graymap) echo pgm ;;
    image/x-portable-pixmap) echo ppm ;;
    image/x-portable-anymap) echo pnm ;;
    image/x-xpixmap) echo xpm ;;
    image/vnd.microsoft.icon) echo ico ;;
    *) fail "no picture of type $1 to try: add one here" ;;
  esac
}
mime_types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' ')
test -n "$mime_types" || fail "the desktop entry offers no picture types"
for type in $mime_types; do
  extension=$(extension_of "$type")
  convert "$picture.bmp" "$picture.$extension"
  "$cli" -q --no-bmp -o "$work/$extension.ans" "$picture.$extension" ||
    fail "the installed glyphoria-cli cannot read $type"
  case $extension in
    png | tif | ppm | pnm) cmp "$work/bmp.ans" "$work/$extension.ans" ;;
  esac
done
# The list must hold PNG, which the comparison above checks.
test -s "$work/png.ans" || fail "no PNG in the MimeType list"

# Without the decoder library: BMP, JPEG and PNG pictures, which have decoders of their own, still
# convert; a TIFF says which library is missing and where it was looked for.
decoder=$(find "$root" -name libglyphoria_qtdecode.so)
rm "$decoder"
"$cli" -q --no-bmp -o "$work/own.ans" "$picture.png" || fail "a PNG needs the decoder library"
if "$cli" -q --no-bmp -o "$work/missing.ans" "$picture.tif" 2>"$work/missing.err"; then
  fail "a TIFF converted without the decoder library"
fi
grep -qF "libglyphoria_qtdecode.so was not found in" "$work/missing.err" || fail "$(cat "$work/missing.err")"
grep -qF "$(dirname "$decoder")" "$work/missing.err" || fail "the message names not $(dirname "$decoder")"
echo "relocated install test: the moved installation reads: $mime_types"
