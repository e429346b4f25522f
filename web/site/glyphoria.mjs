// Glyphoria's library in WebAssembly, for pages, workers and node:
//
//     const g = await (await import('./glyphoria.mjs')).default();
//     const art = g.convert(rgba, width, height, {colors: '0,15', preset: '2', width: '80'});
//     art.text('gbk');     // Uint8Array: glyphoria-cli's ascii.ans for the same options
//     art.picture();       // {width, height, rgba}: the art as drawn (ascii.bmp's pixels)
//     art.html();          // Uint8Array: glyphoria-cli's --html page
//
// Options are the option table's names and values, as glyphoria-cli takes them without the
// dashes; each call starts from the command line's defaults. A refused option or picture throws
// an Error whose message is the command line's reason. docs/web.md has the whole interface.
import createGlyphoriaCore from './glyphoria-core.mjs';
import packedData from './glyphoria-data.mjs';

const TEXT_FORMS = {gbk: 0, 'utf-8': 1, utf8: 1, board: 2};

async function gunzip(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function base64Bytes(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// Copies `bytes` into the module's memory; the caller frees the pointer.
function copyIn(core, bytes) {
  const pointer = core._malloc(Math.max(bytes.length, 1));
  if (pointer === 0) throw new Error('not enough memory for the picture');
  core.HEAPU8.set(bytes, pointer);
  return pointer;
}

function withString(core, text, use) {
  const size = core.lengthBytesUTF8(text) + 1;
  const pointer = core._malloc(size);
  core.stringToUTF8(text, pointer, size);
  try {
    return use(pointer);
  } finally {
    core._free(pointer);
  }
}

// A conversion's outputs, copied out of the session while it still holds them.
class Art {
  constructor(texts, picture, html, columns, rows, fitted, board) {
    this.columns = columns;
    this.rows = rows;
    this.fitted = fitted;
    this.board = board;
    this._texts = texts;
    this._picture = picture;
    this._html = html;
  }

  // 'gbk' (ascii.ans), 'utf-8' (a terminal's text), 'board' (--board's text, GBK without one),
  // or the board's own name or encoding ('ptt', 'big5', ...).
  text(encoding = 'gbk') {
    const form = this._formOf(String(encoding).toLowerCase());
    return this._texts[form].slice();
  }

  // The board's text (ascii.ans without a board) as a string, each character read by the board's
  // encoding: what a clipboard holds of it. ESC stays as it was written (ESC ESC for smth).
  pasteText() {
    return new TextDecoder().decode(this._texts[3]);
  }

  picture() {
    const {width, height, rgba} = this._picture;
    return {width, height, rgba: rgba.slice()};
  }

  // The art as a self-contained HTML page (UTF-8) titled with the picture's file name: the bytes
  // glyphoria-cli --html writes for the same picture and options.
  html() {
    return this._html.slice();
  }

  _formOf(encoding) {
    if (encoding in TEXT_FORMS) return TEXT_FORMS[encoding];
    const board = this.board;
    if (board && (encoding === board.name || encoding === board.encoding)) return TEXT_FORMS.board;
    const known = Object.keys(TEXT_FORMS).concat(board ? [board.name, board.encoding] : []);
    throw new Error(`no text in ${encoding}: ask for one of ${known.join(', ')}`);
  }
}

class Glyphoria {
  constructor(core) {
    this._core = core;
    this._session = core._gw_new();
    this.description = JSON.parse(core.UTF8ToString(core._gw_describe()));
  }

  // The settings of `options` on a fresh start; throws the first refusal.
  _configure(options) {
    const core = this._core;
    const session = this._session;
    core._gw_reset(session);
    for (const [name, value] of Object.entries(options ?? {})) {
      const text = value === true ? '' : String(value);
      const taken = withString(core, name, (namePointer) =>
        withString(core, text, (valuePointer) => core._gw_set(session, namePointer, valuePointer)));
      if (!taken) this._fail();
    }
  }

  _fail() {
    throw new Error(this._core.UTF8ToString(this._core._gw_error(this._session)));
  }

  _art(options, name) {
    const core = this._core;
    const session = this._session;
    const output = (pointer) => core.HEAPU8.slice(pointer, pointer + core._gw_output_size(session));
    const texts = [0, 1, 2, 3].map((form) => {
      return output(core._gw_text(session, form));
    });
    const html = withString(core, name,
                            (namePointer) => output(core._gw_html(session, namePointer)));
    const pointer = core._gw_picture(session);
    const picture = {
      width: core._gw_output_width(session),
      height: core._gw_output_height(session),
      rgba: output(pointer),
    };
    const boardName = options?.board;
    const board = this.description.boards.find((b) => b.name === boardName) ?? null;
    return new Art(texts, picture, html, core._gw_columns(session), core._gw_rows(session),
                   core.UTF8ToString(core._gw_fitted(session)), board);
  }

  // Pixels: a Uint8Array (or Uint8ClampedArray) of width x height red, green, blue, alpha; `name`
  // is the picture's file name, which titles the HTML page.
  convert(rgba, width, height, options = {}, name = '') {
    this._configure(options);
    const core = this._core;
    const session = this._session;
    if (!Number.isInteger(width) || !Number.isInteger(height)) {
      throw new Error('the picture needs a whole width and height');
    }
    if (width > 0 && height > 0 && width * height > core._gw_max_pixels(session)) {
      if (!core._gw_convert_rgba(session, 0, width, height)) this._fail();
    }
    if (!rgba || rgba.length !== width * height * 4) {
      throw new Error(`expected ${width} x ${height} x 4 bytes of pixels, not ${rgba?.length ?? 0}`);
    }
    const pointer = copyIn(core, rgba);
    try {
      if (!core._gw_convert_rgba(session, pointer, width, height)) this._fail();
    } finally {
      core._free(pointer);
    }
    return this._art(options, String(name));
  }

  // A picture file's bytes, checked as the command line checks a file of that name: an Art for a
  // BMP file the engine reads itself; null for a picture whose headers pass, which the caller
  // decodes and gives to convert(); throws the command line's refusal otherwise.
  open(bytes, name, options = {}) {
    this._configure(options);
    const core = this._core;
    const session = this._session;
    const pointer = copyIn(core, bytes);
    let result;
    try {
      result = withString(core, name, (namePointer) =>
        core._gw_open(session, pointer, bytes.length, namePointer));
    } finally {
      core._free(pointer);
    }
    if (result === 0) this._fail();
    return result === 1 ? this._art(options, String(name)) : null;
  }

  // The refusal for bytes the browser could not decode although they passed the checks.
  cannotRead(bytes, name) {
    const core = this._core;
    const pointer = copyIn(core, bytes.subarray(0, 64));
    try {
      const kind = core.UTF8ToString(core._gw_kind(pointer, Math.min(bytes.length, 64)));
      return new Error(`${name}: cannot read ${kind} pictures here`);
    } finally {
      core._free(pointer);
    }
  }
}

// Loads the module, its font block and colour tables; resolves to the converter.
export default async function loadGlyphoria() {
  const core = await createGlyphoriaCore();
  const data = await gunzip(base64Bytes(packedData));
  const size = core._gw_data_size();
  if (data.length !== size) throw new Error(`damaged data module: ${data.length} bytes, not ${size}`);
  core.HEAPU8.set(data, core._gw_data_buffer());
  core._gw_data_finish();
  return new Glyphoria(core);
}
