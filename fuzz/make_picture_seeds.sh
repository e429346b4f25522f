#!/usr/bin/env bash
# Remakes the picture fuzzer's seeds in fuzz/corpus/picture/ with ImageMagick: small pictures of
# every kind the Qt decoder reads, the same files cut short, a PNG that declares
# 100000 x 100000 pixels, and the small hostile files of bench/hostile_pictures.sh. fuzz/corpus/picture.manifest says what each must decode to; the
# picture tests check it.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/picture"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -seed 3 -size 12x9 plasma: "$work/source.ppm"
for kind in png jpg gif webp tif ppm; do convert "$work/source.ppm" "$out/small.$kind"; done
# Three frames, for the frames beyond the first.
convert -delay 10 "$work/source.ppm" \( "$work/source.ppm" -negate \) \( "$work/source.ppm" -flip \) \
  "$out/animated.gif"
convert "$work/source.ppm" -type Palette -compress RLE BMP3:"$out/rle8.bmp"
convert "$work/source.ppm" -type TrueColorAlpha BMP:"$out/bitfields32.bmp"
convert -size 12x9 xc:none -fill 'rgba(255,0,0,0.5)' -draw 'rectangle 2,2 8,6' PNG32:"$out/alpha.png"
convert -size 1000x700 gradient:red-blue -quality 50 "$out/large.jpg"
for kind in png jpg gif webp tif; do
  size=$(stat -c %s "$out/small.$kind")
  head -c $((size / 2)) "$out/small.$kind" >"$out/cut-half.$kind"
done
head -c 40 "$out/small.png" >"$out/cut-header.png"
head -c 200 "$out/large.jpg" >"$out/cut-header.jpg"
head -c 13 "$out/small.gif" >"$out/cut-header.gif"
# A PNG header chunk declaring 100000 x 100000, one tiny data chunk and the end chunk.
python3 - "$out/huge-declared.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
header = struct.pack(">IIBBBBB", 100000, 100000, 8, 2, 0, 0, 0)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
printf 'GIF89a\xff\xff\xff\xff\x00\x00\x00;' >"$out/huge-declared.gif"
printf 'not a picture at all\n' >"$out/text.txt"
"$(dirname "$0")/../bench/hostile_pictures.sh" --make "$out"
