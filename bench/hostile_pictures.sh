#!/usr/bin/env bash
# Hostile pictures: small files that declare huge pictures, damaged files, and a huge file that
# is no picture. Makes one file of each kind and converts each with glyphoria-cli under
# /usr/bin/time -v, printing the peak memory, the time, the exit status and the refusal.
#
#   bench/hostile_pictures.sh [CLI]          CLI defaults to build/glyphoria-cli
#   bench/hostile_pictures.sh --make DIR     only write the small files (the fuzzer's seeds)
#
# Nothing is committed but this script: every file is made here, the JPEG ones from a small
# ImageMagick picture whose frame header is then made to declare another size.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/require_tools.sh"
require_installed python3 convert

# make_small DIR: the hostile files under 2 KB.
make_small() {
  local dir=$1 work
  work=$(mktemp -d)
  convert -size 64x48 gradient:red-blue -interlace Plane "$work/progressive.jpg"
  convert -size 64x48 gradient:red-blue -colorspace CMYK -interlace Plane "$work/cmyk.jpg"
  convert -size 640x480 gradient:red-blue BMP3:"$work/plain.bmp"
  convert -size 16x16 gradient:red-blue -type Palette BMP3:"$work/palette.bmp"
  python3 - "$dir" "$work" <<'PY'
import struct, sys, zlib
out, work = sys.argv[1], sys.argv[2]

def save(name, data):
    open(f"{out}/{name}", "wb").write(data)

def jpeg_declaring(path, width, height):
    data = bytearray(open(path, "rb").read())
    at = next(i for i in range(2, len(data) - 9) if data[i] == 0xFF and data[i + 1] in (0xC0, 0xC2))
    data[at + 5:at + 9] = struct.pack(">HH", height, width)
    return bytes(data)

def png_chunk(kind, data, length=None):
    size = len(data) if length is None else length
    return struct.pack(">I", size) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

png_start = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0))

# JPEG: progressive, 32000 x 32000 (1 gigapixel); CMYK progressive, 11000 x 11000 (coefficients
# of 1 GB); a progressive 5000 x 5000 within every limit whose data ends at once.
save("bomb-progressive.jpg", jpeg_declaring(f"{work}/progressive.jpg", 32000, 32000))
save("bomb-cmyk.jpg", jpeg_declaring(f"{work}/cmyk.jpg", 11000, 11000))
save("bomb-cut-progressive.jpg", jpeg_declaring(f"{work}/progressive.jpg", 5000, 5000))
# PNG: a whole 8 x 8 picture followed by a text chunk that claims 2 GiB.
pixels = png_chunk(b"IDAT", zlib.compress(b"\0" * (8 * 25)))
save("bomb-text-2gib.png", png_start + pixels + png_chunk(b"tEXt", b"k\0", 0x7FFFFFFF))
# WebP, lossless, 16383 x 16383.
vp8l = b"\x2f" + struct.pack("<I", 16382 | 16382 << 14) + b"\0" * 5
webp = b"WEBP" + b"VP8L" + struct.pack("<I", len(vp8l)) + vp8l
save("bomb-16383.webp", b"RIFF" + struct.pack("<I", len(webp)) + webp)
# GIF: a 1 x 1 frame on an 11585 x 11585 screen; an 11585 x 11585 frame with almost no data.
def gif(screen, frame):
    head = b"GIF89a" + struct.pack("<HHBBB", screen, screen, 0, 0, 0)
    return head + b"\x2c" + struct.pack("<HHHHB", 0, 0, frame, frame, 0) + b"\x02\x02\x44\x01\x00;"
save("bomb-canvas.gif", gif(11585, 1))
save("bomb-frame.gif", gif(11585, 11585))
# BMP: RLE8 11585 x 11585 that ends at once; the exact reader's kind, damaged four ways.
def rle8(side):
    header = struct.pack("<2sIHHI", b"BM", 64, 0, 0, 62)
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 8, 1, 2, 0, 0, 2, 0)
    return header + info + b"\0\0\0\0\xff\xff\xff\0" + b"\0\1"
save("bomb-rle8.bmp", rle8(11585))
plain = open(f"{work}/plain.bmp", "rb").read()
palette = open(f"{work}/palette.bmp", "rb").read()
save("damaged-rows-cut.bmp", plain[:1500])
more_rows = bytearray(palette); more_rows[22:26] = struct.pack("<i", 600)
save("damaged-more-rows.bmp", bytes(more_rows))
offset = bytearray(palette); offset[10:14] = struct.pack("<I", 1 << 30)
save("damaged-offset.bmp", bytes(offset))
claims = bytearray(palette[:1054].ljust(1054, b"\0")); claims[18:26] = struct.pack("<ii", 5000, 3000)
save("damaged-5000x3000.bmp", bytes(claims))
# TIFF: one strip, 30000 x 30000.
entries = [(256, 4, 30000), (257, 4, 30000), (258, 3, 8), (259, 3, 1), (262, 3, 1),
           (273, 4, 200), (277, 3, 1), (278, 4, 30000), (279, 4, 16)]
tiff = b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", len(entries))
tiff += b"".join(struct.pack("<HHII", tag, kind, 1, value) for tag, kind, value in entries)
save("bomb-30000.tif", (tiff + b"\0\0\0\0").ljust(200, b"\0") + b"\x80" * 16)
PY
  rm -rf "$work"
}

# make_heavy DIR: files that would make poor seeds: a 1000 MB file that is no picture (sparse,
# so it takes no disk), a PNG whose compressed text chunk unpacks to 200 MB, and pictures just
# within the limits that make Qt fill a 6900 x 6900 canvas (47.6 megapixels, 190 MB in Qt).
make_heavy() {
  local dir=$1
  printf 'just words\n' >"$dir/large-not-a-picture.txt"
  truncate -s 1000M "$dir/large-not-a-picture.txt"
  python3 - "$dir/bomb-ztxt.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0))
png += chunk(b"zTXt", b"k\0\0" + zlib.compress(b"\0" * (200 << 20), 9))
png += chunk(b"IDAT", zlib.compress(b"\0" * (8 * 25))) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
  python3 - "$dir" <<'PY'
import struct, sys
side = 6900
head = b"GIF89a" + struct.pack("<HHBBB", side, side, 0, 0, 0)
frame = b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00;"
open(f"{sys.argv[1]}/limit-canvas-6900.gif", "wb").write(head + frame)
header = struct.pack("<2sIHHI", b"BM", 64, 0, 0, 62)
info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 8, 1, 2, 0, 0, 2, 0)
bmp = header + info + b"\0\0\0\0\xff\xff\xff\0" + b"\0\1"
open(f"{sys.argv[1]}/limit-rle8-6900.bmp", "wb").write(bmp)
PY
}

if [ "${1:-}" = "--make" ]; then
  make_small "$2"
  exit 0
fi

cli=${1:-"$root/build/glyphoria-cli"}
require_built "$cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/out"
make_small "$work/in"
make_heavy "$work/in"

printf '%-28s %9s %9s %7s  %s\n' file bytes "peak MB" seconds "exit  message"
for picture in "$work/in"/*; do
  name=$(basename "$picture")
  set +e
  /usr/bin/time -v -o "$work/time" timeout 300 "$cli" -q -o "$work/out/a.ans" --bmp "$work/out/a.bmp" \
    "$picture" 2>"$work/err" >/dev/null
  status=$?
  set -e
  peak=$(awk -F': ' '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$work/time")
  elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time" |
    awk -F: '{printf "%.2f", (NF == 3 ? $1 * 3600 + $2 * 60 + $3 : $1 * 60 + $2)}')
  message=$(grep -o "$name: .*" "$work/err" | head -1 | sed "s/^$name: //" || true)
  printf '%-28s %9s %9s %7s  %-4s  %s\n' "$name" "$(stat -c %s "$picture")" "$peak" "$elapsed" \
    "$status" "${message:-converted}"
done
