// Pictures for the web tests, made in memory: RGBA pixels of a few kinds, and the same pixels as
// the BMP and PNG files glyphoria-cli reads; reading the BMP files it writes.
import {deflateSync} from 'node:zlib';

// Pixels whose colour follows `colour(x, y)` ([r, g, b, a]).
export function pixels(width, height, colour) {
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) rgba.set(colour(x, y), (y * width + x) * 4);
  }
  return {width, height, rgba};
}

// A smooth photograph-like scene: sky, a sun, hills, with a little deterministic grain.
export function scene(width, height) {
  let seed = 12345;
  const grain = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return (seed >> 16) % 17 - 8;
  };
  return pixels(width, height, (x, y) => {
    const u = x / width, v = y / height;
    const hill = 0.6 + 0.12 * Math.sin(u * 9) + 0.05 * Math.cos(u * 23);
    const sun = Math.hypot(u - 0.72, v - 0.25) < 0.1;
    let rgb;
    if (sun) rgb = [250, 220, 90];
    else if (v > hill) rgb = [40 + 60 * u, 120 - 50 * v, 40];
    else rgb = [90 + 80 * v, 150 + 60 * v, 235];
    return [...rgb.map((c) => Math.max(0, Math.min(255, Math.round(c + grain())))), 255];
  });
}

// Red and blue ramps with a transparent band: for the background under transparent pixels.
export function translucent(width, height) {
  return pixels(width, height, (x, y) => [x * 255 / (width - 1), 90, y * 255 / (height - 1),
                                          y < height / 3 ? 255 : Math.round(x * 255 / width)]);
}

// The picture as a 24-bit BMP file (alpha dropped: only for opaque pictures).
export function bmpFile({width, height, rgba}) {
  const rowBytes = Math.ceil(width * 3 / 4) * 4;
  const file = Buffer.alloc(54 + rowBytes * height);
  file.write('BM', 0, 'latin1');
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(54, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(width, 18);
  file.writeInt32LE(height, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(24, 28);
  file.writeUInt32LE(rowBytes * height, 34);
  for (let y = 0; y < height; ++y) {
    const row = 54 + (height - 1 - y) * rowBytes;
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      file[row + x * 3] = rgba[i + 2];
      file[row + x * 3 + 1] = rgba[i + 1];
      file[row + x * 3 + 2] = rgba[i];
    }
  }
  return file;
}

const CRC_TABLE = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// An 8-bit RGBA PNG file; `declared` gives the header another size than the pixels' (a picture
// that claims to be huge while holding a few bytes).
export function pngFile({width, height, rgba}, declared = {width, height}) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(declared.width, 0);
  header.writeUInt32BE(declared.height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) {
    rows.set(rgba.subarray(y * width * 4, (y + 1) * width * 4), y * (width * 4 + 1) + 1);
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                        chunk('IHDR', header), chunk('IDAT', deflateSync(rows)),
                        chunk('IEND', Buffer.alloc(0))]);
}

// The pixels of a 24-bit bottom-up BMP file (what glyphoria-cli writes to ascii.bmp) as RGBA.
export function readBmp(file) {
  const offset = file.readUInt32LE(10);
  const width = file.readInt32LE(18);
  const height = file.readInt32LE(22);
  const rowBytes = Math.ceil(width * 3 / 4) * 4;
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const row = offset + (height - 1 - y) * rowBytes;
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      rgba[i] = file[row + x * 3 + 2];
      rgba[i + 1] = file[row + x * 3 + 1];
      rgba[i + 2] = file[row + x * 3];
      rgba[i + 3] = 255;
    }
  }
  return {width, height, rgba};
}

// The conversions both tests run: pictures, options and the text each compares. `file` says how
// glyphoria-cli is given the picture; `text` which of the art's texts is its ascii.ans.
export const CASES = [
  {name: 'defaults', picture: () => scene(160, 120), file: 'bmp', options: {}, text: 'gbk'},
  {name: 'two colours, blocks, classic match', picture: () => scene(160, 120), file: 'bmp',
   options: {colors: '0,15', preset: '2', match: 'classic', width: '80'}, text: 'gbk'},
  {name: 'sixteen colours, more blocks, diffusion', picture: () => scene(200, 150), file: 'bmp',
   options: {preset: '3', dither: 'diffuse:0.5', width: '60'}, text: 'gbk'},
  {name: 'ptt in Big5 with two-colour characters', picture: () => scene(200, 150), file: 'bmp',
   options: {board: 'ptt', width: '70'}, text: 'ptt'},
  {name: 'smth within its line budget', picture: () => scene(240, 180), file: 'bmp',
   options: {board: 'smth', width: '78'}, text: 'board'},
  {name: 'maple in a reader palette', picture: () => scene(120, 90), file: 'bmp',
   options: {board: 'maple', preset: '0', palette: 'putty', size: '40x20'}, text: 'big5'},
  {name: 'terminal text in UTF-8', picture: () => scene(120, 90), file: 'bmp',
   options: {board: 'terminal', width: '50', 'cjk-width': true}, text: 'utf-8'},
  {name: 'transparent pixels over black', picture: () => translucent(96, 64), file: 'png',
   options: {bg: 'black', width: '40'}, text: 'gbk'},
  // Beyond the engine's BMP reader: the native program's other decoders, the browser's here.
  {name: 'a picture shrunk to fit', picture: () => scene(1000, 700), file: 'bmp', large: true,
   options: {match: 'classic', 'area-colour': '0'}, text: 'gbk'},
  {name: 'a PNG shrunk while it is decoded', picture: () => scene(1200, 900), file: 'png',
   large: true, options: {width: '100'}, text: 'gbk'},
];

// glyphoria-cli's arguments for a case's options.
export function cliArguments(options) {
  return Object.entries(options).flatMap(([name, value]) =>
    value === true ? [`--${name}`] : [`--${name}`, String(value)]);
}
