// The web page in headless Chromium, as a person uses it: opens pictures through the page's file
// control, sets the form, and compares the downloaded text and HTML page with glyphoria-cli's
// ascii.ans and --html page and the drawn art with its ascii.bmp; pictures the command line
// refuses are refused on the page with its messages, and the page converts the next picture as
// before. Nothing is requested from anywhere but the page's own loopback server.
//
//   node --test tests/web/browser_test.mjs   (GLYPHORIA_WEB_SITE, GLYPHORIA_CLI; CHROMIUM: the
//                                             browser, else chromium on PATH; GLYPHORIA_SCREENSHOT:
//                                             where to leave a screenshot of the page)
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

import {bmpFile, cliArguments, pngFile, readBmp, scene, translucent} from './fixtures.mjs';
import {serve} from '../../web/serve.mjs';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const site = process.env.GLYPHORIA_WEB_SITE;
const cli = process.env.GLYPHORIA_CLI && path.resolve(process.env.GLYPHORIA_CLI);
assert.ok(site && cli, 'GLYPHORIA_WEB_SITE and GLYPHORIA_CLI name the site and glyphoria-cli');

const folder = mkdtempSync(path.join(tmpdir(), 'glyphoria-browser-'));
const downloads = path.join(folder, 'downloads');
let server, browser, page, cdp;
const foreignRequests = [];
const finishedDownloads = new Map();  // guid -> resolve
const downloadNames = new Map();

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).stdout.trim();
  assert.ok(found, 'no chromium on PATH (scripts/setup.sh installs it), nor CHROMIUM set');
  return found;
}

before(async () => {
  server = await serve(site, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--lang=en-US'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args,
    userDataDir: mkdtempSync(path.join(folder, 'profile-')),
  });
  page = await browser.newPage();
  await page.setViewport({width: 1400, height: 900});
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(origin + '/') && !url.startsWith('blob:') && !url.startsWith('data:')) {
      foreignRequests.push(url);
    }
  });
  cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior',
                 {behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true});
  cdp.on('Browser.downloadWillBegin', (event) => downloadNames.set(event.guid, event.suggestedFilename));
  cdp.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed') finishedDownloads.get(event.guid)?.(event.guid);
  });
  await browser.defaultBrowserContext().overridePermissions(
    origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await page.goto(`${origin}/`);
  await page.waitForSelector('body[data-phase=ready]');
});

after(async () => {
  if (process.env.GLYPHORIA_SCREENSHOT && page) {
    await page.screenshot({path: process.env.GLYPHORIA_SCREENSHOT});
  }
  await browser?.close();
  server?.close();
  rmSync(folder, {recursive: true, force: true});
});

function writePicture(name, bytes) {
  const file = path.join(folder, name);
  writeFileSync(file, bytes);
  return file;
}

function commandLineArt(file, options) {
  const ans = path.join(folder, 'out.ans');
  const bmp = path.join(folder, 'out.bmp');
  const html = path.join(folder, 'out.html');
  execFileSync(cli, [...cliArguments(options), '-o', ans, '--bmp', bmp, '--html', html, file],
               {stdio: ['ignore', 'ignore', 'pipe']});
  return {text: readFileSync(ans), picture: readBmp(readFileSync(bmp)), html: readFileSync(html)};
}

function commandLineRefusal(file, options) {
  const run = spawnSync(cli, [...cliArguments(options), '-o', path.join(folder, 'out.ans'),
                              '--no-bmp', path.basename(file)], {cwd: folder, encoding: 'utf8'});
  assert.notEqual(run.status, 0);
  return run.stderr.trim().replace(/^glyphoria-cli: /, '');
}

// Waits until every conversion the last change asked for has answered.
async function settled(before) {
  await page.waitForFunction(
    (count) => Number(document.body.dataset.conversions ?? 0) > count &&
               document.body.dataset.running === 'no',
    {}, before);
  return page.evaluate(() => document.body.dataset.phase);
}

const conversionsSoFar = () => page.evaluate(() => Number(document.body.dataset.conversions ?? 0));

async function openPicture(file) {
  const before = await conversionsSoFar();
  const input = await page.$('#picture-file');
  await input.uploadFile(file);
  return settled(before);
}

// Sets the form's fields as a person would leave them, then lets the page convert.
async function setForm(form) {
  const before = await conversionsSoFar();
  await page.evaluate((form) => {
    const field = (id) => document.getElementById(id);
    field('board').value = form.board ?? '';
    field('board').dispatchEvent(new Event('input', {bubbles: true}));
    field('palette').value = form.palette ?? '';
    field('width').value = form.width ?? '';
    field('height').value = form.height ?? '';
    field('x-rate').value = form.xRate ?? '1';
    field('y-rate').value = form.yRate ?? '1';
    field('dx').value = form.dx ?? '0';
    field('dy').value = form.dy ?? '0';
    field('match').value = form.match ?? 'perceptual';
    field('dither').value = form.dither ?? '0';
    field('area-colour').value = form.areaColour ?? '0.1';
    field('bg').value = form.bg ?? '#ffffff';
    for (const box of field('colours').querySelectorAll('input')) {
      box.checked = form.colours ? form.colours.includes(Number(box.dataset.colour)) : true;
    }
    document.querySelector(`#presets [data-preset="${form.preset ?? 3}"]`).click();
    field('settings').dispatchEvent(new Event('input', {bubbles: true}));
  }, form);
  return settled(before);
}

// The file a download button gives: its bytes and the name the page suggests for it.
async function downloaded(button) {
  const guid = await new Promise((resolve) => {
    cdp.once('Browser.downloadWillBegin', (event) => finishedDownloads.set(event.guid, resolve));
    page.click(button);
  });
  return {name: downloadNames.get(guid), bytes: readFileSync(path.join(downloads, guid))};
}

const downloadedText = async () => (await downloaded('#download-text')).bytes;

async function drawnArt() {
  const {width, height, data} = await page.evaluate(() => {
    const canvas = document.getElementById('art-view');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < pixels.length; i += 0x8000) {
      binary += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    }
    return {width: canvas.width, height: canvas.height, data: btoa(binary)};
  });
  return {width, height, rgba: Buffer.from(data, 'base64')};
}

// A JPEG photograph as ImageMagick writes one, 4:2:0 (the browser's decoder, glyphoria-cli's
// libjpeg-turbo).
function jpegFile(picture) {
  const bmp = writePicture('for-jpeg.bmp', bmpFile(picture));
  const jpeg = path.join(folder, 'photo.jpg');
  execFileSync('convert', [bmp, '-quality', '88', '-sampling-factor', '2x2', jpeg]);
  return readFileSync(jpeg);
}

const CASES = [
  {name: 'a JPEG photograph', picture: () => ['photo.jpg', jpegFile(scene(320, 240))],
   form: {width: '80'}, options: {width: '80'}},
  {name: 'the page\'s defaults', picture: () => ['scene.bmp', bmpFile(scene(200, 150))],
   form: {width: '80'}, options: {width: '80'}},
  {name: 'two colours and blocks, classic match', picture: () => ['scene.png', pngFile(scene(200, 150))],
   form: {width: '60', colours: [0, 15], preset: 2, match: 'classic'},
   options: {width: '60', colors: '0,15', preset: '2', match: 'classic'}},
  {name: 'ptt with two-colour characters', picture: () => ['photo.bmp', bmpFile(scene(240, 180))],
   form: {board: 'ptt', width: '70'}, options: {board: 'ptt', width: '70'}},
  {name: 'smth, diffusion, a reader palette', picture: () => ['photo.bmp', bmpFile(scene(240, 180))],
   form: {board: 'smth', width: '60', dither: '0.5', palette: 'putty'},
   options: {board: 'smth', width: '60', dither: 'diffuse:0.5', palette: 'putty'}},
  {name: 'the desktop form\'s rates and offsets', picture: () => ['photo.bmp', bmpFile(scene(240, 180))],
   form: {xRate: '0.6', yRate: '0.4', dx: '10', dy: '5', match: 'classic', areaColour: '0'},
   options: {'x-rate': '0.6', 'y-rate': '0.4', dx: '10', dy: '5', match: 'classic',
             'area-colour': '0'}},
  {name: 'maple, single bytes, transparency over black',
   picture: () => ['glass.png', pngFile(translucent(120, 80))],
   form: {board: 'maple', width: '40', preset: 0, bg: '#000000', areaColour: '0'},
   options: {board: 'maple', width: '40', preset: '0', bg: '#000000', 'area-colour': '0'}},
];

for (const testCase of CASES) {
  test(`converts as glyphoria-cli: ${testCase.name}`, async () => {
    const [name, bytes] = testCase.picture();
    const file = writePicture(name, bytes);
    const expected = commandLineArt(file, testCase.options);
    await openPicture(file);
    assert.equal(await setForm(testCase.form), 'done',
                 await page.$eval('#message', (m) => m.textContent));
    assert.ok((await downloadedText()).equals(expected.text), 'the downloaded text differs');
    const html = await downloaded('#download-html');
    assert.equal(html.name, `${name.replace(/\.[^.]*$/, '')}.html`);
    assert.ok(html.bytes.equals(expected.html), 'the downloaded HTML page differs');
    const art = await drawnArt();
    assert.deepEqual([art.width, art.height], [expected.picture.width, expected.picture.height]);
    assert.ok(art.rgba.equals(Buffer.from(expected.picture.rgba)), 'the drawn art differs');
  });
}

// Each COPY button's text on the clipboard: the board's text read by its encoding, as written
// and in the form the board's clients paste.
const PASTE_FORMS = [
  {board: 'smth', encoding: 'gbk', forms: [(t) => t, (t) => t.replaceAll('\x1b\x1b', '\x1b')]},
  {board: 'ptt', encoding: 'big5', forms: [(t) => t, (t) => t.replaceAll('\x1b', '\x15')]},
];

for (const {board, encoding, forms} of PASTE_FORMS) {
  test(`COPY puts ${board}'s paste forms on the clipboard`, async () => {
    const file = writePicture('copy.bmp', bmpFile(scene(160, 120)));
    const expected = new TextDecoder(encoding).decode(
      commandLineArt(file, {board, width: '40'}).text);
    await openPicture(file);
    assert.equal(await setForm({board, width: '40'}), 'done');
    const buttons = await page.$$('#copy-buttons button');
    assert.equal(buttons.length, forms.length);
    for (const [index, form] of forms.entries()) {
      const copies = await page.evaluate(() => Number(document.body.dataset.copies ?? 0));
      await buttons[index].click();
      await page.waitForFunction((n) => Number(document.body.dataset.copies ?? 0) > n, {}, copies);
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.equal(copied.replaceAll('\r\n', '\n'), form(expected).replaceAll('\r\n', '\n'));
    }
  });
}

const REFUSED = [
  {name: 'a text file', file: 'notes.png', bytes: () => Buffer.from('no picture in here\n')},
  {name: 'a PNG declaring 40000 x 40000 pixels', file: 'huge.png',
   bytes: () => pngFile(scene(8, 8), {width: 40000, height: 40000})},
];

for (const refused of REFUSED) {
  test(`refuses as glyphoria-cli and stays usable: ${refused.name}`, async () => {
    await setForm({width: '40'});
    const file = writePicture(refused.file, refused.bytes());
    const reason = commandLineRefusal(file, {width: '40'});
    assert.equal(await openPicture(file), 'refused');
    assert.equal(await page.$eval('#message', (m) => m.textContent), reason);
    const next = writePicture('after.bmp', bmpFile(scene(100, 80)));
    const expected = commandLineArt(next, {width: '40'});
    assert.equal(await openPicture(next), 'done');
    assert.ok((await downloadedText()).equals(expected.text));
  });
}

// The browser's languages as a person's browser would give them, before the page's scripts run.
async function pageIn(languages) {
  const other = await browser.newPage();
  await other.evaluateOnNewDocument((languages) => {
    Object.defineProperty(navigator, 'languages', {get: () => languages});
    Object.defineProperty(navigator, 'language', {get: () => languages[0]});
  }, languages);
  await other.goto(page.url());
  await other.waitForSelector('body[data-phase=ready]');
  return other;
}

for (const [languages, open, lang] of [[['zh-CN'], '打开…', 'zh-Hans'],
                                       [['zh-TW', 'en'], '開啟…', 'zh-Hant'],
                                       [['fr-FR'], 'Open…', 'en']]) {
  test(`the page speaks ${lang} to ${languages.join(', ')}`, async () => {
    const other = await pageIn(languages);
    try {
      assert.equal(await other.$eval('label[for=picture-file]', (l) => l.textContent), open);
      assert.equal(await other.$eval('html', (h) => h.lang), lang);
    } finally {
      await other.close();
    }
  });
}

test('the page may connect nowhere, not even to the server it came from', async () => {
  const outcome = await page.evaluate(async () => {
    try {
      await fetch(location.href);
      return 'fetched';
    } catch {
      return 'refused';
    }
  });
  assert.equal(outcome, 'refused');
});

test('the page asked for nothing but its own files', () => {
  assert.deepEqual(foreignRequests, []);
});
