#!/usr/bin/env bash
# Hostile pictures: small files that declare huge pictures, damaged files, and a huge file that
# is no picture (the first round); then the second round: files made to cost far more than
# their size in every decoder (extreme sides, animations on huge canvases, one-strip TIFF,
# endless JPEG scans, image data beyond a PNG's rows, thousands of JPEG segments, inputs held
# whole, a 16-bit PNG at the pixel limit, kinds no decoder is meant for). Makes one file of
# each kind and converts each with glyphoria-cli -q -w 40 under /usr/bin/time -v, printing the
# peak memory, the time, the exit status and the refusal; then 300 MB on standard input.
#
#   bench/hostile_pictures.sh [CLI]          CLI defaults to build/glyphoria-cli
#   bench/hostile_pictures.sh --make DIR     only write the small files (the fuzzer's seeds)
#
# Nothing is committed but this script: every file is made here, the JPEG ones from small
# ImageMagick pictures whose headers or scans are then changed, the others byte by byte.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/require_tools.sh"
require_installed python3 convert

# make_small DIR: the hostile files under 2 KB (the picture fuzzer's seeds).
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
# Second round, small: an RLE4 BMP of 1 x 50,331,648 ended at once; an XBM cut after its first
# row (a kind no decoder here is for).
def rle4_bmp(height):
    info = struct.pack("<IiiHHIIiiII", 40, 1, height, 1, 4, 2, 2, 0, 0, 2, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + 8 + 2, 0, 0, 14 + 40 + 8)
    return header + info + b"\0\0\0\0\xff\xff\xff\0" + b"\0\1"
save("r2-bmp-rle4-1x50331648.bmp", rle4_bmp(50331648))
save("r2-xbm-cut.xbm", b"#define cut_width 4000\n#define cut_height 4000\n"
     b"static char cut_bits[] = {\n" + b"0x00, " * 100 + b"\n")
# Two 1 x 1 frames on a 7000 x 7000 screen: an animation keeps the screen twice.
screen = b"GIF89a" + struct.pack("<HHBBB", 7000, 7000, 0, 0, 0)
frame = b"\x21\xf9\x04\x0c\x0a\0\0\0\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00"
save("r2-gif-animated-canvas.gif", screen + frame * 2 + b";")
# A 16-bit RGB TIFF of 6900 x 6900 (8 bytes a pixel), its strip of 16 bytes.
entries = [(256, 4, 6900), (257, 4, 6900), (258, 3, 16), (259, 3, 1), (262, 3, 2),
           (273, 4, 200), (277, 3, 3), (278, 4, 1), (279, 4, 16)]
tiff = b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", len(entries))
tiff += b"".join(struct.pack("<HHII", tag, kind, 1, value) for tag, kind, value in entries)
save("r2-tiff-16bit-6900.tif", (tiff + b"\0\0\0\0").ljust(200, b"\0") + b"\x80" * 16)
# The header of a 16-bit RGBA PNG at the pixel limit, 1 GiB of rows to inflate.
head = png_chunk(b"IHDR", struct.pack(">IIBBBBB", 11585, 11585, 16, 6, 0, 0, 0))
save("r2-png-16bit-limit.png", b"\x89PNG\r\n\x1a\n" + head + png_chunk(b"IDAT", zlib.compress(b"\0" * 64))
     + png_chunk(b"IEND", b""))
# WebP: an animation of two lossless 7000 x 7000 frames, each coded in no bits at all (every
# prefix code has one symbol).
def bits(fields):
    value, at = 0, 0
    for field, width in fields:
        value |= field << at
        at += width
    return value.to_bytes((at + 7) // 8, "little")
def vp8l(side, red):
    head = b"\x2f" + struct.pack("<I", (side - 1) | (side - 1) << 14 | 0 << 28)
    code = lambda symbol: [(1, 1), (0, 1), (1, 1), (symbol, 8)]
    body = bits([(0, 1), (0, 1), (0, 1)] + code(0) + code(red) + code(0) + code(255) + code(0))
    data = head + body
    return b"VP8L" + struct.pack("<I", len(data)) + data + b"\0" * (len(data) % 2)
def webp_animation(side):
    chunks = b"VP8X" + struct.pack("<I", 10) + bytes([0x02, 0, 0, 0])
    chunks += (side - 1).to_bytes(3, "little") + (side - 1).to_bytes(3, "little")
    chunks += b"ANIM" + struct.pack("<I", 6) + b"\0\0\0\0\0\0"
    for red in (255, 0):
        frame = bytes(6) + (side - 1).to_bytes(3, "little") + (side - 1).to_bytes(3, "little")
        frame += (100).to_bytes(3, "little") + b"\x02" + vp8l(side, red)
        chunks += b"ANMF" + struct.pack("<I", len(frame)) + frame
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WEBP" + chunks
save("r2-webp-animated-7000.webp", webp_animation(7000))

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

# make_round_two DIR: the second round's attacks (up to 190 MB each; 1.3 GB in all).
make_round_two() {
  local dir=$1 work
  work=$(mktemp -d)
  convert -size 4096x4096 xc:gray -interlace Plane -quality 50 "$work/progressive.jpg"
  convert -size 64x48 gradient:red-blue "$work/small.jpg"
  python3 - "$dir" "$work" <<'PY'
import struct, sys, zlib
out, work = sys.argv[1], sys.argv[2]

def save(name, data):
    open(f"{out}/{name}", "wb").write(data)

def deflated(size, piece=1 << 24, prefix=b""):
    """zlib data of `prefix` and then `size` zero bytes, compressed a piece at a time."""
    z = zlib.compressobj(9)
    parts = [z.compress(prefix)]
    while size > 0:
        n = min(piece, size)
        parts.append(z.compress(bytes(n)))
        size -= n
    parts.append(z.flush())
    return b"".join(parts)

# BMP: RLE8 40,000,000 x 1 in runs of 255.
def rle_bmp(width, height, bits, stream):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 1 if bits == 8 else 2,
                       len(stream), 0, 0, 2, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + 8 + len(stream), 0, 0, 14 + 40 + 8)
    return header + info + b"\0\0\0\0\xff\xff\xff\0" + stream
runs = b"\xff\x01" * (40000000 // 255) + bytes([40000000 % 255, 1]) + b"\0\1"
save("r2-bmp-rle8-40000000x1.bmp", rle_bmp(40000000, 1, 8, runs))

# TIFF: one deflate strip of every row, for extreme shapes and a 7000 x 7000 RGB picture.
def tiff(width, height, samples):
    strip = deflated(width * height * samples)
    entries = [(256, 4, width), (257, 4, height), (258, 3, 8), (259, 3, 8),
               (262, 3, 2 if samples == 3 else 1), (273, 4, 0), (277, 3, samples),
               (278, 4, height), (279, 4, len(strip))]
    data_at = 8 + 2 + len(entries) * 12 + 4
    ifd = struct.pack("<H", len(entries))
    for tag, kind, value in entries:
        value = data_at if tag == 273 else value
        ifd += struct.pack("<HHI", tag, kind, 1) + (struct.pack("<HH", value, 0) if kind == 3
                                                    else struct.pack("<I", value))
    return b"II*\0" + struct.pack("<I", 8) + ifd + b"\0\0\0\0" + strip
save("r2-tiff-grey-50000000x1.tif", tiff(50000000, 1, 1))
save("r2-tiff-rgb-16000000x3.tif", tiff(16000000, 3, 3))
save("r2-tiff-rgb-600000x80.tif", tiff(600000, 80, 3))
save("r2-tiff-rgb-7000-one-strip.tif", tiff(7000, 7000, 3))

# GIF: two 7000 x 7000 frames of one colour, the first to be restored (disposal 3), coded by
# LZW as giflib codes it.
def lzw_one_colour(pixels, min_size=2):
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, acc, nbits = bytearray(), 0, 0
    state = {"bits": min_size + 1, "running": end + 1}
    def emit(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += state["bits"]
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
        if state["running"] >= 1 << state["bits"] and code <= 4095 and state["bits"] < 12:
            state["bits"] += 1
    def reset():
        state["bits"], state["running"] = min_size + 1, end + 1
    emit(clear)
    codes, longest, at = {1: 0}, 1, 0
    while at < pixels:
        length = min(longest, pixels - at)
        emit(codes[length])
        at += length
        if at == pixels:
            break
        if state["running"] >= 4095:
            emit(clear)
            reset()
            codes, longest = {1: 0}, 1
        else:
            codes[length + 1] = state["running"]
            state["running"] += 1
            longest = length + 1
    emit(end)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)
def gif_animation(side):
    data = b"GIF89a" + struct.pack("<HHBBB", side, side, 0x80, 0, 0) + b"\xff\0\0\0\0\xff"
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\0\0\0"
    codes = lzw_one_colour(side * side)
    blocks = b"".join(bytes([len(codes[i:i + 255])]) + codes[i:i + 255]
                      for i in range(0, len(codes), 255))
    for disposal in (3, 1):
        data += b"\x21\xf9\x04" + bytes([disposal << 2]) + b"\x0a\0\0\0"
        data += b"\x2c" + struct.pack("<HHHHB", 0, 0, side, side, 0) + b"\x02" + blocks + b"\0"
    return data + b";"
save("r2-gif-animated-7000.gif", gif_animation(7000))

# JPEG: a progressive 4096 x 4096 picture with its shortest AC scan repeated 2,000 times; a
# small one after 2,900 APP1 segments of 64 KB; one after 140 MB of comments.
jpeg = open(f"{work}/progressive.jpg", "rb").read()
def segments(data):
    """(start, end) of each scan: its header and the coded data after it."""
    at, scans = 2, []
    while at < len(data) - 1:
        marker = data[at + 1]
        if marker == 0xD9:
            break
        length = struct.unpack(">H", data[at + 2:at + 4])[0]
        if marker != 0xDA:
            at += 2 + length
            continue
        end = at + 2 + length
        while not (data[end] == 0xFF and data[end + 1] not in (0, *range(0xD0, 0xD8))):
            end += 1
        scans.append((at, end))
        at = end
    return scans
ac = [s for s in segments(jpeg) if jpeg[s[0] + 4 + 2 * jpeg[s[0] + 4] + 1] > 0]
start, end = min(ac, key=lambda s: s[1] - s[0])
save("r2-jpeg-2000-scans.jpg", jpeg[:-2] + jpeg[start:end] * 2000 + jpeg[-2:])
small = open(f"{work}/small.jpg", "rb").read()
app1 = b"\xff\xe1\xff\xff" + b"Exif\0\0" + bytes(0xFFFF - 8)
save("r2-jpeg-2900-app1.jpg", small[:2] + app1 * 2900 + small[2:])
comment = b"\xff\xfe\xff\xff" + b"c" * (0xFFFF - 2)
save("r2-jpeg-140mb-comments.jpg", small[:2] + comment * (140 * 1000000 // 0x10001) + small[2:])

# PNG: 16 x 16 followed in the same stream by 1 GiB more; a 250 MB private chunk; a 16-bit
# RGBA picture at the pixel limit (11585 x 11585: 1 GiB inflated).
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(width, height, depth, kind, idat, extra=b""):
    head = chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, kind, 0, 0, 0))
    return b"\x89PNG\r\n\x1a\n" + head + extra + chunk(b"IDAT", idat) + chunk(b"IEND", b"")
rows = bytes(16 * (1 + 16 * 3))
save("r2-png-1gib-more-data.png", png(16, 16, 8, 2, deflated(1 << 30, prefix=rows)))
save("r2-png-250mb-chunk.png", png(16, 16, 8, 2, zlib.compress(rows), chunk(b"prVt", bytes(250 << 20))))
save("r2-png-16bit-11585.png", png(11585, 11585, 16, 6, deflated(11585 * (1 + 11585 * 8))))

# An icon: a kind no decoder here is for.
ico = struct.pack("<HHHBBBBHHII", 0, 1, 1, 16, 16, 0, 0, 1, 32, 40 + 16 * 16 * 4 + 64, 22)
ico += struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, 0, 0, 0, 0, 0) + bytes(16 * 16 * 4 + 64)
save("r2-ico.ico", ico)
PY
  rm -rf "$work"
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
make_round_two "$work/in"

printf '%-32s %10s %9s %7s  %s\n' file bytes "peak MB" seconds "exit  message"
for picture in "$work/in"/*; do
  name=$(basename "$picture")
  set +e
  /usr/bin/time -v -o "$work/time" timeout 300 "$cli" -q -w 40 -o "$work/out/a.ans" \
    --bmp "$work/out/a.bmp" "$picture" 2>"$work/err" >/dev/null
  status=$?
  set -e
  peak=$(awk -F': ' '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$work/time")
  elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time" |
    awk -F: '{printf "%.2f", (NF == 3 ? $1 * 3600 + $2 * 60 + $3 : $1 * 60 + $2)}')
  message=$(grep -o "$name: .*" "$work/err" | head -1 | sed "s/^$name: //" || true)
  printf '%-32s %10s %9s %7s  %-4s  %s\n' "$name" "$(stat -c %s "$picture")" "$peak" "$elapsed" \
    "$status" "${message:-converted}"
done

# 300 MB on standard input, held whole as it comes.
set +e
head -c 300M /dev/zero | /usr/bin/time -v -o "$work/time" "$cli" -q -w 40 -o "$work/out/a.ans" \
  --bmp "$work/out/a.bmp" - 2>"$work/err" >/dev/null
status=${PIPESTATUS[1]}
set -e
peak=$(awk -F': ' '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$work/time")
elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time" |
  awk -F: '{printf "%.2f", (NF == 3 ? $1 * 3600 + $2 * 60 + $3 : $1 * 60 + $2)}')
printf '%-32s %10s %9s %7s  %-4s  %s\n' "standard input" 314572800 "$peak" "$elapsed" "$status" \
  "$(sed 's/^glyphoria-cli: //' "$work/err" | head -1)"
