// The page's conversions, off the page's thread so that it never freezes: the worker holds the
// opened picture and converts it with each new set of options it is sent.
//
// Messages in:  {kind: 'picture', bytes, name}          a picture file's bytes
//               {kind: 'convert', id, options}           convert the held picture
// Messages out: {kind: 'ready', description} once loaded; {kind: 'art', id, ...} or
//               {kind: 'refused', id, message} per conversion.
import loadGlyphoria from './glyphoria.mjs';

const glyphoria = await loadGlyphoria();
let picture = null;  // {bytes, name, decoded: null | Promise<{rgba, width, height}>}

// The picture decoded by the browser exactly as stored: no colour management, alpha kept
// unmultiplied, as the command line's decoders give it.
async function decode(bytes, name) {
  let bitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes]),
                                      {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  } catch {
    throw glyphoria.cannotRead(bytes, name);
  }
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d', {willReadFrequently: true});
  context.drawImage(bitmap, 0, 0);
  const image = context.getImageData(0, 0, bitmap.width, bitmap.height);
  bitmap.close();
  return {rgba: new Uint8Array(image.data.buffer), width: image.width, height: image.height};
}

// The width and height a JPEG file's frame header declares, or null: the browser would decode
// a huge one whole before the library could refuse it.
function jpegSize(bytes) {
  if (bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  for (let i = 2; i + 9 < bytes.length;) {
    if (bytes[i] !== 0xff) return null;
    const marker = bytes[i + 1];
    const length = (bytes[i + 2] << 8) | bytes[i + 3];
    const isFrame = marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker);
    if (isFrame) {
      return {height: (bytes[i + 5] << 8) | bytes[i + 6], width: (bytes[i + 7] << 8) | bytes[i + 8]};
    }
    i += 2 + length;
  }
  return null;
}

async function convert(options) {
  const art = glyphoria.open(picture.bytes, picture.name, options);
  if (art) return art;
  const declared = jpegSize(picture.bytes);
  if (declared) {
    try {
      glyphoria.convert(new Uint8Array(0), declared.width, declared.height, options);
    } catch (error) {
      if (/^too large/.test(error.message)) throw new Error(`${picture.name}: ${error.message}`);
    }
  }
  picture.decoded ??= decode(picture.bytes, picture.name);
  const {rgba, width, height} = await picture.decoded;
  return glyphoria.convert(rgba, width, height, options, picture.name);
}

function artMessage(id, art, started, options) {
  const picture = art.picture();
  const board = options.board ?? '';
  return {
    kind: 'art', id, milliseconds: Number((performance.now() - started).toFixed(1)),
    columns: art.columns, rows: art.rows, fitted: art.fitted, board,
    text: art.text(board ? 'board' : 'gbk'), pasteText: art.pasteText(), html: art.html(),
    picture,
  };
}

onmessage = async ({data}) => {
  if (data.kind === 'picture') {
    picture = {bytes: new Uint8Array(data.bytes), name: data.name, decoded: null};
    return;
  }
  if (data.kind !== 'convert') return;
  const started = performance.now();
  try {
    if (!picture) throw new Error('no picture');
    const art = await convert(data.options);
    const message = artMessage(data.id, art, started, data.options);
    postMessage(message, [message.text.buffer, message.html.buffer, message.picture.rgba.buffer]);
  } catch (error) {
    // A picture the browser could not decode stays refused until another is opened.
    if (picture) picture.decoded = null;
    postMessage({kind: 'refused', id: data.id, message: error.message});
  }
};

postMessage({kind: 'ready', description: glyphoria.description});
