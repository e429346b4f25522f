// The page: the form's settings into the library's options, the picture and the art on screen,
// the copies and downloads. Conversions run on worker.mjs; while one runs, only the newest edit
// waits, so the preview follows the form without ever freezing the page.
import {chooseLanguage, textsFor} from './i18n.mjs';

const $ = (id) => document.getElementById(id);
const language = chooseLanguage(navigator.languages?.length ? navigator.languages : [navigator.language]);
const words = textsFor(language);
const TRADITIONAL = {'单字节': '單字節', '色块': '色塊', '更多色块': '更多色塊'};

const state = {
  description: null,
  pictureName: '',
  art: null,           // the last art message from the worker
  nextId: 1,
  running: false,      // a conversion is under way
  pending: false,      // the form changed meanwhile
  conversions: 0,      // answers so far, for whoever watches the page
  editedAt: null,      // when the oldest edit not yet on screen was made
};
const worker = new Worker(new URL('./worker.mjs', import.meta.url), {type: 'module'});

function translate() {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = words[element.dataset.text];
  }
}

function setStatus(text, phase) {
  $('status').textContent = text;
  document.body.dataset.phase = phase;
}

function option(select, value, label) {
  const element = document.createElement('option');
  element.value = value;
  element.textContent = label;
  select.append(element);
}

// --- the form, built from the library's own tables ---

function buildForm(description) {
  option($('board'), '', words.noBoard);
  for (const board of description.boards) option($('board'), board.name, `${board.name} (${board.encoding})`);
  option($('palette'), '', words.boardPalette);
  for (const palette of description.palettes) option($('palette'), palette.name, palette.name);
  description.colors.forEach((name, index) => {
    const label = document.createElement('label');
    label.title = `${index} ${name}`;
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.checked = true;
    box.dataset.colour = index;
    label.append(box);
    $('colours').append(label);
  });
  description.presets.forEach((preset, number) => {
    const button = document.createElement('button');
    button.type = 'button';
    const chinese = language === 'zh-Hant' ? TRADITIONAL[preset.chinese] ?? preset.chinese : preset.chinese;
    button.textContent = language === 'en' ? preset.english : chinese;
    button.dataset.preset = number;
    button.addEventListener('click', () => {
      $('charset').value = preset.characters;
      formChanged();
    });
    $('presets').append(button);
  });
  const clear = document.createElement('button');
  clear.type = 'button';
  clear.textContent = words.clear;
  clear.addEventListener('click', () => {
    $('charset').value = '';
    formChanged();
  });
  $('presets').append(clear);
  $('charset').value = description.presets[3].characters;
  paintColours();
}

function currentPalette() {
  const {palettes, boards} = state.description;
  const board = boards.find((b) => b.name === $('board').value);
  const name = $('palette').value || board?.palette || 'pcman';
  return palettes.find((p) => p.name === name) ?? palettes[0];
}

function paintColours() {
  const colours = currentPalette().colors;
  for (const box of $('colours').querySelectorAll('input')) {
    box.parentElement.style.background = colours[box.dataset.colour];
  }
}

// The form as the option table's names and values: what glyphoria-cli would be given.
function formOptions() {
  const options = {};
  const board = $('board').value;
  if (board) options.board = board;
  if ($('palette').value) options.palette = $('palette').value;
  if ($('width').value) options.width = $('width').value;
  if ($('height').value) options.height = $('height').value;
  // Rates other than 1 stand beside a size only to be refused, as on the command line.
  for (const rate of ['x-rate', 'y-rate']) {
    if ($(rate).value !== '' && Number($(rate).value) !== 1) options[rate] = $(rate).value;
  }
  if (Number($('dx').value)) options.dx = $('dx').value;
  if (Number($('dy').value)) options.dy = $('dy').value;
  const colours = [...$('colours').querySelectorAll('input')].filter((b) => b.checked)
    .map((b) => b.dataset.colour);
  if (colours.length !== 16) options.colors = colours.join(',');
  const characters = $('charset').value;
  const preset = state.description.presets.findIndex((p) => p.characters === characters);
  if (preset !== 3) {
    if (preset >= 0) options.preset = String(preset);
    else options.charset = characters;
  }
  if ($('match').value !== 'perceptual') options.match = $('match').value;
  if (Number($('dither').value) > 0) options.dither = `diffuse:${$('dither').value}`;
  if ($('area-colour').value !== '0.1') options['area-colour'] = $('area-colour').value;
  if ($('bg').value !== '#ffffff') options.bg = $('bg').value;
  const boardTwoColour = state.description.boards.find((b) => b.name === board)?.twoColour ?? false;
  if (board && $('two-colour').checked !== boardTwoColour) {
    options[$('two-colour').checked ? 'two-colour' : 'no-two-colour'] = true;
  }
  return options;
}

// --- conversions ---

// Notes when an edit was made, for the time from an edit to its art on screen (previewMs, which
// the benchmark reads off the page).
function markEdit() {
  state.editedAt ??= performance.now();
}

function formChanged() {
  paintColours();
  if (!state.pictureName) return;
  markEdit();
  if (state.running) {
    state.pending = true;
    return;
  }
  state.running = true;
  state.pending = false;
  document.body.dataset.running = 'yes';
  setStatus(words.converting, 'converting');
  worker.postMessage({kind: 'convert', id: state.nextId++, options: formOptions()});
}

function conversionAnswered() {
  state.running = false;
  document.body.dataset.running = state.pending ? 'yes' : 'no';
  state.conversions += 1;
  document.body.dataset.conversions = state.conversions;
  if (state.pending) formChanged();
}

function showArt(art) {
  state.art = art;
  const canvas = $('art-view');
  canvas.width = art.picture.width;
  canvas.height = art.picture.height;
  const image = new ImageData(new Uint8ClampedArray(art.picture.rgba.buffer), art.picture.width,
                              art.picture.height);
  canvas.getContext('2d').putImageData(image, 0, 0);
  $('message').textContent = art.fitted;
  if (!state.pending && state.editedAt !== null) {
    document.body.dataset.previewMs = (performance.now() - state.editedAt).toFixed(1);
    document.body.dataset.convertMs = art.milliseconds;
    state.editedAt = null;
  }
  setStatus(words.converted(art, art.milliseconds), 'done');
  $('download-text').disabled = false;
  $('download-png').disabled = false;
  $('download-html').disabled = false;
  buildCopyButtons(art.board);
  applyZoom();
}

function showRefusal(message) {
  if (!state.pending) state.editedAt = null;
  $('message').textContent = message;
  setStatus('', 'refused');
}

worker.onmessage = ({data}) => {
  if (data.kind === 'ready') {
    state.description = data.description;
    buildForm(data.description);
    setStatus(words.ready, 'ready');
    document.body.dataset.readyMs = performance.now().toFixed(0);
    return;
  }
  if (data.kind === 'art') showArt(data);
  else if (data.kind === 'refused') showRefusal(data.message);
  conversionAnswered();
};

async function openPicture(file) {
  if (!state.description) return;
  markEdit();
  state.pictureName = file.name;
  $('picture-name').textContent = file.name;
  const bytes = await file.arrayBuffer();
  showPicture(file);
  worker.postMessage({kind: 'picture', bytes, name: file.name}, [bytes]);
  formChanged();
}

// The opened picture as the browser shows it, for looking only.
async function showPicture(file) {
  const canvas = $('picture-view');
  try {
    const bitmap = await createImageBitmap(file);
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    canvas.getContext('2d').drawImage(bitmap, 0, 0);
    bitmap.close();
  } catch {
    canvas.width = 0;
    canvas.height = 0;
  }
  applyZoom();
}

// --- views and zoom ---

function applyZoom() {
  const view = document.querySelector('input[name=view]:checked').value;
  $('art-view').hidden = view === 'picture';
  $('picture-view').hidden = view === 'art';
  const zoom = $('zoom').value;
  const shown = [$('art-view'), $('picture-view')].filter((c) => !c.hidden && c.width > 0);
  const room = $('views').clientWidth - 12 * (shown.length - 1);
  for (const canvas of shown) {
    const art = $('art-view');
    // The picture is shown at the art's size, so that the two can be compared side by side.
    const width = canvas === art || art.width === 0 ? canvas.width : art.width;
    const scale = zoom === 'fit' ? room / shown.length / width : Number(zoom);
    canvas.style.width = `${Math.max(1, Math.round(width * scale))}px`;
    canvas.style.height = 'auto';
    canvas.style.imageRendering = scale >= 1 ? 'pixelated' : 'auto';
  }
}

// --- copies and downloads ---

// The forms a board's text is pasted in: as written (ascii.ans), and the one its clients' colour
// paste or its editor expects (docs/boards.md).
function pasteForms(board) {
  const asWritten = {label: words.copy, text: (t) => t};
  if (board === 'ptt' || board === 'maple') {
    return [asWritten, {label: words.copyCtrlU, text: (t) => t.replaceAll('\x1b', '\x15')}];
  }
  if (board === 'terminal') return [asWritten];
  return [asWritten, {label: words.copyColourPaste, text: (t) => t.replaceAll('\x1b\x1b', '\x1b')}];
}

function buildCopyButtons(board) {
  const holder = $('copy-buttons');
  holder.replaceChildren();
  for (const form of pasteForms(board)) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = form.label;
    button.addEventListener('click', async () => {
      try {
        await navigator.clipboard.writeText(form.text(state.art.pasteText));
        setStatus(words.copied, 'done');
        document.body.dataset.copies = Number(document.body.dataset.copies ?? 0) + 1;
      } catch {
        $('message').textContent = words.copyFailed;
      }
    });
    holder.append(button);
  }
}

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function baseName() {
  return state.pictureName.replace(/\.[^.]*$/, '') || 'ascii';
}

$('download-text').addEventListener('click', () => {
  if (state.art) download(new Blob([state.art.text]), `${baseName()}.ans`);
});
$('download-png').addEventListener('click', () => {
  $('art-view').toBlob((blob) => download(blob, `${baseName()}.png`), 'image/png');
});
$('download-html').addEventListener('click', () => {
  if (state.art) download(new Blob([state.art.html], {type: 'text/html'}), `${baseName()}.html`);
});

// --- wiring ---

translate();
setStatus(words.loading, 'loading');
$('picture-file').addEventListener('change', () => {
  const file = $('picture-file').files[0];
  // Cleared, so that choosing the same file again (changed since, perhaps) opens it again.
  $('picture-file').value = '';
  if (file) openPicture(file);
});
$('settings').addEventListener('input', (event) => {
  if (event.target.id === 'picture-file') return;
  if (event.target.id === 'board') {
    const board = state.description.boards.find((b) => b.name === $('board').value);
    $('two-colour').checked = board?.twoColour ?? false;
  }
  formChanged();
});
$('settings').addEventListener('submit', (event) => event.preventDefault());
$('all-colours').addEventListener('click', () => {
  for (const box of $('colours').querySelectorAll('input')) box.checked = true;
  formChanged();
});
$('two-colours').addEventListener('click', () => {
  for (const box of $('colours').querySelectorAll('input')) box.checked = ['0', '15'].includes(box.dataset.colour);
  formChanged();
});
for (const radio of document.querySelectorAll('input[name=view]')) radio.addEventListener('change', applyZoom);
$('zoom').addEventListener('change', applyZoom);
addEventListener('resize', applyZoom);
addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dragging');
});
addEventListener('dragleave', () => document.body.classList.remove('dragging'));
addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  const file = event.dataTransfer.files[0];
  if (file) openPicture(file);
});
